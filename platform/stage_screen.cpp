#include "platform/stage_screen.h"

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
    if (right <= left || bottom <= top) {
        return {};
    }
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

DevicePalette DevicePaletteFromBytes(std::span<const uint8_t, 768> rgb) {
    DevicePalette palette;
    for (size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    }
    return palette;
}

}  // namespace vardo::platform
