#include "engine/runtime/core/polygon.h"

namespace vardo {

bool Polygon::Contains(Point p) const {
    const int32_t count = Count();
    if (count < 3) return false;
    const Point* points = begin();
    bool inside = false;
    for (int32_t i = 0, j = count - 1; i < count; j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        const bool counts = (a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y);
        if (!counts) continue;
        // Extended precision: differences of 32-bit coordinates never
        // overflow, and a point on an edge lands exactly on its crossing.
        const long double ax = a.x, ay = a.y, bx = b.x, by = b.y;
        const long double crossing = (p.y - ay) * (bx - ax) / (by - ay) + ax;
        if (p.x < crossing) inside = !inside;
    }
    return inside;
}

}  // namespace vardo
