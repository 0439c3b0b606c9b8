/*
 * Breaks text into lines by summing the font's advances, and draws such lines into a one-bit
 * image. WrapText cuts the text at line breaks and passes each paragraph to WrapParagraph, which
 * records offsets and not characters, so DrawWrappedText must be given the same text again. Sums
 * run in 64 bits and are narrowed at the end.
 */
#include "platform/fonts/wrapped_text.h"

#include <algorithm>
#include <limits>

namespace vardo::platform {
namespace {

constexpr char kLineBreak = '\n';
constexpr char kSpace = ' ';

// Saturates where a plain cast would wrap: 3000000000 becomes 2147483647.
int32_t Held(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t AdvanceOf(const Font& font, char character) { return font.Advance(static_cast<uint8_t>(character)); }

// Lays out the paragraph [begin, end), which holds no line break.
void WrapParagraph(const Font& font, std::string_view text, size_t begin, size_t end, int64_t width,
                   std::vector<TextLine>& lines) {
    const int64_t space = AdvanceOf(font, kSpace);
    size_t pos = begin;
    // Runs at least once, so an empty paragraph still yields a line of length 0.
    do {
        const size_t start = pos;
        size_t line_end = pos;
        int64_t line_width = 0;
        for (bool first = true;; first = false) {
            // The next word with the spaces before it.
            size_t word_start = line_end;
            while (word_start < end && text[word_start] == kSpace) ++word_start;
            size_t word_end = word_start;
            int64_t word_width = space * static_cast<int64_t>(word_start - line_end);
            while (word_end < end && text[word_end] != kSpace) word_width += AdvanceOf(font, text[word_end++]);
            if (word_end == word_start) {
                // Only spaces are left: those that fit stay.
                while (line_end < end && line_width + space <= width) {
                    line_width += space;
                    ++line_end;
                }
                // Ends the paragraph, so the spaces that did not fit start no new line.
                pos = end;
                break;
            }
            // The first word is taken whatever its width, or the loop would make no progress. With
            // advances of 1 and a width of 5, "ab cd ef" reaches 5 after "cd"; " ef" would make 8,
            // so the next line starts at offset 6.
            if (!first && line_width + word_width > width) {
                pos = word_start;  // the spaces at the break go
                break;
            }
            line_width += word_width;
            line_end = pos = word_end;
            if (pos == end) break;
        }
        lines.push_back(TextLine{start, line_end - start, Held(line_width)});
    } while (pos < end);
}

}  // namespace

int32_t MeasureLine(const Font& font, std::string_view text) {
    int64_t width = 0;
    for (const char character : text) width += AdvanceOf(font, character);
    return Held(width);
}

WrappedText WrapText(const Font& font, std::string_view text, int32_t width) {
    WrappedText wrapped;
    if (text.empty()) return wrapped;
    for (size_t begin = 0;;) {
        // Without a further break find answers npos, which min turns into the text's end.
        const size_t end = std::min(text.find(kLineBreak, begin), text.size());
        WrapParagraph(font, text, begin, end, width, wrapped.lines);
        if (end == text.size()) break;
        begin = end + 1;
    }
    for (const TextLine& line : wrapped.lines) wrapped.width = std::max(wrapped.width, line.width);
    wrapped.height = Held(static_cast<int64_t>(wrapped.lines.size()) * font.Metrics().CellHeight());
    return wrapped;
}

void DrawTextLine(const Font& font, std::string_view line, OneBitImage& image, int32_t left, int32_t top) {
    const FontMetrics& metrics = font.Metrics();
    const int64_t baseline = int64_t{top} + metrics.ascent;
    int64_t pen = left;
    for (const char character : line) {
        const GlyphBits& glyph = font.Glyph(static_cast<uint8_t>(character));
        const int64_t x0 = pen + glyph.left;
        // The glyph's top counts upwards from the baseline, rows count downwards: baseline 22 and
        // top 9 start at row 13.
        const int64_t y0 = baseline - glyph.top;
        // Moves before the clipping test, so a glyph outside the image still takes its room.
        pen += AdvanceOf(font, character);
        if (x0 >= image.Width() || y0 >= image.Height() || x0 + glyph.width <= 0 || y0 + glyph.height <= 0) continue;
        for (int32_t row = 0; row < glyph.height; ++row) {
            const int64_t y = y0 + row;
            if (y < 0 || y >= image.Height()) continue;
            for (int32_t column = 0; column < glyph.width; ++column) {
                const int64_t x = x0 + column;
                // Held keeps a far-off column from wrapping round into the picture; Set then
                // ignores it.
                if (glyph.IsSet(column, row)) image.Set(Held(x), static_cast<int32_t>(y));
            }
        }
    }
    if (!font.Underlined()) return;
    // The underline runs from the line's start to the final pen position, under spaces too.
    const int64_t from = std::max<int64_t>(left, 0);
    const int64_t to = std::min<int64_t>(pen, image.Width());
    for (int32_t row = 0; row < metrics.underline_thickness; ++row) {
        const int64_t y = baseline + metrics.underline_offset + row;
        if (y < 0 || y >= image.Height()) continue;
        for (int64_t x = from; x < to; ++x) image.Set(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
}

void DrawWrappedText(const Font& font, std::string_view text, const WrappedText& wrapped, OneBitImage& image,
                     int32_t left, int32_t top) {
    const int64_t cell = font.Metrics().CellHeight();
    int64_t line_top = top;
    for (const TextLine& line : wrapped.lines) {
        // substr throws for a start past the end; a start equal to the size is an empty last line.
        if (line.start <= text.size()) {
            const std::string_view characters = text.substr(line.start, line.length);
            if (line_top >= std::numeric_limits<int32_t>::min() && line_top <= std::numeric_limits<int32_t>::max()) {
                DrawTextLine(font, characters, image, left, static_cast<int32_t>(line_top));
            }
        }
        line_top += cell;
    }
}

}  // namespace vardo::platform
