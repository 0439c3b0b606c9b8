#pragma once
// The line the tools walk (a triangle's edges, a pen's stroke): Bresenham's
// along the major axis (y when |dy| > |dx|, x otherwise). The start point is
// not visited and the end is; a line whose major coordinate does not change
// visits nothing.

#include <cstdint>
#include <cstdlib>

#include "engine/runtime/core/geometry.h"

namespace vardo {

// Calls visit(x, y) for each point after the start.
template <typename Visit>
void TraceLine(Point from, Point to, Visit&& visit) {
    const int32_t dx = to.x - from.x;
    const int32_t dy = to.y - from.y;
    const bool y_major = std::abs(dx) < std::abs(dy);
    const int32_t major = y_major ? std::abs(dy) : std::abs(dx);
    const int32_t minor = y_major ? std::abs(dx) : std::abs(dy);
    const int32_t step_x = dx < 0 ? -1 : 1;
    const int32_t step_y = dy < 0 ? -1 : 1;
    int32_t x = from.x;
    int32_t y = from.y;
    int64_t d = 2 * int64_t{minor} - major;
    for (int32_t i = 0; i < major; ++i) {
        const bool diagonal = d > 0;
        if (y_major) {
            y += step_y;
            if (diagonal) x += step_x;
        } else {
            x += step_x;
            if (diagonal) y += step_y;
        }
        d += diagonal ? 2 * (int64_t{minor} - major) : 2 * int64_t{minor};
        visit(x, y);
    }
}

}  // namespace vardo
