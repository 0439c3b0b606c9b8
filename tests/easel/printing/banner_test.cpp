// The banner in the block fonts: the text image's size (its width raised
// to a multiple of 32), the font fitted to the strip in steps of 10, the
// text centred in the strip and sliced page by page, on one line (code 7)
// or stacked a character a line (code 8), in the low byte of the text
// colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "easel/printing/banner_text.h"
#include "easel/printing/drawing_print.h"
#include "tests/easel/printing/print_fixture.h"
#include "tests/support/block_fonts.h"

namespace vardo {
namespace {

using test_support::BlockFonts;
using test_support::kPageBackground;

// At pixel size s a block glyph is (s + 1) / 2 wide with its gap and a
// line s + (s + 3) / 4 high (block_fonts.h).
BannerFont Font(int32_t size) { return BannerFont{"Arial", size, false, false, false}; }

TEST(BannerTextTest, TheImageIsTheLinePlus4OrTheWidestCharacterPlus2RaisedToAMultipleOf32) {
    BlockFonts fonts;
    const platform::ScopedFonts installed(fonts);
    struct Case {
        const char* text;
        int32_t size;
        bool stacked;
        Rect image;
    };
    const Case cases[] = {
        {"ABCDE", 24, false, Rect(0, 0, 64, 30)},   // 60 + 4 is a multiple already
        {"ABCDEF", 24, false, Rect(0, 0, 96, 30)},  // 72 + 4
        {"A", 10, false, Rect(0, 0, 32, 13)},
        {"", 24, false, Rect()},
        {"ABC", 24, true, Rect(0, 0, 32, 90)},  // 12 + 2, three lines
        {"AB", 60, true, Rect(0, 0, 32, 150)},  // 30 + 2
        {"AB", 62, true, Rect(0, 0, 64, 2 * 78)},
        {"", 24, true, Rect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.size) + (c.stacked ? " stacked" : ""));
        MemoryBitmap target;
        EaselDocumentBase::AllocateImage(target, Size(40, 40));
        FillImage(target, 7);
        const auto render = c.stacked ? RenderBannerTextStacked : RenderBannerText;
        EXPECT_EQ(render(&target, Point(), c.text, Font(c.size), 3, true), c.image) << "measured";
        bool untouched = true;
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 40; ++x) untouched = untouched && test_support::PixelAt(target, x, y) == 7;
        }
        EXPECT_TRUE(untouched) << "measuring draws nothing";
        EXPECT_EQ(render(&target, Point(), c.text, Font(c.size), 3, false), c.image) << "drawn";
    }
}

TEST(BannerTextTest, TheFontAskedForHasTheStylesAndAFaceNameOfAtMost32Characters) {
    BlockFonts fonts;
    const platform::ScopedFonts installed(fonts);
    const std::string long_name(40, 'F');
    RenderBannerText(nullptr, Point(), "A", BannerFont{long_name, 33, true, true, true}, 3, true);
    EXPECT_EQ(fonts.last_request.face_name, std::string(32, 'F'));
    EXPECT_EQ(fonts.last_request.pixel_size, 33);
    EXPECT_EQ(fonts.last_request.weight, platform::kBoldWeight);
    EXPECT_TRUE(fonts.last_request.italic);
    EXPECT_TRUE(fonts.last_request.underline);
    RenderBannerTextStacked(nullptr, Point(), "A", BannerFont{"Arial", 12, false, false, false}, 3, true);
    EXPECT_EQ(fonts.last_request.weight, platform::kNormalWeight);
    EXPECT_FALSE(fonts.last_request.italic);
    EXPECT_FALSE(fonts.last_request.underline);
}

class BannerTest : public test_support::PrintFixture {
protected:
    // A banner of the code with faces of the size, the text and the pages.
    std::unique_ptr<EaselDocument> Banner(int32_t code, Size face, const char* text, int16_t size, int32_t pages,
                                          int32_t colour = 3) {
        auto banner = Drawing(code, face, 2);
        banner->SetBannerText(String(text));
        banner->SetBannerAttribs(String("Arial"), size, false, false, false, colour);
        banner->SetBannerPageCount(pages);
        return banner;
    }
    // The banner's strip as its text pages show it: true where the text is.
    std::vector<std::vector<bool>> Strip(EaselDocument& banner, uint8_t colour) {
        const int32_t pages = banner.BannerPageCount();
        const Size face = banner.PageSize();
        const bool stacked = banner.EaselCode() == 8;
        const Size strip = stacked ? Size(face.width, (pages - 2) * face.height)
                                   : Size((pages - 2) * face.width, face.height);
        std::vector<std::vector<bool>> text(static_cast<size_t>(strip.height),
                                            std::vector<bool>(static_cast<size_t>(strip.width)));
        for (int32_t page = 1; page < pages - 1; ++page) {
            ComposePrintPage(banner, page);
            EXPECT_EQ(PageSize(), face);
            for (int32_t y = 0; y < face.height; ++y) {
                for (int32_t x = 0; x < face.width; ++x) {
                    const uint8_t pixel = PageAt(x, y);
                    EXPECT_TRUE(pixel == colour || pixel == kPageBackground) << page << ": " << x << "," << y;
                    const int32_t sx = stacked ? x : x + (page - 1) * face.width;
                    const int32_t sy = stacked ? y + (page - 1) * face.height : y;
                    text[static_cast<size_t>(sy)][static_cast<size_t>(sx)] = pixel == colour;
                }
            }
        }
        return text;
    }
    // Whether the strip shows exactly the blocks whose areas `in_block` tells.
    static bool ShowsBlocks(const std::vector<std::vector<bool>>& strip,
                            const std::function<bool(int32_t, int32_t)>& in_block) {
        for (size_t y = 0; y < strip.size(); ++y) {
            for (size_t x = 0; x < strip[y].size(); ++x) {
                if (strip[y][x] != in_block(static_cast<int32_t>(x), static_cast<int32_t>(y))) {
                    ADD_FAILURE() << "strip pixel " << x << "," << y;
                    return false;
                }
            }
        }
        return true;
    }

