#pragma once
// An area inside a frame: a clip or a redraw area. Rectangles are given in
// the frame's coordinate space and clipped to the frame; the region inside is
// kept relative to the frame's origin.

#include "engine/runtime/core/geometry.h"
#include "engine/runtime/core/region.h"

namespace vardo {

class DirtyRegion {
public:
    // Stores the frame; the region starts empty.
    explicit DirtyRegion(const Rect& frame = Rect()) : frame_(frame) {}

    const Rect& Frame() const { return frame_; }
    // Relative to the frame's origin.
    const Rect& Bounds() const { return region_.Bounds(); }
    // The rectangle list, relative to the frame's origin, for the pixel routines.
    const RectList& Rects() const { return region_.Rects(); }

    void Clear() { region_.Clear(); }
    // The part of rect inside the frame, when it has an area, is united in.
    void AddRect(const Rect& rect);
    // AddRect for each rectangle, in order.
    void AddList(const RectList& rects);
    // True when rect overlaps the region's bounds.
    bool Intersects(const Rect& rect) const;
    // Restricts a non-empty region to rect: a rect that covers the whole frame
    // changes nothing, one that misses the frame empties the region.
    void ClipTo(const Rect& rect);

private:
    // From the frame's space into the region's.
    Rect ToRegionSpace(const Rect& rect) const;

    Rect frame_;
    Region region_;
};

}  // namespace vardo
