#pragma once
// Rectangles the pixel routines work in, kept inside 32 bits whatever the
// position and size a picture comes with.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/devices/pictures/pixel_views.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

// The rectangle a picture of the size covers at the position (R of the clip
// rule); a negative size covers nothing, and the far edges stop at the
// largest coordinate.
inline Rect PictureRect(Point position, int32_t width, int32_t height) {
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    const int64_t right = std::min<int64_t>(int64_t{position.x} + std::max(width, 0), kLargest);
    const int64_t bottom = std::min<int64_t>(int64_t{position.y} + std::max(height, 0), kLargest);
    return Rect(position.x, position.y, static_cast<int32_t>(right - position.x),
                static_cast<int32_t>(bottom - position.y));
}

// Where a routine may write: its clip inside the destination.
inline Rect ClipInTarget(const Rect& clip, const PixelTarget& target) {
    Rect area = clip;
    area.Intersect(target.Bounds());
    return area;
}

}  // namespace vardo
