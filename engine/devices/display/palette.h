#pragma once
// Palettes as the display and the palette manager hold them: 256 entries of
// red, green and blue bytes, entry i at byte 3i. Entries 0 and 255 belong to
// the system (black and white), 1 to 254 to the title.

#include <array>
#include <cstdint>
#include <span>

#include "platform/stage_screen.h"

namespace vardo {

inline constexpr int kPaletteEntries = 256;
inline constexpr int kPaletteBytes = 3 * kPaletteEntries;

using PaletteBytes = std::array<uint8_t, kPaletteBytes>;

// The title's entries, the default range of the palette methods.
inline constexpr int kFirstTitleEntry = 1;
inline constexpr int kTitleEntryCount = 254;

// The system's own colours at entries 0 and 255.
inline constexpr platform::DeviceColour kSystemBlack{0, 0, 0};
inline constexpr platform::DeviceColour kSystemWhite{255, 255, 255};

// A range of entries: first and count.
struct PaletteRange {
    int first = 0;
    int count = 0;
    constexpr int End() const { return first + count; }
    constexpr bool operator==(const PaletteRange&) const = default;
};

// The display's clamp of every range it is given: first above 255 becomes
// 255, the end is at most 256.
PaletteRange ClampPaletteRange(uint16_t first, uint16_t count);

// One entry of a palette as a device colour.
platform::DeviceColour EntryOf(const PaletteBytes& palette, int entry);

}  // namespace vardo
