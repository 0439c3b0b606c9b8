/*
 * Stamps a disc onto the overlay for two nibs that differ only in where a pixel's colour comes
 * from. Each hands a colour function to StampDisc, which picks the mask by the current size code
 * and lets DrawTip walk the tip's pixels. Every stamp draws and moves the last point, however near
 * the one before, so the reference point and the force flag go unused.
 */
#include "easel/pens/disc_nibs.h"

#include <cstddef>
#include <string_view>

#include "easel/surface/textures.h"

namespace vardo {
namespace {

// Rows of the discs: X a pixel of the disc.
constexpr const char* kDisc3[] = {
    "XXX",
    "XXX",
    "XXX",
};
constexpr const char* kDisc9[] = {
    "...XXX...",
    ".XXXXXXX.",
    ".XXXXXXX.",
    "XXXXXXXXX",
    "XXXXXXXXX",
    "XXXXXXXXX",
    ".XXXXXXX.",
    ".XXXXXXX.",
    "...XXX...",
};
constexpr const char* kDisc15[] = {
    ".....XXXXX.....",
    "...XXXXXXXXX...",
    "..XXXXXXXXXXX..",
    ".XXXXXXXXXXXXX.",
    "XXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXX",
    ".XXXXXXXXXXXXX.",
    "..XXXXXXXXXXX..",
    "...XXXXXXXXX...",
    ".....XXXXX.....",
};

struct DiscMask {
    int32_t size;
    const char* const* rows;
};

// StampDisc reads a character for each column below the disc's size, so a row shorter than the row
// count would be read past its end; the assertion below stops that at compile time.
template <size_t kRows>
constexpr bool IsSquare(const char* const (&rows)[kRows]) {
    for (const char* row : rows) {
        if (std::string_view(row).size() != kRows) return false;
    }
    return true;
}
static_assert(IsSquare(kDisc3) && IsSquare(kDisc9) && IsSquare(kDisc15));

// In the order of NibSizeIndex, which clamps the size code to 0..2: code 7 gives the 15-pixel
// disc.
constexpr DiscMask kDiscs[3] = {{3, kDisc3}, {9, kDisc9}, {15, kDisc15}};

// The disc of the settings' size at the point, each of its pixels in the colour colour_of(x, y) gives.
template <typename ColourOf>
Rect StampDisc(Point& last, Point point, Bitmap& overlay, ColourOf&& colour_of) {
    const DiscMask& disc = kDiscs[NibSizeIndex(CurrentEaselSettings())];
    const Rect changed = DrawTip(overlay, point, Size(disc.size, disc.size),
                                 [&](int32_t column, int32_t row, int32_t x, int32_t y) -> int32_t {
                                     return disc.rows[row][column] == 'X' ? colour_of(x, y) : -1;
                                 });
    last = point;
    return changed;
}

}  // namespace

Rect DiscNib::Stamp(Point& last, Point point, Bitmap& overlay, Point /*reference*/, bool /*force*/) {
    const EaselSettings& settings = CurrentEaselSettings();
    const Texture& texture = CurrentTexture();
    // The texel is taken at the overlay's coordinates, not the tip's, so the pattern does not
    // shift from stamp to stamp.
    return StampDisc(last, point, overlay,
                     [&](int32_t x, int32_t y) { return PatternColour(texture.TexelAt(x, y), settings); });
}

Rect EraserNib::Stamp(Point& last, Point point, Bitmap& overlay, Point /*reference*/, bool /*force*/) {
    const uint8_t background = CurrentEaselSettings().background_colour;
    return StampDisc(last, point, overlay, [background](int32_t, int32_t) { return background; });
}

}  // namespace vardo
