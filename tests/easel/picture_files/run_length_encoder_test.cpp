// The run-length encoder: the streams it writes, byte for byte, and its
// round trips through the devices' decoder in all three settings.
#include "easel/picture_files/run_length_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/devices/pictures/pixel_views.h"
#include "engine/devices/pictures/run_length.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;
using Mode = RunLengthEncoder::Mode;

Bytes Encode(const PixelGrid& grid, Mode mode = Mode::kRuns, bool skip_255 = false, size_t capacity = 0) {
    // With no capacity given the buffer is far larger than these streams need: a 3 x 2 grid gets 8
    // * (6 + 2) + 16 = 80 bytes for a stream of 12.
    Bytes out(capacity > 0 ? capacity : 8 * (grid.pixels.size() + static_cast<size_t>(grid.height)) + 16);
    RunLengthEncoder encoder(out, mode, skip_255);
    // Encode answers the number of bytes written, and 0 when a code did not fit, so a failure
    // comes back as an empty vector. The stride passed is the width, as the grid has no padding.
    out.resize(encoder.Encode(grid.pixels, grid.width, grid.height, grid.width));
    return out;
}

// One row of stretches, each (count, colour).
PixelGrid Row(std::initializer_list<std::pair<int, uint8_t>> stretches) {
    Bytes pixels;
    for (const auto& [count, colour] : stretches) pixels.insert(pixels.end(), static_cast<size_t>(count), colour);
    // The width is the sum of the counts: stretches of 100, 400 and 100 make a row of 600.
    PixelGrid grid(static_cast<int32_t>(pixels.size()), 1);
    grid.pixels = pixels;
    return grid;
}

