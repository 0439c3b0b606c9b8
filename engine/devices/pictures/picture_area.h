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

// R of a masked draw: the overlay's rectangle at the position and the
// base's at the position moved by the offset, so that a clip holding R cuts
// neither picture. Edges stop at the smallest and largest coordinates.
inline Rect MaskedPictureRect(Point position, Point offset, const BitmapInfo& base, const BitmapInfo& overlay) {
    constexpr int64_t kSmallest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    const int64_t base_x = std::clamp<int64_t>(int64_t{position.x} + offset.x, kSmallest, kLargest);
    const int64_t base_y = std::clamp<int64_t>(int64_t{position.y} + offset.y, kSmallest, kLargest);
    const int64_t base_width = std::max(base.width, 0);
    const int64_t base_height = std::max(base.height, 0);
    const int64_t overlay_width = std::max(overlay.width, 0);
    const int64_t overlay_height = std::max(overlay.height, 0);
    if (base_width == 0 || base_height == 0) return PictureRect(position, overlay.width, overlay.height);
    if (overlay_width == 0 || overlay_height == 0) {
        return PictureRect(Point(static_cast<int32_t>(base_x), static_cast<int32_t>(base_y)), base.width, base.height);
    }
    const int64_t left = std::min<int64_t>(position.x, base_x);
    const int64_t top = std::min<int64_t>(position.y, base_y);
    const int64_t right = std::min(std::max(position.x + overlay_width, base_x + base_width), kLargest);
    const int64_t bottom = std::min(std::max(position.y + overlay_height, base_y + base_height), kLargest);
    return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(std::min(right - left, kLargest)),
                static_cast<int32_t>(std::min(bottom - top, kLargest)));
}

// Where a routine may write: its clip inside the destination.
inline Rect ClipInTarget(const Rect& clip, const PixelTarget& target) {
    Rect area = clip;
    area.Intersect(target.Bounds());
    return area;
}

}  // namespace vardo
