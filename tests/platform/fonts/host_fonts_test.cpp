// The host's fonts through fontconfig and FreeType, on the fonts the install
// script puts on the machine (Liberation, DejaVu).
#include "platform/fonts/fontconfig_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/fonts/freetype_font.h"
#include "platform/fonts/wrapped_text.h"
#include "tests/support/temp_root.h"

namespace vardo::platform {
namespace {

FontRequest Request(std::string name, int32_t size, int32_t weight = kNormalWeight) {
    FontRequest request;
    request.face_name = std::move(name);
    request.pixel_size = size;
    request.weight = weight;
    return request;
}

struct Ink {
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink InkOf(const OneBitImage& image) {
    Ink ink;
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x) {
            if (!image.IsSet(x, y)) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

TEST(HostFontsTest, ArialIsLiberationSansAndAnUnknownNameGetsTheNearestFont) {
    FontconfigFonts fonts;
    const auto arial = fonts.Open(Request("Arial", 10));
    ASSERT_NE(arial, nullptr);
    EXPECT_EQ(arial->FamilyName(), "Liberation Sans");
    const auto bold = fonts.Open(Request("Arial", 10, kBoldWeight));
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->FamilyName(), "Liberation Sans");
    EXPECT_GT(MeasureLine(*bold, "Wording"), MeasureLine(*arial, "Wording"));

    const auto nearest = fonts.Open(Request("No Such Face Anywhere", 12));
    ASSERT_NE(nearest, nullptr);
    EXPECT_FALSE(nearest->FamilyName().empty());
    EXPECT_GT(nearest->Metrics().CellHeight(), 0);
}

TEST(HostFontsTest, TheCellGrowsWithTheSize) {
    FontconfigFonts fonts;
    int32_t previous = 0;
    for (const int32_t size : {8, 10, 14, 20, 40, 72}) {
        const auto font = fonts.Open(Request("Arial", size));
        ASSERT_NE(font, nullptr) << size;
        EXPECT_GT(font->Metrics().CellHeight(), previous) << size;
        EXPECT_GE(font->Metrics().CellHeight(), size) << size;
        EXPECT_GT(font->Metrics().widest_character, 0) << size;
        previous = font->Metrics().CellHeight();
    }
    const auto huge = fonts.Open(Request("Arial", 30000));
    ASSERT_NE(huge, nullptr);
    EXPECT_LE(huge->Metrics().ascent, 2 * kLargestPixelSize) << "sizes are held to the largest";
}

TEST(HostFontsTest, ARenderedWordLiesInsideItsBox) {
    FontconfigFonts fonts;
    const auto font = fonts.Open(Request("Arial", 20));
    ASSERT_NE(font, nullptr);
    const int32_t width = MeasureLine(*font, "Word");
    const int32_t cell = font->Metrics().CellHeight();
    constexpr int32_t kMargin = 10;
    OneBitImage image(width + 2 * kMargin, cell + 2 * kMargin);
    DrawTextLine(*font, "Word", image, kMargin, kMargin);
    const Ink ink = InkOf(image);
    ASSERT_GE(ink.right, 0) << "nothing was drawn";
    EXPECT_GE(ink.left, kMargin);
    EXPECT_LT(ink.right, kMargin + width);
    EXPECT_GE(ink.top, kMargin);
    EXPECT_LT(ink.bottom, kMargin + cell);
    EXPECT_GT(ink.right - ink.left, width / 2) << "letters of about the width measured";
}

TEST(HostFontsTest, ByteE9DrawsItsOwnGlyph) {
    FontconfigFonts fonts;
    const auto font = fonts.Open(Request("Arial", 24));
    ASSERT_NE(font, nullptr);
    const GlyphBits& accented = font->Glyph(0xE9);
    const GlyphBits& plain = font->Glyph('e');
    EXPECT_GT(std::count(accented.bits.begin(), accented.bits.end(), 1), 0);
    EXPECT_GT(accented.top, plain.top) << "the accent stands above the e";
    EXPECT_EQ(font->Advance(0xE9), font->Advance('e'));
}

TEST(HostFontsTest, FamiliesAreListedOnceEachInOrder) {
    FontconfigFonts fonts;
    const std::vector<std::string> families = FamiliesLighterThanBold(fonts);
    EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Sans"), families.end());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

TEST(HostFontsTest, AFileThatIsNoFontOpensNothing) {
    const test_support::TempRoot root;
    const std::filesystem::path path = root.Path() / "garbage.ttf";
    std::ofstream(path, std::ios::binary) << std::string(4096, '\x7F');
    EXPECT_EQ(FreeTypeFont::Open(path.string(), 0, Request("", 12)), nullptr);
    EXPECT_EQ(FreeTypeFont::Open((root.Path() / "missing.ttf").string(), 0, Request("", 12)), nullptr);
    EXPECT_EQ(FreeTypeFont::Open("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 7,
                                 Request("", 12)),
              nullptr)
        << "a face the file does not hold";
}

}  // namespace
}  // namespace vardo::platform
