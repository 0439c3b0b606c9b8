#pragma once
// Text laid out in lines and drawn, over any font. Lines break at character
// 10 and between words, a word being a run of characters other than the
// space: a line takes as many words as fit in the width, and a word wider
// than the line stands alone on its line, unbroken. The spaces at a break
// are dropped; those that end a paragraph stay as far as they fit. A line
// is as wide as its characters' advances (no kerning), and as high as the
// font's cell.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/fonts/font.h"
#include "platform/fonts/one_bit_image.h"

namespace vardo::platform {

struct TextLine {
    size_t start = 0;   // where its characters begin in the text
    size_t length = 0;
    int32_t width = 0;
};

struct WrappedText {
    // One for each paragraph at least (an empty text has none): "ab\n" has two.
    std::vector<TextLine> lines;
    // The widest line.
    int32_t width = 0;
    // The lines × the cell height.
    int32_t height = 0;
};

// The advances of the characters, held to what 32 bits can count.
int32_t MeasureLine(const Font& font, std::string_view text);

// `width` may be 0 or less: every word then stands on a line of its own.
WrappedText WrapText(const Font& font, std::string_view text, int32_t width);

// Draws one line, its cell's top left corner at `top_left`, and its
// underline when the font is underlined. What falls outside the image is
// left out.
void DrawTextLine(const Font& font, std::string_view line, OneBitImage& image, int32_t left, int32_t top);

// Draws the lines as wrapped, one cell below the other from `top`.
void DrawWrappedText(const Font& font, std::string_view text, const WrappedText& wrapped, OneBitImage& image,
                     int32_t left, int32_t top);

}  // namespace vardo::platform
