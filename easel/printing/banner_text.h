#pragma once
// A banner's text as one picture of one bit a pixel, the text image: the
// text on one line, or its characters stacked one a row, in the host's
// fonts. The caller names the window of the image that lands on the target
// (the target's top-left shows image point `window`), and the image's set
// pixels there are painted in the colour; the rest of the target stays.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

struct BannerFont {
    std::string name;  // the first 32 characters are asked for
    int32_t size = 0;  // the height of a character, in pixels
    bool underline = false;
    bool bold = false;
    bool italic = false;
};

// The text image's rectangle, at (0, 0): as wide as the line plus 4, raised
// to a multiple of 32, and as high as the font's line. Empty for an empty
// text, or without a font; measure-only draws nothing, and neither does a
// target without raw rows.
Rect RenderBannerText(Bitmap* target, Point window, std::string_view text, const BannerFont& font, uint8_t colour,
                      bool measure_only);

// The same with the characters stacked: the image is the widest character
// plus 2 wide, raised to a multiple of 32, and a line high for each
// character, each centred on its own line, top to bottom.
Rect RenderBannerTextStacked(Bitmap* target, Point window, std::string_view text, const BannerFont& font,
                             uint8_t colour, bool measure_only);

}  // namespace vardo
