#pragma once
// The text tool current on a canvas, drawing with the block fonts (at the
// tool's size 10 a character advances 5 pixels and a line is 13 high) and
// beeping into a count.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "easel/text/text_tool.h"
#include "platform/beeper.h"
#include "platform/fonts/font.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/support/block_fonts.h"

namespace vardo::test_support {

// Counts, and stops a refusal that would never end.
class BoundedBeeper final : public platform::Beeper {
public:
    static constexpr int kMostBeeps = 100;
    void Beep() override {
        if (++count > kMostBeeps) throw std::runtime_error("the beeps do not end");
    }
    int count = 0;
};

inline constexpr int32_t kAdvance = 5;
inline constexpr int32_t kCell = 13;

class TextFixture : public CanvasFixture {
protected:
    TextFixture(int32_t width = 120, int32_t height = 48) : CanvasFixture(width, height) {
        tools.Use(text);
        document.Refresh(target);
    }

    Rect Type(std::string_view keys) {
        Rect area;
        for (const char key : keys) {
            area.Unite(document.KeyPress(target, key == '\n' ? text_keys::kNewLine : static_cast<uint8_t>(key)));
        }
        return area;
    }

    // How many pixels of the image hold the colour.
    static int32_t CountOf(const Bitmap& image, uint8_t colour) {
        int32_t count = 0;
        for (int32_t y = 0; y < image.Height(); ++y) {
            for (int32_t x = 0; x < image.Width(); ++x) count += PixelAt(image, x, y) == colour ? 1 : 0;
        }
        return count;
    }

    // Columns `from` to `to` of a row, '#' where the image is not `empty`.
    static std::string Row(const Bitmap& image, int32_t y, int32_t from, int32_t to, uint8_t empty = 0) {
        std::string row;
        for (int32_t x = from; x < to; ++x) row.push_back(PixelAt(image, x, y) != empty ? '#' : '.');
        return row;
    }

    // A row through a line of block characters at size 10, from its pen.
    static std::string BlockRow(std::string_view line) {
        std::string row;
        for (const char c : line) row += c == ' ' ? "....." : "####.";
        return row;
    }

    BlockFonts fonts;
    platform::ScopedFonts installed_fonts{fonts};
    BoundedBeeper beeper;
    platform::ScopedBeeper installed_beeper{beeper};
    TextTool text;
};

}  // namespace vardo::test_support
