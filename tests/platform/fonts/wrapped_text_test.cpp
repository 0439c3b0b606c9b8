// Text laid out and drawn over the block fonts: where lines break, what a
// line measures, and which pixels a line sets.
#include "platform/fonts/wrapped_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/block_fonts.h"

namespace vardo::platform {
namespace {

// At size 10 a character advances 5 pixels and a line is 13 high.
std::shared_ptr<const Font> BlockFont(int32_t size = 10, int32_t weight = kNormalWeight, bool underline = false) {
    static test_support::BlockFonts fonts;
    FontRequest request;
    request.face_name = "Arial";
    request.pixel_size = size;
    request.weight = weight;
    request.underline = underline;
    return fonts.Open(request);
}

std::vector<std::string> LinesOf(std::string_view text, const WrappedText& wrapped) {
    std::vector<std::string> lines;
    for (const TextLine& line : wrapped.lines) lines.emplace_back(text.substr(line.start, line.length));
    return lines;
}

TEST(WrappedTextTest, LinesBreakBetweenWordsAndAtCharacterTen) {
    struct Case {
        std::string text;
        int32_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"abc def", 100, {"abc def"}},
        {"abc def", 35, {"abc def"}},  // exactly as wide as the box
        {"abc def", 34, {"abc", "def"}},
        {"a verylongword b", 20, {"a", "verylongword", "b"}},  // too wide, alone and unbroken
        {"ab   cd", 20, {"ab", "cd"}},                        // the spaces at a break go
        {"  ab cd", 100, {"  ab cd"}},                        // a paragraph's leading spaces stay
        {"   abcdef gh", 20, {"   abcdef", "gh"}},
        {"ab    ", 20, {"ab  "}},  // closing spaces as far as they fit
        {"ab\ncd", 100, {"ab", "cd"}},
        {"ab\n", 100, {"ab", ""}},
        {"\n\n", 100, {"", "", ""}},
        {"ab  \ncd ef", 24, {"ab  ", "cd", "ef"}},
        {"ab cd", 0, {"ab", "cd"}},
        {"ab cd", -40, {"ab", "cd"}},
        {"", 100, {}},
    };
    const auto font = BlockFont();
    for (const Case& c : cases) {
        const WrappedText wrapped = WrapText(*font, c.text, c.width);
        EXPECT_EQ(LinesOf(c.text, wrapped), c.lines) << '"' << c.text << "\" in " << c.width;
        int32_t widest = 0;
        for (const TextLine& line : wrapped.lines) {
            EXPECT_EQ(line.width, MeasureLine(*font, std::string_view(c.text).substr(line.start, line.length)));
            widest = std::max(widest, line.width);
        }
        EXPECT_EQ(wrapped.width, widest) << c.text;
        EXPECT_EQ(wrapped.height, static_cast<int32_t>(c.lines.size()) * 13) << c.text;
    }
}

TEST(WrappedTextTest, ALineMeasuresItsAdvances) {
    EXPECT_EQ(MeasureLine(*BlockFont(), "a b"), 15);
    EXPECT_EQ(MeasureLine(*BlockFont(), ""), 0);
    EXPECT_EQ(MeasureLine(*BlockFont(10, kBoldWeight), "a b"), 18);
    EXPECT_EQ(MeasureLine(*BlockFont(20), "ab"), 20);
}

// Rows of the image as text, '#' where set.
std::vector<std::string> Picture(const OneBitImage& image) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.Height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < image.Width(); ++x) row.push_back(image.IsSet(x, y) ? '#' : '.');
        rows.push_back(row);
    }
    return rows;
}

TEST(WrappedTextTest, ALineIsDrawnOnItsBaselineWithItsUnderline) {
    // Size 5: 5 rows above the baseline, 2 below; blocks 2 wide and 4 high
    // on a 3-pixel advance; the underline the row just below them.
    OneBitImage image(12, 9);
    DrawTextLine(*BlockFont(5, kNormalWeight, true), "a bc", image, 1, 1);
    const std::vector<std::string> expected = {
        "............",
        "............",
        ".##....##.##",
        ".##....##.##",
        ".##....##.##",
        ".##....##.##",
        ".###########",
        "............",
        "............",
    };
    EXPECT_EQ(Picture(image), expected);
}

TEST(WrappedTextTest, WrappedLinesAreDrawnOneCellApartAndCutAtTheImage) {
    const auto font = BlockFont(5);
    const WrappedText wrapped = WrapText(*font, "ab cd", 7);
    OneBitImage image(6, 10);
    DrawWrappedText(*font, "ab cd", wrapped, image, -1, -1);
    const std::vector<std::string> expected = {
        "#.##..",
        "#.##..",
        "#.##..",
        "#.##..",
        "......",
        "......",
        "......",
        "#.##..",
        "#.##..",
        "#.##..",
    };
    EXPECT_EQ(Picture(image), expected);

    OneBitImage far(4, 4);
    DrawWrappedText(*font, "ab cd", wrapped, far, 1 << 30, -(1 << 30));
    EXPECT_EQ(far.CountSet(), 0);
}

TEST(WrappedTextTest, FamiliesLighterThanBoldLeaveOutBoldOnlyOnesAndCountEachOnce) {
    test_support::BlockFonts fonts({{"Zeta", {kNormalWeight}},
                                    {"Arial", {kNormalWeight, kBoldWeight}},
                                    {"Poster", {kBoldWeight}},
                                    {"Arial", {kNormalWeight}},
                                    {"Heavy", {900}},
                                    {"Semi", {600}}});
    EXPECT_EQ(FamiliesLighterThanBold(fonts), (std::vector<std::string>{"Arial", "Semi", "Zeta"}));
}

}  // namespace
}  // namespace vardo::platform
