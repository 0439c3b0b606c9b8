/*
 * Lends the context a bitmap while one drawable draws: target first, then origin, then clip level,
 * undone in reverse order.
 */
#include "engine/devices/pictures/bitmap_drawing.h"

#include "engine/devices/pictures/draw_context.h"
#include "engine/runtime/core/region.h"

namespace vardo {

void DrawIntoBitmap(DrawContext& context, Bitmap* bitmap, BitmapDrawable& drawable, Point shift) {
    context.SetTarget(bitmap);
    if (bitmap == nullptr) {
        context.SetDepth(0);
    } else {
        context.DropClipsIfResized();
    }
    const bool shifted = shift != Point(0, 0);
    if (shifted) context.PushOrigin(shift);
    {
        // This inner scope ends the clip level before the origin is popped.
        Region area;
        area.UniteBounds(drawable.DrawingBounds());
        const DrawingArea level(context, area);
        drawable.DrawInto(context);
    }
    if (shifted) context.PopOrigin();
    // A target that the drawable switched to itself is left in place.
    if (context.Target() == bitmap) {
        context.SetTarget(nullptr);
        context.SetDepth(0);
    }
}

}  // namespace vardo
