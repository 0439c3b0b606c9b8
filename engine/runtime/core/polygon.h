#pragma once
// The outline of a hotspot: its corner points in order, the edge from the
// last point back to the first implied.

#include "engine/runtime/core/array.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class Polygon : public Array<Point> {
public:
    Polygon() = default;

    // Reads a typed 16-bit count, then that many typed points, each
    // appended. A negative count reads no points; reading stops at the
    // reader's first error, keeping the points read so far. The reader is a
    // TypedStream; the polygon, a plain value, does not depend on the reader.
    template <class Reader>
    void Read(Reader& reader) {
        int16_t count = 0;
        reader.ReadInt16(count);
        for (int16_t i = 0; i < count && !reader.HasError(); ++i) {
            Point point;
            reader.ReadPoint(point);
            if (reader.HasError()) break;
            Append(point);
        }
    }

    // Even-odd rule. Fewer than 3 points contain nothing. Horizontal edges
    // never count; a point on a left edge is inside, on a right edge outside.
    bool Contains(Point p) const;
};

}  // namespace vardo