    BlockFonts fonts;
    platform::ScopedFonts installed{fonts};
};

TEST_F(BannerTest, TheFontGrowsBy10WhileTheTextFitsThenShrinksBy10ButNotAtOrBelow19) {
    struct Case {
        const char* text;
        Size face;  // the strip is three faces wide
        int16_t size;
        int16_t fitted;
    };
    const Case cases[] = {
        {"AB", Size(100, 40), 14, 24},                      // 24 fits, 34 is too high
        {"AB", Size(100, 40), 44, 24},                      // shrinks twice
        {"AB", Size(100, 40), 200, 30},                     // a line of 38 fits
        {"ABCDEFGHIJKLMNOPQRST", Size(100, 400), 14, 24},   // 34 is too wide
        {"AB", Size(100, 10), 25, 15},                      // one step, then at or below 19
        {"AB", Size(100, 10), 19, 19},                      // too high, and not shrunk
        {"AB", Size(100, 10), 14, 14},
        {"", Size(100, 40), 14, 14},                        // no text does not grow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.size));
        const auto banner = Banner(7, c.face, c.text, c.size, 5);
        ComposePrintPage(*banner, 2);
        EXPECT_EQ(banner->GetBannerAttribs().font_size, c.fitted) << "kept in the drawing";
    }
}

TEST_F(BannerTest, AFontThatStopsGrowingStopsTheFitAtTheLargestSizeItsFieldHolds) {
    BlockFonts fixed({BlockFonts::Family{"Arial", {platform::kNormalWeight}, {10}}});
    const platform::ScopedFonts installed_fixed(fixed);
    const auto banner = Banner(7, Size(100, 40), "A", 14, 3);
    ComposePrintPage(*banner, 1);
    EXPECT_EQ(banner->GetBannerAttribs().font_size, 32764);
    EXPECT_EQ(PageSize(), Size(100, 40));
}

TEST_F(BannerTest, AFivePageBannerCentresItsLineInAStripOfThreePagesAndSlicesItPageByPage) {
    // At 24 the ten characters are 120 wide: an image of 128 x 30 at
    // (86, 5) of the 300 x 40 strip, the blocks 11 x 23 from its row 1.
    const auto banner = Banner(7, Size(100, 40), "ABCDEFGHIJ", 14, 5, 0x1F3);
    const auto strip = Strip(*banner, 0xF3);
    EXPECT_TRUE(ShowsBlocks(strip, [](int32_t x, int32_t y) {
        const int32_t column = x - 86;
        return y >= 6 && y <= 28 && column >= 0 && column < 120 && column % 12 < 11;
    }));
    EXPECT_EQ(banner->Printing().portrait_flag, 0);
}

TEST_F(BannerTest, Code8StacksTheLettersOneALineCentredInAStripOfThreePagesHigh) {
    // At 24 (a line of 30) the three lines are 90 high and the image 32
    // wide: at (34, 15) of the 100 x 120 strip, each block 11 x 23 centred
    // at column 10 of its line, from the line's row 1.
    const auto banner = Banner(8, Size(100, 40), "ABC", 14, 5);
    const auto strip = Strip(*banner, 3);
    EXPECT_TRUE(ShowsBlocks(strip, [](int32_t x, int32_t y) {
        const int32_t row = y - 15;
        return x >= 44 && x <= 54 && row >= 0 && row < 90 && row % 30 >= 1 && row % 30 <= 23;
    }));
    EXPECT_EQ(banner->GetBannerAttribs().font_size, 24);
    EXPECT_EQ(banner->Printing().portrait_flag, 1);
}

TEST_F(BannerTest, TextWiderThanTheStripStartsAtItsLeftAndTheFirstAndLastPagesShowFaces0And1) {
    // At 14 (no smaller after the shrink) 40 characters are 280 wide, more
    // than the 100 of a three-page strip: the image starts at its left.
    const auto banner = Banner(7, Size(100, 30), "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ", 14, 3);
    const auto strip = Strip(*banner, 3);
    EXPECT_TRUE(ShowsBlocks(strip, [](int32_t x, int32_t y) {
        // A line of 18 in the 30 rows: 6 above it; blocks 6 x 13 from its row 1.
        return y >= 7 && y <= 19 && x % 7 < 6;
    }));
    ComposePrintPage(*banner, 0);
    EXPECT_TRUE(ShowsFace(Point(), Size(100, 30), test_support::FaceColour(0), false));
    ComposePrintPage(*banner, 2);
    EXPECT_TRUE(ShowsFace(Point(), Size(100, 30), test_support::FaceColour(1), false));
}

}  // namespace
}  // namespace vardo
