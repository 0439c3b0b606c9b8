#pragma once
// The outline of a hotspot: its corner points in order, the edge from the
// last point back to the first implied.

#include "engine/runtime/array.h"
#include "engine/runtime/geometry.h"

namespace vardo {

class Polygon : public Array<Point> {
public:
    Polygon() = default;

    // Reading a polygon from title data (a typed 16-bit count, then that many
    // typed points, each appended) belongs here as Polygon::Read; it arrives
    // with the typed-field reader.

    // Even-odd rule. Fewer than 3 points contain nothing. Horizontal edges
    // never count; a point on a left edge is inside, on a right edge outside.
    bool Contains(Point p) const;
};

}  // namespace vardo
