// The fill through the canvas, in one table: each case paints a small
// working image from rows of characters, clicks once or more with its
// colours and texture, and names the pixels the last click must have
// filled. Every case then checks the same things: the overlay holds the
// pattern anchored at the last click over exactly those pixels, the target
// shows it, and the answer runs from two columns left of the filled pixels
// to one right of them, from the row above them to their last row.
#include "easel/fill/fill_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "easel/surface/textures.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

using test_support::GridOf;
using test_support::PixelAt;
using Rows = std::vector<std::string>;

constexpr uint8_t kBackground = 255;
constexpr uint8_t kWall = 40;

struct Click {
    Point at;
    uint8_t colour = 3;
    uint8_t foreground = 254;
    int32_t texture = 0;
};

struct FillCase {
    const char* what;
    // '.' background, '#' another colour.
    Rows working;
    std::vector<Click> clicks;
    // 'x' where the last click fills.
    Rows filled;
};

class FillToolTest : public test_support::CanvasFixture {
protected:
    FillToolTest() : CanvasFixture(12, 8) { tools.Use(fill); }

    void Paint(const Rows& rows) {
        for (int32_t y = 0; y < static_cast<int32_t>(rows.size()); ++y) {
            for (int32_t x = 0; x < static_cast<int32_t>(rows[y].size()); ++x) {
                FillImageRect(working, Rect(x, y, 1, 1), rows[y][x] == '#' ? kWall : kBackground);
            }
        }
        FillImage(overlay, 0);
        document.Refresh(target);
    }
    Rect Fill(const Click& click) {
        EaselSettings& settings = CurrentEaselSettings();
        settings.current_colour = click.colour;
        settings.foreground_colour = click.foreground;
        settings.texture_index = click.texture;
        return document.MouseDown(target, click.at);
    }

    FillTool fill;
};

const Rows kOutline = {
    "............",
    ".#####......",
    ".#...#......",
    ".#...#......",
    ".####.......",
    "............",
    "............",
    "............",
};

const Rows kEmpty(8, std::string(12, '.'));
const Rows kAll(8, std::string(12, 'x'));

const Rows kInside = {
    "............",
    "............",
    "..xxx.......",
    "..xxx.......",
    "............",
    "............",
    "............",
    "............",
};

// Everything but the outline and what it encloses: the corner left open
// on the diagonal is filled from outside.
const Rows kOutside = {
    "xxxxxxxxxxxx",
    "x.....xxxxxx",
    "x.....xxxxxx",
    "x.....xxxxxx",
    "x....xxxxxxx",
    "xxxxxxxxxxxx",
    "xxxxxxxxxxxx",
    "xxxxxxxxxxxx",
};

// A wall down the middle, open at the top: the fill turns round it.
const Rows kHook = {
    "............",
    "......#.....",
    "......#.....",
    "......#.....",
    "......#.....",
    "......#.....",
    "......#.....",
    "......#.....",
};
const Rows kHookFilled = {
    "xxxxxxxxxxxx",
    "xxxxxx.xxxxx",
    "xxxxxx.xxxxx",
    "xxxxxx.xxxxx",
    "xxxxxx.xxxxx",
    "xxxxxx.xxxxx",
    "xxxxxx.xxxxx",
    "xxxxxx.xxxxx",
};

const Rows kOnePixel = {
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "...........#",
    "............",
};
const Rows kOnePixelFilled = {
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "...........x",
    "............",
};

TEST_F(FillToolTest, EachFillFloodsItsAreaWithThePatternAnchoredAtTheClick) {
    const FillCase cases[] = {
        {"a closed outline stops it, and its open diagonal corner lets nothing in", kOutline, {{Point(3, 2)}},
         kInside},
        {"from outside, through the diagonal gap's corner", kOutline, {{Point(9, 6)}}, kOutside},
        {"round the end of a wall", kHook, {{Point(2, 6)}}, kHookFilled},
        {"reaching row 0 and the last column from the top right corner", kEmpty, {{Point(11, 0)}}, kAll},
        {"one pixel in the last column", kOnePixel, {{Point(11, 6), 9}}, kOnePixelFilled},
        {"right after a fill of the same area, again in the new colour", kOutline,
         {{Point(3, 2), 3}, {Point(4, 3), 9}}, kInside},
        {"texture 5", kOutline, {{Point(9, 6), 3, 254, 5}}, kOutside},
        {"texture 5, one pixel to the right", kOutline, {{Point(10, 6), 3, 254, 5}}, kOutside},
        {"texture 5, one pixel down", kOutline, {{Point(9, 7), 3, 254, 5}}, kOutside},
        {"textures 1 and 8 from inside the outline", kOutline,
         {{Point(2, 2), 3, 254, 1}, {Point(4, 3), 7, 254, 8}}, kInside},
        // A fill in colour 0 leaves nothing in the overlay to tell it which
        // pixels it has filled already.
        {"current colour 0, texture 0", kEmpty, {{Point(5, 4), 0}}, kAll},
        {"current colour 0, texture 1", kOutline, {{Point(5, 6), 0, 254, 1}}, kOutside},
        {"foreground 0, texture 0", kOutline, {{Point(0, 7), 3, 0, 0}}, kOutside},
        {"foreground 0, texture 1", kEmpty, {{Point(0, 7), 3, 0, 1}}, kAll},
        {"both colours 0, texture 0, inside", kOutline, {{Point(3, 3), 0, 0, 0}}, kInside},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentEaselSettings() = EaselSettings{};
        Paint(c.working);
        Rect answer;
        for (const Click& click : c.clicks) answer = Fill(click);
        const Click& last = c.clicks.back();
        const Texture& texture = TextureAt(last.texture);

        int32_t left = 12, right = -1, top = 8, bottom = -1;
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 12; ++x) {
                const bool filled = c.filled[y][x] == 'x';
                const uint8_t expected =
                    filled ? (texture.TexelAt(x - last.at.x, y - last.at.y) != 0 ? last.foreground : last.colour) : 0;
                EXPECT_EQ(PixelAt(overlay, x, y), expected) << "overlay at " << x << ", " << y;
                if (!filled) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(answer, Rect(left - 2, top - 1, right - left + 4, bottom - top + 2));
        EXPECT_EQ(CurrentEaselSettings().overlay_extent, answer);
        EXPECT_EQ(fill.Seed(), last.at);
        EXPECT_TRUE(GridOf(target) == Shown());
    }
}

TEST_F(FillToolTest, SeedsOnePixelApartGiveTheSamePatternShiftedByOnePixel) {
    const auto fill_at = [&](Point seed) {
        Paint(kEmpty);
        Fill({seed, 3, 254, 5});
        return GridOf(overlay);
    };
    const PixelGrid first = fill_at(Point(4, 3));
    const PixelGrid shifted = fill_at(Point(5, 3));
    bool differs = false;
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x + 1 < 12; ++x) {
            EXPECT_EQ(shifted.At(x + 1, y), first.At(x, y)) << x << ", " << y;
            differs = differs || first.At(x + 1, y) != first.At(x, y);
        }
    }
    EXPECT_TRUE(differs) << "texture 5 is no plain fill along a row";
}

}  // namespace
}  // namespace vardo
