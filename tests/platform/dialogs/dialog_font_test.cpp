/*
 * Checks the arithmetic that turns points and dialog units into pixels, and the choice of face
 * behind it. Block fonts with fixed widths make the expected pixels computable by hand; the last
 * test also opens the real face before swapping in the block fonts.
 */
#include "platform/dialogs/dialog_font.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/block_fonts.h"

namespace vardo::platform {
namespace {

TEST(DialogFontTest, PointsArePixelsAtNinetySixDotsAnInch) {
    // Pixels are points × 96 / 72, rounded: 8 gives 10.67, so 11, and 10 gives 13.33, so 13.
    EXPECT_EQ(PointsToPixels(8), 11);
    EXPECT_EQ(PointsToPixels(9), 12);
    EXPECT_EQ(PointsToPixels(10), 13);
}

TEST(DialogFontTest, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        int32_t value, numerator, denominator, expected;
    };
    // 4.5 goes to 5 and -4.5 to -5. A zero denominator gives 0, and a result too large for 32 bits
    // stops at INT32_MAX.
    for (const Case& c : {Case{3, 6, 4, 5}, Case{1, 6, 4, 2}, Case{5, 3, 4, 4}, Case{-3, 6, 4, -5}, Case{7, 1, 0, 0},
                          Case{INT32_MAX, 4, 2, INT32_MAX}}) {
        EXPECT_EQ(MulDiv(c.value, c.numerator, c.denominator), c.expected)
            << c.value << " × " << c.numerator << " / " << c.denominator;
    }
}

TEST(DialogFontTest, DialogUnitsAreQuartersOfTheAverageWidthAndEighthsOfTheHeight) {
    // Block glyphs of 12 px: each letter 6 wide, so 312 over 26 is 12, halved
    // and rounded up 6; the cell is 12 + 3 high.
    const DialogFont font(std::make_shared<test_support::BlockFont>("Block", 12, false, false));
    EXPECT_EQ(font.AverageWidth(), 6);
    EXPECT_EQ(font.TextHeight(), 15);
    // Across, 7 × 6 / 4 = 10.5 gives 11; down, 7 × 15 / 8 = 13.1 gives 13.
    EXPECT_EQ(font.UnitsToPixels(7, 7, 50, 14), (PixelRect{11, 13, 75, 26}));
    EXPECT_EQ(font.UnitsToPixels(260, 169, 1, 1), (PixelRect{390, 317, 2, 2}));

    // A bold face is one wider a letter: 364 / 26 = 14, halved 7.
    EXPECT_EQ(AverageCharacterWidth(test_support::BlockFont("Block", 12, true, false)), 7);
}

TEST(DialogFontTest, TheTemplatesFacesAreDejaVuSansAtTheirPixelSize) {
    for (const char* face : {"MS Sans Serif", "System"}) {
        const DialogFont font = DialogFont::Open(face, 9);
        ASSERT_NE(font.Face(), nullptr) << face;
        EXPECT_EQ(font.Face()->FamilyName(), "DejaVu Sans") << face;
    }
    test_support::BlockFonts blocks;
    // From here to the end of the test, faces come from the block fonts, which record the request.
    ScopedFonts installed(blocks);
    const DialogFont font = DialogFont::Open("MS Sans Serif", 9);
    EXPECT_EQ(blocks.last_request.face_name, kDialogFontFamily);
    EXPECT_EQ(blocks.last_request.pixel_size, 12);
    EXPECT_EQ(font.TextHeight(), 15);
}

}  // namespace
}  // namespace vardo::platform
