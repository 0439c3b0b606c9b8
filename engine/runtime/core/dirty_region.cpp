/*
 * Keeps a region in coordinates relative to a frame: incoming rectangles are shifted by the
 * frame's origin, and adding or clipping first cuts them to the frame.
 */
#include "engine/runtime/core/dirty_region.h"

namespace vardo {

// Only the position moves, never the size: with the frame at (10, 10), a rect at (15, 12) lands at
// (5, 2).
Rect DirtyRegion::ToRegionSpace(const Rect& rect) const {
    Rect moved = rect;
    moved.x -= frame_.x;
    moved.y -= frame_.y;
    return moved;
}

void DirtyRegion::AddRect(const Rect& rect) {
    Rect inside = rect;
    inside.Intersect(frame_);
    if (inside.width == 0 || inside.height == 0) return;
    region_.UniteBounds(ToRegionSpace(inside));
}

void DirtyRegion::AddList(const RectList& rects) {
    // By index: the list may be this region's own, which AddRect rewrites.
    for (int32_t i = 0; i < rects.Count(); ++i) AddRect(rects[i]);
}

bool DirtyRegion::Intersects(const Rect& rect) const { return region_.IntersectsBounds(ToRegionSpace(rect)); }

void DirtyRegion::ClipTo(const Rect& rect) {
    Rect inside = rect;
    inside.Intersect(frame_);
    if (region_.Rects().IsEmpty()) return;
    if (inside == frame_) return;
    if (inside.IsEmpty()) {
        region_.Clear();
        return;
    }
    region_.IntersectRect(ToRegionSpace(inside));
}

}  // namespace vardo
