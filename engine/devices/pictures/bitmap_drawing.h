#pragma once
// Drawing into a bitmap of one's own what normally draws itself on the
// stage: the printer composes its page from actors this way, and a canvas
// draws another actor into its picture. The bitmap is the context's target
// only while the drawable draws, clipped to the drawable's bounds.

#include "engine/runtime/core/geometry.h"

namespace vardo {

class Bitmap;
class DrawContext;

class BitmapDrawable {
public:
    virtual ~BitmapDrawable() = default;
    // The area it covers, which clips what it draws.
    virtual Rect DrawingBounds() const = 0;
    // Draws itself into the context as it would on the stage, in full.
    virtual void DrawInto(DrawContext& context) = 0;
};

// The bitmap becomes the context's target (with none, nothing is drawn);
// one clip level of the drawable's bounds is open while it draws; `shift`
// moves everything drawn, its bounds included. The context has no target
// and no open level afterwards. A bitmap of another size than the last
// target first drops the context's clip regions.
void DrawIntoBitmap(DrawContext& context, Bitmap* bitmap, BitmapDrawable& drawable, Point shift = Point());

}  // namespace vardo
