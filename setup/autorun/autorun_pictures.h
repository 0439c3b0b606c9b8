#pragma once
// The launcher's pictures, drawn here rather than shipped: the title picture
// (bitmap 108), the empty picture an install fills (bitmap 117) and the
// window icon (icon 106).
//
// Both dialog pictures are 320 × 360 and share one 256-colour palette: a
// road running to the horizon under a sky, the title's name lettered over
// it in the title picture, and the same scene without the name, in that
// palette's greys, in the empty one. They are made in the palette's indices
// and shown in true colour.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/fonts/font.h"
#include "platform/true_colour_picture.h"

namespace vardo::setup {

inline constexpr int32_t kTitlePictureWidth = 320;
inline constexpr int32_t kTitlePictureHeight = 360;
inline constexpr int32_t kWindowIconSize = 48;

// A picture of 8 bits a pixel and its palette (0x00RRGGBB entries).
struct PalettePicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> indices;  // row by row, top-down
    const std::array<uint32_t, 256>* palette = nullptr;

    platform::TrueColourPicture ToTrueColour() const;
};

// The one palette of both pictures.
const std::array<uint32_t, 256>& TitlePalette();

// The title picture with `title_name` lettered in `font` (enlarged); no
// lettering without a font.
PalettePicture DrawTitlePicture(std::string_view title_name, const platform::Font* font);
PalettePicture DrawEmptyPicture();

platform::TrueColourPicture DrawWindowIcon();

}  // namespace vardo::setup
