/*
 * Changes the bounds first, then rebuilds the list from them; only Clear leaves the list without a
 * rectangle.
 */
#include "engine/runtime/core/region.h"

namespace vardo {

void Region::Clear() {
    bounds_.SetEmpty();
    rects_.Clear();
}

void Region::UniteBounds(const Rect& rect) {
    // Returning here skips the rebuild too, so a cleared region's list stays empty.
    if (rect.IsEmpty()) return;
    bounds_.Unite(rect);
    ListBoundsOnly();
}

void Region::Offset(Point delta) {
    bounds_.x += delta.x;
    bounds_.y += delta.y;
    ListBoundsOnly();
}

void Region::IntersectRect(const Rect& rect) {
    bounds_.Intersect(rect);
    ListBoundsOnly();
}

void Region::ListBoundsOnly() {
    rects_.Clear();
    rects_.Append(bounds_);
}

}  // namespace vardo
