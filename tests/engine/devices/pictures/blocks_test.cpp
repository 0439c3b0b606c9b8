/*
 * Checks the two codings made of 4 x 4 blocks by drawing hand-written byte streams or pictures
 * encoded from a grid. A block is colour A, colour B and a 16-bit mask, high byte first, whose set
 * bits choose B. A sparse stream puts headers between the blocks for run lengths, moves and the
 * key colour, so where a block lands depends on the headers before it. Results are compared with
 * literal pixels, the source grid or the plain reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/devices/pictures/blit.h"
#include "tests/engine/devices/pictures/reference_blit.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

using reference::Canvas;
using reference::Picture;

constexpr uint8_t kUntouched = 0xEE;

// Stride stays 0, as the data holds blocks and not rows of pixels.
Picture BlocksPicture(BitmapType type, int32_t width, int32_t height, std::vector<uint8_t> bytes) {
    return Picture{BitmapInfo{width, height, type, 0, nullptr}, std::move(bytes)};
}

void Draw(Canvas& canvas, Point at, const Picture& picture, double opacity = 1.0) {
    const Rect all(0, 0, canvas.width, canvas.height);
    DrawPicture(at, picture.Source(), opacity, canvas.Target(), std::span<const Rect>(&all, 1));
}

TEST(DrawBlocksTest, MaskBitsChooseBAndEdgeBlocksStopAtThePicture) {
    // A 5 x 5 picture: 2 x 2 blocks. Block (0, 0): B on the diagonal.
    const std::vector<uint8_t> bytes = {
        1, 2, 0x84, 0x21,  // bits 15, 10, 5, 0: (0,0), (1,1), (2,2), (3,3)
        3, 4, 0xFF, 0xFF,  // all B; only its column 0 is in the picture
        5, 6, 0x00, 0x00,  // all A; only its row 0
        7, 8, 0x80, 0x00,  // (0,0) is B
    };
    // One pixel larger than the picture each way, so an edge block that overran would show in
    // column 5 or row 5.
    Canvas canvas(6, 6, kUntouched);
    Draw(canvas, Point(0, 0), BlocksPicture(BitmapType::kBlocks, 5, 5, bytes));
    const std::vector<std::vector<uint8_t>> rows = {
        {2, 1, 1, 1, 4, kUntouched}, {1, 2, 1, 1, 4, kUntouched}, {1, 1, 2, 1, 4, kUntouched},
        {1, 1, 1, 2, 4, kUntouched}, {5, 5, 5, 5, 8, kUntouched}, std::vector<uint8_t>(6, kUntouched),
    };
    for (int32_t y = 0; y < 6; ++y) {
        EXPECT_EQ(std::vector<uint8_t>(canvas.pixels.begin() + 6 * y, canvas.pixels.begin() + 6 * y + 6), rows[y]) << y;
    }
}

TEST(DrawBlocksTest, APicturePartlyOutsideIsClippedToTheClipAndTheDestination) {
    PixelGrid grid(16, 16, 3);
    for (int32_t i = 0; i < 16; ++i) grid.At(i, i) = 9;
    const Picture picture = BlocksPicture(BitmapType::kBlocks, 16, 16, EncodeBlocks(grid));
    // The clip covers columns 2 to 10 and rows 0 to 13. At (10,10) that leaves one column of the
    // picture; at (-3,12) it leaves two rows that start inside a block, at picture column 5.
    for (const Point at : {Point(-6, -6), Point(10, 10), Point(-3, 12)}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        Canvas fast(16, 16, kUntouched), plain(16, 16, kUntouched);
        const std::vector<Rect> clips = {Rect(2, 0, 9, 14)};
        DrawPicture(at, picture.Source(), 1.0, fast.Target(), clips);
        reference::DrawPicture(plain, at, picture, 100, clips);
        EXPECT_EQ(fast, plain);
        EXPECT_EQ(fast.At(0, 5), kUntouched) << "left of the clip";
    }
}

TEST(DrawBlocksTest, BlockCodingsAtAPartialOpacityDrawNothing) {
    const PixelGrid grid(8, 8, 4);
    for (const Picture& picture : {BlocksPicture(BitmapType::kBlocks, 8, 8, EncodeBlocks(grid)),
                                   BlocksPicture(BitmapType::kSparseBlocks, 8, 8, EncodeSparseBlocks(grid))}) {
        Canvas canvas(8, 8, kUntouched);
        Draw(canvas, Point(0, 0), picture, 0.5);
        EXPECT_EQ(canvas, Canvas(8, 8, kUntouched));
        // The same picture drawn opaque fills the canvas, so the empty result above comes from the
        // opacity and not from the data.
        Draw(canvas, Point(0, 0), picture, 1.0);
        EXPECT_EQ(canvas, Canvas(8, 8, 4));
    }
}

TEST(DrawSparseBlocksTest, AHeaderWithoutRowsMovesRightByItsColumnCount) {
    // After the leading 0 a header gives the run length, block rows down and block columns.
    // Without a row step the columns add to the current place: block 1 after the first run, plus
    // 2, is block 3 at pixel 12. With a row step they count from the left edge.
    const std::vector<uint8_t> bytes = {
        0, 1, 0, 0,  1, 1, 0, 0,  // run of 1 at block column 0
        0, 1, 0, 2,  2, 2, 0, 0,  // run of 1, two blocks further right: pixel 4 + 8 = 12
        0, 1, 1, 1,  3, 3, 0, 0,  // one block row down, to block column 1
        0xFF, 0, 0, 0,
    };
    Canvas canvas(16, 8, 0);
    Draw(canvas, Point(0, 0), BlocksPicture(BitmapType::kSparseBlocks, 16, 8, bytes));
    EXPECT_EQ(canvas.At(0, 0), 1);
    EXPECT_EQ(canvas.At(3, 3), 1);
    EXPECT_EQ(canvas.At(4, 0), 0);
    EXPECT_EQ(canvas.At(11, 0), 0);
    EXPECT_EQ(canvas.At(12, 0), 2);
    EXPECT_EQ(canvas.At(15, 3), 2);
    EXPECT_EQ(canvas.At(3, 4), 0);
    EXPECT_EQ(canvas.At(4, 4), 3);
    EXPECT_EQ(canvas.At(7, 7), 3);
}

TEST(DrawSparseBlocksTest, BlocksWhoseColourAIsTheKeyDrawOnlyTheirBPixels) {
    // Mask 0x8001 has bits 15 and 0 set, the corners (0,0) and (3,3). The second block starts at
    // pixel 4, so its first B pixel is (4,0).
    const std::vector<uint8_t> bytes = {
        0xFE, 5, 0, 0,            // key 5
        0, 2, 0, 0,               // run of 2
        5, 9, 0x80, 0x01,         // A is the key: only (0,0) and (3,3) drawn
        6, 9, 0x80, 0x01,         // A is not: every pixel drawn
        0xFF, 0, 0, 0,
    };
    Canvas canvas(8, 4, kUntouched);
    Draw(canvas, Point(0, 0), BlocksPicture(BitmapType::kSparseBlocks, 8, 4, bytes));
    EXPECT_EQ(canvas.At(0, 0), 9);
    EXPECT_EQ(canvas.At(3, 3), 9);
    EXPECT_EQ(canvas.At(1, 0), kUntouched);
    EXPECT_EQ(canvas.At(2, 3), kUntouched);
    EXPECT_EQ(canvas.At(4, 0), 9);
    EXPECT_EQ(canvas.At(5, 0), 6);
    EXPECT_EQ(canvas.At(6, 3), 6);
}

TEST(DrawSparseBlocksTest, EveryClipDecodesThePictureAlike) {
    PixelGrid grid(40, 24, 0);
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            if ((x / 4 + y / 4) % 3 != 0) grid.At(x, y) = static_cast<uint8_t>(x % 4 == y % 4 ? 20 : 30);
        }
    }
    // A block with a gap: one colour as its B pixels over a key-coloured A.
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 4; x < 8; ++x) grid.At(x, y) = 30;
    }
    grid.At(5, 1) = 0;
    // Key 7 is none of the grid's colours 0, 20 and 30, so it hides no wanted pixel.
    const Picture picture = BlocksPicture(BitmapType::kSparseBlocks, 40, 24, EncodeSparseBlocks(grid, 7));
    Canvas whole(40, 24, 0);
    Draw(whole, Point(0, 0), picture);
    EXPECT_EQ(whole.pixels, grid.pixels);
    // Blocks outside a clip must still be stepped over correctly, or those after them land in the
    // wrong place. The last clip keeps just the bottom right corner.
    for (const Rect clip : {Rect(5, 3, 17, 9), Rect(13, 0, 27, 24), Rect(0, 17, 40, 7), Rect(38, 22, 2, 2)}) {
        Canvas part(40, 24, 0);
        DrawPicture(Point(0, 0), picture.Source(), 1.0, part.Target(), std::vector<Rect>{clip});
        for (int32_t y = 0; y < 24; ++y) {
            for (int32_t x = 0; x < 40; ++x) {
                EXPECT_EQ(part.At(x, y), reference::Inside(clip, x, y) ? grid.At(x, y) : 0) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace vardo
