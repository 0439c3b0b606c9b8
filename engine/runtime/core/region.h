#pragma once
// Clip and redraw areas. A Region is a rectangle list with its bounds; every
// change makes the list exactly one rectangle equal to the new bounds, so a
// region is in effect one rectangle and its list is the form the pixel
// routines read.

#include <cstdint>

#include "engine/runtime/core/array.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

// A growable list of rectangles: capacity 0 grows to 3, a full list doubles.
class RectList : public Array<Rect> {
public:
    using Array<Rect>::Array;

    // Becomes a copy of the other list's rectangles.
    void Assign(const RectList& other) { *this = other; }
};

class Region {
public:
    Region() : rects_(kInitialCapacity) {}

    const Rect& Bounds() const { return bounds_; }
    const RectList& Rects() const { return rects_; }

    // Bounds (0, 0, 0, 0) and no rectangle.
    void Clear();
    // Unites a non-empty rectangle into the bounds; an empty one changes nothing.
    void UniteBounds(const Rect& rect);
    // True when the rectangle overlaps the bounds; touching edges do not count.
    bool IntersectsBounds(const Rect& rect) const { return bounds_.Intersects(rect); }
    void Offset(Point delta);
    // Bounds become their intersection with the rectangle, (0, 0, 0, 0) when
    // they do not meet; the list then holds that one (possibly empty) rectangle.
    void IntersectRect(const Rect& rect);

private:
    static constexpr int32_t kInitialCapacity = 5;

    void ListBoundsOnly();

    RectList rects_;
    Rect bounds_;
};

}  // namespace vardo
