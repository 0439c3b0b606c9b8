// Text drawn into any bitmap (the box it answers and what it leaves alone),
// and the tool's lists of fonts, sizes and styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/easel/text/text_fixture.h"

namespace vardo {
namespace {

using test_support::PixelAt;

// Draws text straight into bitmaps of the test's own, without a click or a key, and asks the tool
// which fonts, sizes and styles it offers. The block fonts make the expected boxes and pixels
// countable by hand. The list tests assign other families to the fixture's font object, which
// stays installed while they run.
class TextRenderingTest : public test_support::TextFixture {};

TEST_F(TextRenderingTest, TheBoxStandsOnThePointAndIsAsWideAsItsTextPlusFourInStepsOf32) {
    struct Case {
        std::string text;
        Point position;
        int16_t size;
        Rect box;
    };
    // The box starts one line height above the point: 20 - 13 = 7 at size 10, 20 - 9 = 11 at size
    // 7. Further lines extend it downwards and leave the top where it is. It is not cut to the
    // bitmap, as the box at (-5, -8) shows.
    const Case cases[] = {
        {"ab", Point(10, 20), 10, Rect(10, 7, 32, 13)},
        {"abcdefg", Point(0, 20), 7, Rect(0, 11, 32, 9)},          // 28 + 4: a multiple stays as it is
        {"abcdefghijkl", Point(0, 20), 10, Rect(0, 7, 64, 13)},    // 60 + 4
        {"abcdefghijklm", Point(0, 20), 10, Rect(0, 7, 96, 13)},   // 65 + 4
        {"aaaa bbbb", Point(90, 20), 10, Rect(90, 7, 32, 26)},     // wrapped at the right edge
        {"ab\ncd", Point(-5, 5), 10, Rect(-5, -8, 32, 26)},
        {"", Point(10, 20), 10, Rect()},
    };
    for (const Case& c : cases) {
        MemoryBitmap canvas;
        EaselDocumentBase::AllocateImage(canvas, Size(120, 48));
        FillImage(canvas, 9);
        TextFont font;
        font.size = c.size;
        EXPECT_EQ(text.RenderText(canvas, c.position, c.text, font), c.box) << c.text;
        if (c.text.empty()) EXPECT_EQ(CountOf(canvas, 9), 120 * 48);
    }
}

TEST_F(TextRenderingTest, OnlyThePartInsideTheTargetIsDrawn) {
    // 30 wide: its rows have two bytes of padding past the picture.
    MemoryBitmap canvas;
    EaselDocumentBase::AllocateImage(canvas, Size(30, 20));
    FillImage(canvas, 9);
    CurrentEaselSettings().current_colour = 77;
    TextFont font;
    font.size = 5;  // blocks of 2 by 4 on a 3-pixel advance, lines 7 high
    // The line takes rows 0 to 6, as 7 - 7 = 0. With pens at -4, -1, 2 and so on, the block at -1
    // shows its second column and the block at 29 its first.
    text.RenderText(canvas, Point(-4, 7), "abcdefghijklmnop", font);
    // One line height above row 30 is row 23, past the last row 19, so nothing of this text may
    // show.
    text.RenderText(canvas, Point(25, 30), "ab cd", font);
    text.RenderText(canvas, Point(-1000, -1000), "ab", font);
    EXPECT_EQ(Row(canvas, 0, 0, 30, 9), std::string(30, '.'));
    EXPECT_EQ(Row(canvas, 2, 0, 30, 9), "#.##.##.##.##.##.##.##.##.##.#");
    EXPECT_EQ(Row(canvas, 5, 0, 30, 9), std::string(30, '.'));
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        for (int32_t x = 30; x < canvas.Info().stride; ++x) EXPECT_EQ(PixelAt(canvas, x, y), 9) << x << ", " << y;
    }
    EXPECT_EQ(CountOf(canvas, 77), 4 * (1 + 9 * 2 + 1)) << "the first line's visible blocks, cut at both edges";
}

TEST_F(TextRenderingTest, SizesAreThoseWhoseHeightChangesStartingWithTen) {
    fonts = test_support::BlockFonts({{"Arial"},
                                      {"Stepped", {platform::kNormalWeight}, {10, 14, 20, 36}},
                                      {"Large", {platform::kNormalWeight}, {12, 24}}});
    struct Case {
        const char* font;
        std::vector<int16_t> sizes;
    };
    std::vector<int16_t> every;
    for (int16_t size = 10; size <= 72; ++size) every.push_back(size);
    // Large is given 12 and 24 yet must list 10 and 24: 10 opens the list, 12 brings no new height
    // after it, and 24 does.
    const Case cases[] = {
        {"Stepped", {10, 14, 20, 36}},
        {"Large", {10, 24}},
        {"Arial", every},
        {"", {}},
    };
    for (const Case& c : cases) {
        text.SetFont(Context(), c.font);
        EXPECT_EQ(text.ListSizes(), c.sizes) << c.font;
    }
    text.SetStyle(Context(), TextStyle{false, false, true});
    text.SetFont(Context(), "Arial");
    // Called for the font request it makes, not for its result. The style was set to bold first,
    // so a request that took over the tool's style would show.
    text.ListSizes();
    EXPECT_EQ(fonts.last_request.weight, platform::kNormalWeight) << "sizes are listed at the normal weight";
}

TEST_F(TextRenderingTest, FontsLeaveOutBoldOnlyFamiliesAndEveryStyleIsOffered) {
    fonts = test_support::BlockFonts({{"Times", {platform::kNormalWeight, platform::kBoldWeight}},
                                      {"Poster Bold", {platform::kBoldWeight}},
                                      {"Arial"},
                                      {"Script", {300}}});
    // Sorted by name, whatever order the families were given in. Script has no normal weight
    // either, but its 300 is not bold, so it stays.
    EXPECT_EQ(text.ListFonts(), (std::vector<std::string>{"Arial", "Script", "Times"}));
    EXPECT_EQ(TextTool::ListStyles(), (TextStyle{true, true, true}));
}

}  // namespace
}  // namespace vardo
