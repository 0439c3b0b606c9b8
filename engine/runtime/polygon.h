#pragma once
// The outline of a hotspot: its corner points in order, the edge from the
// last point back to the first implied.

#include "engine/runtime/array.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/typed_stream.h"

namespace vardo {

class Polygon : public Array<Point> {
public:
    Polygon() = default;

    // Reads a typed 16-bit count, then that many typed points, each
    // appended. A negative count reads no points; reading stops at the
    // reader's first error, keeping the points read so far.
    void Read(TypedStream& reader);

    // Even-odd rule. Fewer than 3 points contain nothing. Horizontal edges
    // never count; a point on a left edge is inside, on a right edge outside.
    bool Contains(Point p) const;
};

}  // namespace vardo
