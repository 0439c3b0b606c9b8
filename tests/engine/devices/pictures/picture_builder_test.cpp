// The picture builder against the format and against the decoders: what it
// encodes decodes back to the pixels it was given.

#include "tests/support/picture_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/run_length.h"
#include "tests/engine/devices/pictures/reference_blit.h"

namespace vardo {
namespace {

using reference::Canvas;

TEST(PictureBuilderTest, WritesRunsLiteralsAndSkipsAsTheFormatSays) {
    const PixelGrid grid = PixelGrid::FromRows({
        {0, 0, 5, 5, 5, 1, 2, 3, 4, 9, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6},
    });
    const std::vector<uint8_t> expected = {
        0, 2, 2, 0,               // skip 2
        3, 5,                     // run of 3
        0, 5, 1, 2, 3, 4, 9, 0xA5,  // literal of 5 and its pad byte
        0, 0,                     // end of row (the rest is empty)
        0, 0,                     // an empty row
        1, 7, 1, 8,               // fewer than 4 differing pixels: runs
        0, 2, 9, 0, 1, 6,         // skip 9, run of 1
        0, 1,                     // end of picture
    };
    EXPECT_EQ(EncodeRunLength(grid), expected);

    RunLengthOptions options;
    options.skip_code = 3;
    options.skip_down = true;
    options.longest_piece = 2;
    const std::vector<uint8_t> in_pieces = {
        0, 3, 2, 0,                          // skip 2, code 3
        2, 5, 1, 5,                          // the run of 3 in pieces of 2
        1, 1, 1, 2, 1, 3, 1, 4, 1, 9,        // no literal fits a piece of 2
        0, 0,                                // row 2 starts left of column 10: end of row
        0, 3, 0, 1,                          // the empty row skipped down
        1, 7, 1, 8,
        0, 3, 2, 0, 0, 3, 2, 0, 0, 3, 2, 0, 0, 3, 2, 0, 0, 3, 1, 0,  // skip 9 in pieces of 2
        1, 6,
        0, 1,
    };
    EXPECT_EQ(EncodeRunLength(grid, options), in_pieces);
}

TEST(PictureBuilderTest, SkipsDownWhereTheNextPixelLiesAtOrRightOfTheColumn) {
    const PixelGrid grid = PixelGrid::FromRows({
        {4, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 5, 0},
    });
    RunLengthOptions options;
    options.skip_down = true;
    EXPECT_EQ(EncodeRunLength(grid, options), (std::vector<uint8_t>{1, 4, 0, 2, 2, 2, 1, 5, 0, 1}));
}

TEST(PictureBuilderTest, BlocksAndSparseBlocksWordByWord) {
    PixelGrid grid(8, 4, 3);
    grid.At(0, 0) = 9;   // block 0: A 9, B 3 everywhere else
    grid.At(4, 0) = 0;   // block 1: a gap; its pixels are B over the key
    EXPECT_EQ(EncodeBlocks(PixelGrid::FromRows({{1, 2}, {2, 1}})), (std::vector<uint8_t>{1, 2, 0x48, 0x00}));
    EXPECT_EQ(EncodeSparseBlocks(grid, 5), (std::vector<uint8_t>{
                                               0xFE, 5, 0, 0,           // key
                                               0, 2, 0, 0,              // a run of two at block column 0
                                               9, 3, 0x7F, 0xFF,        // A 9, B 3
                                               5, 3, 0x7F, 0xFF,        // A the key, B the pixels
                                               0xFF, 0, 0, 0,
                                           }));
    EXPECT_THROW(EncodeBlocks(PixelGrid::FromRows({{1, 2, 3}})), std::invalid_argument);
}

TEST(PictureBuilderTest, PictureChunkBodiesInEitherByteOrder) {
    const std::vector<uint8_t> little =
        PictureChunkBuilder(ByteOrder::LittleEndian).Picture(1, 640, 2, 640, {0, 1}).Build();
    EXPECT_EQ(little, (std::vector<uint8_t>{3, 0, 22, 0,                                  // header length 22
                                            15, 0, 16, 0, 0x80, 0x02, 16, 0, 2, 0,        // size 640 x 2
                                            3, 0, 1, 0, 3, 0, 0x80, 0x02,                 // type 1, stride 640
                                            0, 1}));
    FieldWriter cell(ByteOrder::BigEndian);
    cell.Int16(7);
    const std::vector<uint8_t> big =
        PictureChunkBuilder(ByteOrder::BigEndian).Leading(cell).Picture(0, 1, 1, 4, {9}).Padding(2).Build();
    EXPECT_EQ(big, (std::vector<uint8_t>{0, 3, 0, 7,                 // the leading cell index
                                         0, 3, 0, 28,                // header length 28
                                         0, 15, 0, 16, 0, 1, 0, 16, 0, 1,
                                         0, 3, 0, 0, 0, 3, 0, 4,
                                         0, 0,                       // padding
                                         9}));
}

TEST(PictureBuilderTest, EveryCodingDecodesBackToItsPixels) {
    std::mt19937 random(5);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        const int32_t width = between(1, 70);
        const int32_t height = between(1, 20);
        PixelGrid grid(width, height, 0);
        PixelGrid blocky(width, height, 0);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const int pattern = (x / 7 + y + round) % 4;
                grid.At(x, y) = pattern == 0 ? 0 : pattern == 1 ? 33 : static_cast<uint8_t>(between(0, 255));
                const bool empty_block = (x / 4 + y / 4 + round) % 5 == 0;
                blocky.At(x, y) = empty_block ? 0 : static_cast<uint8_t>((x + y) % 3 == 0 ? 200 : 100 + (x / 4) % 2);
            }
        }
        RunLengthOptions options;
        options.skip_code = round % 2 == 0 ? 2 : 3;
        options.skip_down = round % 3 == 0;
        options.longest_piece = round % 5 == 0 ? between(1, 8) : 255;
        const Rect all(0, 0, width, height);
        auto decoded = [&](BitmapType type, const std::vector<uint8_t>& bytes, int16_t stride) {
            Canvas canvas(width, height, 0);
            const reference::Picture picture{BitmapInfo{width, height, type, stride, nullptr}, bytes};
            DrawPicture(Point(0, 0), picture.Source(), 1.0, canvas.Target(), std::span<const Rect>(&all, 1));
            return canvas.pixels;
        };
        ASSERT_EQ(decoded(BitmapType::kRunLength, EncodeRunLength(grid, options), 0), grid.pixels) << round;
        ASSERT_EQ(decoded(BitmapType::kRaw, EncodeRawRows(grid, width + 3, 0xAA, false), static_cast<int16_t>(width + 3)),
                  grid.pixels)
            << round;
        ASSERT_EQ(decoded(BitmapType::kBlocks, EncodeBlocks(blocky), 0), blocky.pixels) << round;
        const uint8_t key = round % 2 == 0 ? 0 : 200;
        ASSERT_EQ(decoded(BitmapType::kSparseBlocks, EncodeSparseBlocks(blocky, key), 0), blocky.pixels) << round;
    }
}

TEST(PictureBuilderTest, SparseBlocksReachFarColumnsAndRows) {
    PixelGrid grid(1200, 1100, 0);
    grid.At(1190, 2) = 4;
    grid.At(3, 1090) = 5;
    grid.At(1199, 1099) = 6;
    Canvas canvas(1200, 1100, 0);
    const reference::Picture picture{BitmapInfo{1200, 1100, BitmapType::kSparseBlocks, 0, nullptr},
                                     EncodeSparseBlocks(grid)};
    const Rect all(0, 0, 1200, 1100);
    DrawPicture(Point(0, 0), picture.Source(), 1.0, canvas.Target(), std::span<const Rect>(&all, 1));
    EXPECT_EQ(canvas.pixels, grid.pixels);
}

}  // namespace
}  // namespace vardo
