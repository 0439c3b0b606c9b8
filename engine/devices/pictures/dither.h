#pragma once
// Partial opacity in an 8-bit palette: a picture drawn at an opacity between
// 0 and 1 sets only the destination pixels whose cell in a fixed mask holds
// the entry's level. The cell belongs to the destination pixel, so the
// pattern stays put on the screen when the picture moves.

#include <cstdint>

namespace vardo {

struct DitherEntry {
    int16_t period = 0;  // the mask is period x period cells, repeated
    int16_t level = 0;   // a pixel is drawn where its cell equals the level
    const uint8_t* mask = nullptr;  // rows of period cells, each 0 or 1

    bool Draws(int32_t x, int32_t y) const { return mask[(y % period) * period + x % period] == level; }
};

inline constexpr int kDitherEntryCount = 25;

// The opacity as a whole percentage: opacity x 100 + 0.5, truncated toward
// zero, as a 16-bit number. 100 is opaque and 0 draws nothing.
int16_t OpacityPercent(double opacity);

// The entry (1 to 25) for a percentage other than 0 and 100: exactly 50 is
// the checkerboard, 25; otherwise (p + 2) / 4, kept within 1 to 24.
int DitherEntryNumber(int16_t percent);

// Entry 1 to 25.
const DitherEntry& GetDitherEntry(int number);

// The 25 x 25 mask M_k (k = 1 to 12) that entries k and 25 - k use.
const uint8_t* DitherMask(int k);

}  // namespace vardo
