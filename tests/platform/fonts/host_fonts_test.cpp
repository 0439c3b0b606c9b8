// The host's fonts through fontconfig and FreeType, on the fonts the install
// script puts on the machine (Liberation, DejaVu).
#include "platform/fonts/fontconfig_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/fonts/freetype_font.h"
#include "platform/fonts/wrapped_text.h"
#include "tests/support/temp_root.h"

namespace vardo::platform {
namespace {

// The tests also open this file by its path, past fontconfig: as the source of the altered font
// and for a face number out of range.
constexpr const char* kLiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

FontRequest Request(std::string name, int32_t size, int32_t weight = kNormalWeight) {
    FontRequest request;
    request.face_name = std::move(name);
    request.pixel_size = size;
    request.weight = weight;
    return request;
}

// The bounds start inside out, so the first set pixel replaces all four, and a blank image leaves
// right at -1, which is how a caller can tell that nothing was drawn. All four edges are
// inclusive.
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
    // The family name is the same for both weights, so the greater width is what shows that a bold
    // face was really opened.
    EXPECT_GT(MeasureLine(*bold, "Wording"), MeasureLine(*arial, "Wording"));

    // fontconfig answers a name it does not know with its closest match, so the result is a usable
    // font and not null.
    const auto nearest = fonts.Open(Request("No Such Face Anywhere", 12));
    ASSERT_NE(nearest, nullptr);
    EXPECT_FALSE(nearest->FamilyName().empty());
    EXPECT_GT(nearest->Metrics().CellHeight(), 0);
}

TEST(HostFontsTest, TheCellGrowsWithTheSize) {
    FontconfigFonts fonts;
    int32_t previous = 0;
    // The sizes must stay in ascending order, as each cell is compared with the one before it and
    // has to be strictly higher.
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
    // The bound is twice the largest size because a face's ascent need not equal its pixel size; a
    // font really opened at 30000 is what it is meant to catch.
    EXPECT_LE(huge->Metrics().ascent, 2 * kLargestPixelSize) << "sizes are held to the largest";
}

TEST(HostFontsTest, ARenderedWordLiesInsideItsBox) {
    FontconfigFonts fonts;
    const auto font = fonts.Open(Request("Arial", 20));
    ASSERT_NE(font, nullptr);
    const int32_t width = MeasureLine(*font, "Word");
    const int32_t cell = font->Metrics().CellHeight();
    constexpr int32_t kMargin = 10;
    // The margin on all four sides gives stray ink somewhere to land. With an image of just the
    // box's size it would be cut off and go unnoticed.
    OneBitImage image(width + 2 * kMargin, cell + 2 * kMargin);
    DrawTextLine(*font, "Word", image, kMargin, kMargin);
    const Ink ink = InkOf(image);
    ASSERT_GE(ink.right, 0) << "nothing was drawn";
    EXPECT_GE(ink.left, kMargin);
    // The box covers columns kMargin to kMargin + width - 1, and the ink's right edge is
    // inclusive, hence the strict comparison; the same goes for the bottom.
    EXPECT_LT(ink.right, kMargin + width);
    EXPECT_GE(ink.top, kMargin);
    EXPECT_LT(ink.bottom, kMargin + cell);
    // Letters drawn on top of one another would pass the checks above, but would not spread over
    // half the width.
    EXPECT_GT(ink.right - ink.left, width / 2) << "letters of about the width measured";
}

TEST(HostFontsTest, ByteE9DrawsItsOwnGlyph) {
    FontconfigFonts fonts;
    const auto font = fonts.Open(Request("Arial", 24));
    ASSERT_NE(font, nullptr);
    // Glyph returns a reference, and this one is still read after the next call, so fetching a
    // second glyph must not disturb the first.
    const GlyphBits& accented = font->Glyph(0xE9);
    const GlyphBits& plain = font->Glyph('e');
    EXPECT_GT(std::count(accented.bits.begin(), accented.bits.end(), 1), 0);
    // top grows upwards from the baseline, so the higher glyph has the larger value.
    EXPECT_GT(accented.top, plain.top) << "the accent stands above the e";
    EXPECT_EQ(font->Advance(0xE9), font->Advance('e'));
}

TEST(HostFontsTest, FamiliesAreListedOnceEachInOrder) {
    FontconfigFonts fonts;
    const std::vector<std::string> families = FamiliesLighterThanBold(fonts);
    EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Sans"), families.end());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    // adjacent_find sees only neighbours that are equal. It proves that there are no repeats at
    // all because the list was just shown to be sorted.
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

// Liberation Sans whose one character map is `subtable`, under the symbol
// encoding: an odd font file that fontconfig still lists, and gives for
// "Arial".
std::string LiberationWithCharacterMap(std::string_view subtable) {
    std::ifstream in(kLiberationSans, std::ios::binary);
    std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Font files store their numbers high byte first. The casts to uint8_t keep a byte of 0x80 or
    // more from being sign-extended into the higher bits.
    const auto u16 = [&](size_t at) { return static_cast<uint16_t>(uint8_t(font[at]) << 8 | uint8_t(font[at + 1])); };
    const auto u32 = [&](size_t at) { return uint32_t{u16(at)} << 16 | u16(at + 2); };
    const auto put16 = [](std::string& out, uint16_t value) {
        out.push_back(static_cast<char>(value >> 8));
        out.push_back(static_cast<char>(value & 0xFF));
    };
    // The table directory follows a 12-byte header, 16 bytes a record, with the number of tables
    // at byte 4. The size is tested first, so a file that could not be read ends the loop before
    // u16(4) is evaluated.
    for (size_t record = 12; record + 16 <= font.size() && record < 12 + 16 * size_t{u16(4)}; record += 16) {
        if (font.compare(record, 4, "cmap") != 0) continue;
        std::string table;
        put16(table, 0);  // version
        put16(table, 1);  // one encoding record
        put16(table, 3);  // Windows
        put16(table, 0);  // symbol
        put16(table, 0);
        // The low half of a 32-bit offset counted from the table's start: 4 bytes of header and 8
        // of the one encoding record put the subtable at 12.
        put16(table, 12);  // its subtable follows
        table += subtable;
        // The new table overwrites as many bytes as it has at the old one's start, found through
        // the offset at byte 8 of the record. The file keeps its length, so the offsets of the
        // other tables still hold.
        font.replace(u32(record + 8), table.size(), table);
        return font;
    }
    return {};
}

TEST(HostFontsTest, AFontWhoseOnlyCharacterMapFreeTypeRefusesDrawsItsMissingGlyph) {
    // A subtable of variation sequences (format 14, no records): a character
    // map FreeType lists but will not select.
    const std::string variations("\x00\x0E\x00\x00\x00\x0A\x00\x00\x00\x00", 10);
    const test_support::TempRoot root;
    const std::filesystem::path path = root.Write("odd.ttf", LiberationWithCharacterMap(variations));
    // Opened straight from its path, so that fontconfig has no say in which file is used.
    const auto font = FreeTypeFont::Open(path.string(), 0, Request("", 12));
    ASSERT_NE(font, nullptr);
    // With no character map selected, both codes lead to the same glyph; in the unaltered font a
    // and b look different.
    EXPECT_EQ(font->Glyph('a').bits, font->Glyph('b').bits) << "every character is the missing glyph";
    OneBitImage image(60, 20);
    // Nothing is checked about the picture; the point is that drawing with such a font runs to its
    // end.
    DrawTextLine(*font, "ab", image, 0, 0);
}

TEST(HostFontsTest, AFileThatIsNoFontOpensNothing) {
    const test_support::TempRoot root;
    const std::filesystem::path path = root.Path() / "garbage.ttf";
    // The stream is a temporary, closed at the end of this statement, so all the bytes are in the
    // file before the font is opened.
    std::ofstream(path, std::ios::binary) << std::string(4096, '\x7F');
    EXPECT_EQ(FreeTypeFont::Open(path.string(), 0, Request("", 12)), nullptr);
    EXPECT_EQ(FreeTypeFont::Open((root.Path() / "missing.ttf").string(), 0, Request("", 12)), nullptr);
    // The file holds a single face, number 0, so a good font file with a face number out of range
    // must fail just as a bad file does.
    EXPECT_EQ(FreeTypeFont::Open(kLiberationSans, 7, Request("", 12)), nullptr)
        << "a face the file does not hold";
}

}  // namespace
}  // namespace vardo::platform
