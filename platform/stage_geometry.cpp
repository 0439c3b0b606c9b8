/*
 * Intersection and union of pixel rectangles, worked out on 64-bit edges and returned as int
 * position and size. An empty input never contributes its position.
 */
#include "platform/stage_geometry.h"

#include <algorithm>

namespace vardo::platform {

StageArea Intersect(const StageArea& a, const StageArea& b) {
    if (a.IsEmpty() || b.IsEmpty()) {
        return {};
    }
    // 64-bit edges: an area given with huge values must not overflow.
    const int64_t left = std::max<int64_t>(a.x, b.x);
    const int64_t top = std::max<int64_t>(a.y, b.y);
    const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    // Edges are exclusive, so areas that only touch do not meet: columns 0 to 10 and 10 to 20 give
    // left 10 and right 10.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

StageArea Unite(const StageArea& a, const StageArea& b) {
    // This lets a caller gather a box starting from a default StageArea without stretching it to
    // the origin.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    const int64_t left = std::min<int64_t>(a.x, b.x);
    const int64_t top = std::min<int64_t>(a.y, b.y);
    const int64_t right = std::max<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t bottom = std::max<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    // Far-apart areas can span more than an int: one-pixel areas at x -2000000000 and 2000000000
    // are 4000000001 wide, cut to 2147483647.
    auto narrow = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {narrow(left), narrow(top), narrow(right - left), narrow(bottom - top)};
}

}  // namespace vardo::platform
