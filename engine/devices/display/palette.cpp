#include "engine/devices/display/palette.h"

#include <algorithm>

namespace vardo {

PaletteRange ClampPaletteRange(uint16_t first, uint16_t count) {
    const int clamped_first = std::min<int>(first, kPaletteEntries - 1);
    // First 300 with count 10 becomes entry 255 with count 1; count 0 stays an empty range.
    const int end = std::min(clamped_first + int{count}, kPaletteEntries);
    return {clamped_first, end - clamped_first};
}

// The entry is not checked: callers must keep it within 0 to 255.
platform::DeviceColour EntryOf(const PaletteBytes& palette, int entry) {
    const size_t at = 3 * static_cast<size_t>(entry);
    return {palette[at], palette[at + 1], palette[at + 2]};
}

}  // namespace vardo
