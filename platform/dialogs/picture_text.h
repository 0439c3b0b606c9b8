#pragma once
// Text drawn into a true-colour picture in one colour, cut at its box. The
// text is UTF-8; what the font's character set (Windows-1252) cannot hold is
// left out.

#include <cstdint>
#include <string_view>

#include "platform/fonts/font.h"
#include "platform/true_colour_picture.h"

namespace vardo::platform {

enum class TextLayout {
    kLine,         // one line from the box's top left corner
    kCentredLine,  // one line centred in the box both ways
    kWrapped,      // wrapped at words to the box's width, from its top
};

void DrawTextInBox(TrueColourPicture& picture, const Font& font, std::string_view utf8_text, const PixelRect& box,
                   uint32_t colour, TextLayout layout);

}  // namespace vardo::platform