// A pair with a first byte above 0 is a run of count and colour. After a 0, 0 ends the row, 1 ends
// the picture, and 3 skips by the two bytes that follow, right and then down. A skip cannot go
// left, so the second case ends its row first and then moves one to the right.
TEST(RunLengthEncoderTest, WritesRunsRowEndsAndTransparentSkipsByteForByte) {
    const struct {
        const char* name;
        PixelGrid grid;
        Bytes stream;
    } cases[] = {
        {"a skip from the end of row 0 to column 2 of row 1", PixelGrid::FromRows({{7, 7, 0}, {0, 0, 9}}),
         {2, 7, 0, 3, 0, 1, 1, 9, 0, 0, 0, 1}},
        {"a skip ending left of where it began", PixelGrid::FromRows({{5, 5, 0}, {0, 8, 8}}),
         {2, 5, 0, 0, 0, 3, 1, 0, 2, 8, 0, 0, 0, 1}},
        {"a run of 300 is cut at 255", Row({{300, 6}}), {255, 6, 45, 6, 0, 0, 0, 1}},
        {"600 rows of nothing skip down in pieces of 255", PixelGrid(3, 600, 0),
         {0, 3, 0, 255, 0, 3, 0, 255, 0, 3, 0, 90, 0, 1}},
        {"a skip of 400 across is cut at 255", Row({{100, 3}, {400, 0}, {100, 4}}),
         {100, 3, 0, 3, 255, 0, 0, 3, 145, 0, 100, 4, 0, 0, 0, 1}},
        {"colour 255 is written as 254", Row({{2, 255}, {1, 9}, {1, 255}}), {2, 254, 1, 9, 1, 254, 0, 0, 0, 1}},
        {"nothing to the end of the picture from inside a row", PixelGrid::FromRows({{4, 0, 0}, {0, 0, 0}}),
         {1, 4, 0, 0, 0, 3, 0, 1, 0, 1}},
        {"width 0", PixelGrid(0, 5), {0, 1}},
        {"height 0", PixelGrid(5, 0), {0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Encode(c.grid), c.stream) << c.name;
}

TEST(RunLengthEncoderTest, ACodeThatDoesNotFitFailsTheWholeEncoding) {
    const PixelGrid grid = PixelGrid::FromRows({{7, 7, 0}, {0, 0, 9}});  // a stream of 12 bytes
    // The exact size must succeed and one byte less must fail, which pins the check for room at
    // its edge.
    EXPECT_EQ(Encode(grid, Mode::kRuns, false, 12).size(), 12u);
    EXPECT_TRUE(Encode(grid, Mode::kRuns, false, 11).empty());
    EXPECT_TRUE(Encode(grid, Mode::kRuns, false, 5).empty()) << "the skip's second half does not fit";
    // Even an empty picture needs the two bytes of the end code.
    EXPECT_TRUE(Encode(PixelGrid(0, 0), Mode::kRuns, false, 1).empty());
    // Literals need their bytes and the pad byte.
    const PixelGrid five = Row({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
    EXPECT_EQ(Encode(five, Mode::kRunsAndLiterals), (Bytes{0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 0, 1}));
    // Seven bytes hold the literal's two code bytes and its five pixels, but not the pad byte that
    // makes the count even.
    EXPECT_TRUE(Encode(five, Mode::kRunsAndLiterals, false, 7).empty());
}

// Pictures of stretches of nothing, of 255, of one colour (some far longer
// than a row) and of differing colours, laid across the rows.
PixelGrid RandomPicture(std::mt19937& random) {
    std::uniform_int_distribution<int32_t> side(1, 300);
    PixelGrid grid(side(random), side(random));
    std::uniform_int_distribution<int> kind(0, 5);
    size_t at = 0;
    while (at < grid.pixels.size()) {
        size_t count = 1;
        // The random colour may itself be 0 or 255, so those values also turn up outside their own
        // cases.
        uint8_t colour = static_cast<uint8_t>(random());
        switch (kind(random)) {
        // A stretch of up to 700 pixels covers more than two rows even at the greatest width of
        // 300, so skips and runs have to cross row ends.
        case 0: colour = 0; count = 1 + random() % 700; break;
        case 1: colour = 255; count = 1 + random() % 20; break;
        case 2: count = 1 + random() % 600; break;
        case 3: count = 1 + random() % 12; break;
        default: break;  // a pixel of its own
        }
        for (; count > 0 && at < grid.pixels.size(); --count) grid.pixels[at++] = colour;
    }
    return grid;
}

PixelGrid Decode(const Bytes& stream, int32_t width, int32_t height, uint8_t underneath) {
    // Pixels the stream skips keep this value, so the caller chooses what a skipped pixel should
    // compare equal to.
    PixelGrid out(width, height, underneath);
    const BitmapInfo info{width, height, BitmapType::kRunLength, 0, nullptr};
    DecodeRunLength(PixelTarget::Over(width, height, width, out.pixels), Point(0, 0),
                    PictureSource::Over(info, stream), Rect(0, 0, width, height));
    return out;
}

// The number of literal codes of an odd count in a stream.
int OddLiterals(const Bytes& stream) {
    int odd = 0;
    // The walk must step over operands and literal bytes, since reading those as codes would lose
    // its place in the stream.
    for (size_t at = 0; at + 1 < stream.size();) {
        const uint8_t first = stream[at];
        const uint8_t second = stream[at + 1];
        at += 2;
        if (first != 0 || second < 2) continue;
        // Codes 2 and 3 are skips, each with two operand bytes; from 4 upwards the second byte is
        // the length of a literal.
        if (second <= 3) {
            at += 2;
            continue;
        }
        odd += second % 2;
        // A literal of 5 is followed by 5 + 1 bytes, so the next code starts at an even offset
        // again.
        at += second + second % 2;
    }
    return odd;
}

TEST(RunLengthEncoderTest, EveryPictureComesBackThroughTheDevicesDecoderInEverySetting) {
    // The fixed seed makes runs repeatable with one standard library. The distributions may map
    // the same numbers differently in another, which would give other pictures.
    std::mt19937 random(35);
    int odd_literals = 0;
    for (int round = 0; round < 60; ++round) {
        const PixelGrid picture = RandomPicture(random);
        const std::string size = std::to_string(picture.width) + "x" + std::to_string(picture.height);
        PixelGrid drawn = picture;  // 255 is drawn as 254
        PixelGrid over_255 = picture;  // zeros and 255 are skipped, leaving 255
        for (uint8_t& pixel : drawn.pixels) pixel = pixel == 255 ? 254 : pixel;
        for (uint8_t& pixel : over_255.pixels) pixel = pixel == 0 ? 255 : pixel;

        const Bytes runs = Encode(picture);
        ASSERT_FALSE(runs.empty()) << size;
        // Zeros are skipped, so they compare equal only because the target starts as 0.
        EXPECT_EQ(Decode(runs, picture.width, picture.height, 0), drawn) << "runs " << size;

        const Bytes literals = Encode(picture, Mode::kRunsAndLiterals);
        ASSERT_FALSE(literals.empty()) << size;
        EXPECT_EQ(Decode(literals, picture.width, picture.height, 0), drawn) << "literals " << size;
        odd_literals += OddLiterals(literals);

        const Bytes skips = Encode(picture, Mode::kRuns, true);
        ASSERT_FALSE(skips.empty()) << size;
        // Over a target of 255 a skipped 255 stays 255; had it been drawn it would have come out
        // as 254 and failed here.
        EXPECT_EQ(Decode(skips, picture.width, picture.height, 255), over_255) << "255-skip " << size;
        const Bytes both = Encode(picture, Mode::kRunsAndLiterals, true);
        EXPECT_EQ(Decode(both, picture.width, picture.height, 255), over_255) << "both " << size;
    }
    // The pictures are random, so this makes sure that literals with a pad byte did occur among
    // them.
    EXPECT_GT(odd_literals, 0) << "no literal needed its pad byte";
}

TEST(RunLengthEncoderTest, The255SkipPassesOverTheRestOfARowItWrapsFrom) {
    // An overlay shows its base only where code 2 passes: the skip runs to the
    // end of row 0 before the row ends, then on into row 1.
    const PixelGrid grid = PixelGrid::FromRows({{4, 255, 255}, {255, 6, 0}});
    // After the run of 4, code 2 passes two columns to the end of row 0, the row ends, and a
    // second code 2 passes column 0 of row 1. The 0 after the 6 gets no skip, as the row end
    // covers it.
    EXPECT_EQ(Encode(grid, Mode::kRuns, true), (Bytes{1, 4, 0, 2, 2, 0, 0, 0, 0, 2, 1, 0, 1, 6, 0, 0, 0, 1}));
}

}  // namespace
}  // namespace vardo
