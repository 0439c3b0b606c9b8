/*
 * Checks how bitmaps own, decode and expose their pixels, and how the memory of a
 * device-independent bitmap is laid out. Small pictures are encoded in several codings, wrapped in
 * a bitmap with a record of size, type and stride, then read back pixel by pixel or drawn into
 * another bitmap. Reading a run-length picture builds a raw copy inside the bitmap, and much of
 * the checking concerns when that copy is made, refused or dropped. The rest follows who owns a
 * buffer as it is replaced, and the byte offsets behind each size.
 */
#include "engine/devices/pictures/bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/devices/pictures/blit.h"
#include "tests/engine/devices/pictures/picture_fixtures.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

// The false leaves a run-length picture coded; the tests that pass true there ask for it to be
// decompressed on construction. The offset is where the picture's data starts in the buffer.
MemoryBitmap MakeBitmap(BitmapType type, int32_t width, int32_t height, int16_t stride,
                        const std::vector<uint8_t>& bytes, uint16_t offset = 0) {
    return MemoryBitmap(BitmapInfo{width, height, type, stride, nullptr}, BufferOf(bytes), false, offset);
}

// 6 x 3: a run of 3 at (1, 0), a skip, a literal on row 2.
const PixelGrid kGrid = PixelGrid::FromRows({
    {0, 7, 7, 7, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {9, 8, 7, 6, 5, 0},
});

TEST(RowStrideTest, RaisesTheWidthToAMultipleOfFour) {
    // 32764 is the largest multiple of four that fits a signed 16-bit stride, whose limit is
    // 32767. One pixel more would round up to 32768.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 4}, {5, 8}, {8, 8}, {9, 12}, {kMaxBitmapWidth, 32764}};
    for (const auto& [width, stride] : cases) EXPECT_EQ(RowStride(width), stride) << width;
    EXPECT_GT(RowStride(kMaxBitmapWidth + 1), 32767) << "one more no longer fits a 16-bit stride";
}

TEST(GetPixelTest, ReadsEveryCodingAsStoredColours) {
    const std::vector<uint8_t> codes = EncodeRunLength(kGrid);
    struct Case {
        const char* name;
        BitmapType type;
        std::vector<uint8_t> bytes;
        int16_t stride;  // of the record
        bool makes_copy;
    };
    const Case cases[] = {
        {"raw", BitmapType::kRaw, EncodeRawRows(kGrid, 8), 8, false},
        {"keyed", BitmapType::kKeyed, EncodeRawRows(kGrid, 8), 8, false},
        {"run-length", BitmapType::kRunLength, codes, 8, true},
        // The copy has its own stride (8): the record's must not be used to read it.
        {"run-length, record stride 0", BitmapType::kRunLength, codes, 0, true},
        {"run-length, record stride 3", BitmapType::kRunLength, codes, 3, true},
        {"additive run-length", BitmapType::kAddRunLength, codes, 0, true},
    };
    const uint16_t remap_table[256] = {};  // everything to 0: must be ignored
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBitmap bitmap = MakeBitmap(c.type, kGrid.width, kGrid.height, c.stride, c.bytes);
        bitmap.SetRemap(remap_table);
        for (int32_t y = 0; y < kGrid.height; ++y) {
            for (int32_t x = 0; x < kGrid.width; ++x) EXPECT_EQ(bitmap.GetPixel(Point(x, y)), kGrid.At(x, y)) << x << "," << y;
        }
        EXPECT_EQ(bitmap.HasRawCopy(), c.makes_copy);
        // Each point is just past an edge. With a stride of 8 and a width of 6, (6, 0) still falls
        // on a padding byte in the buffer, so the width has to limit the read, not the stride.
        for (const Point outside : {Point(-1, 0), Point(0, -1), Point(6, 0), Point(0, 3), Point(6, 3)}) {
            EXPECT_EQ(bitmap.GetPixel(outside), 0);
        }
        bitmap.DropRawCopy();
        EXPECT_FALSE(bitmap.HasRawCopy());
    }
}

TEST(GetPixelTest, ARawBitmapCutShortAnswersZeroPastItsData) {
    // Two full rows of a three-row picture.
    MemoryBitmap bitmap = MakeBitmap(BitmapType::kRaw, 4, 3, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(bitmap.GetPixel(Point(3, 1)), 8);
    // Row 2 would start at byte 2 × 4 = 8, which is already the end of the 8 bytes, though the
    // record's height allows the row.
    EXPECT_EQ(bitmap.GetPixel(Point(0, 2)), 0);
}

TEST(MemoryBitmapTest, DataStartsAtTheOffsetAndIsBoundedByTheBuffer) {
    MemoryBitmap bitmap = MakeBitmap(BitmapType::kRaw, 2, 2, 2, {0xEE, 0xEE, 0xEE, 1, 2, 3, 4}, 3);
    // DataSize counts the whole buffer, offset included, while CodedSize counts what follows the
    // offset: 7 - 3 = 4. Pixel (1, 1) is then byte 3 + 1 × 2 + 1 = 6, which holds 4.
    EXPECT_EQ(bitmap.DataSize(), 7u);
    EXPECT_EQ(bitmap.CodedSize(), 4u);
    EXPECT_EQ(bitmap.Data()[0], 1);
    EXPECT_EQ(bitmap.Pixels(), bitmap.Data());
    EXPECT_EQ(bitmap.GetPixel(Point(1, 1)), 4);

    // Codings without a raw view.
    for (const BitmapType type : {BitmapType::kRunLength, BitmapType::kBlocks}) {
        EXPECT_EQ(MakeBitmap(type, 2, 2, 2, {0, 1}).Pixels(), nullptr);
    }
    EXPECT_NE(MakeBitmap(BitmapType::kSparseBlocks, 2, 2, 2, {0, 1}).Pixels(), nullptr);
}

TEST(MemoryBitmapTest, WithoutABufferItHasNoDataAndDrawsNothing) {
    MemoryBitmap empty;
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_EQ(empty.Pixels(), nullptr);
    EXPECT_EQ(empty.DataSize(), 0u);
    EXPECT_EQ(empty.CodedSize(), 0u);
    // With a size of 4 x 4 the point (1, 1) is inside the picture, so the 0 must come from the
    // missing data and not from the bounds.
    empty.SetInfo(BitmapInfo{4, 4, BitmapType::kRunLength, 4, nullptr});
    EXPECT_EQ(empty.GetPixel(Point(1, 1)), 0);
    empty.Decompress();
    EXPECT_EQ(empty.Type(), BitmapType::kRunLength);

    // As source and as destination.
    MemoryBitmap destination = MakeBitmap(BitmapType::kRaw, 4, 4, 4, std::vector<uint8_t>(16, 3));
    DrawBitmap(Point(0, 0), empty, 1.0, nullptr, &destination);
    EXPECT_EQ(destination.GetPixel(Point(1, 1)), 3);
    MemoryBitmap source = MakeBitmap(BitmapType::kRaw, 4, 4, 4, std::vector<uint8_t>(16, 9));
    // There is nothing to compare afterwards: the check is that drawing into a bitmap without
    // memory returns.
    DrawBitmap(Point(0, 0), source, 1.0, nullptr, &empty);
}

TEST(MemoryBitmapTest, DecompressTurnsRunLengthIntoPaddedRawRows) {
    const uint16_t remap_table[256] = {};
    auto bitmap = std::make_unique<MemoryBitmap>(
        BitmapInfo{kGrid.width, kGrid.height, BitmapType::kRunLength, 0, remap_table},
        BufferOf(EncodeRunLength(kGrid)), true);
    EXPECT_EQ(bitmap->Type(), BitmapType::kRaw);
    // The record came with stride 0; the decompressed rows get their own, the width 6 raised to 8,
    // which makes 3 × 8 = 24 bytes.
    EXPECT_EQ(bitmap->Info().stride, 8);
    EXPECT_EQ(bitmap->Info().remap, remap_table);
    EXPECT_EQ(bitmap->Offset(), 0);
    EXPECT_EQ(bitmap->DataSize(), 24u);
    const std::vector<uint8_t> rows(bitmap->Data(), bitmap->Data() + bitmap->DataSize());
    // The rows hold the stored colours although the remap table sends everything to 0:
    // decompressing carries the table along in the record and does not apply it.
    EXPECT_EQ(rows, EncodeRawRows(kGrid, 8, 0));

    // Other codings stay as they are.
    MemoryBitmap keyed = MakeBitmap(BitmapType::kKeyed, 6, 3, 8, EncodeRawRows(kGrid, 8));
    keyed.Decompress();
    EXPECT_EQ(keyed.Type(), BitmapType::kKeyed);
}

TEST(MemoryBitmapTest, APictureClaimingAGigabyteIsNeitherCopiedNorDecompressed) {
    // A few bytes of run-length data that claim the largest size a record
    // may give: reads answer 0 and the picture stays coded, still drawable.
    const std::vector<uint8_t> codes = RunLengthWriter().Run(4, 7).End().Bytes();
    // The rows would need 32764 × 32767 = 1,073,577,988 bytes, while the buffer holds only a run
    // of four pixels. Memory must not be reserved on the word of the record.
    MemoryBitmap claimed(BitmapInfo{kMaxBitmapWidth, 32767, BitmapType::kRunLength, 0, nullptr}, BufferOf(codes), true);
    EXPECT_EQ(claimed.Type(), BitmapType::kRunLength);
    EXPECT_EQ(claimed.GetPixel(Point(1, 0)), 0);
    EXPECT_FALSE(claimed.HasRawCopy());
    MemoryBitmap destination = MakeBitmap(BitmapType::kRaw, 4, 1, 4, {0, 0, 0, 0});
    // Drawing has to work from the codes here, since no raw copy exists; the destination is only 4
    // pixels wide, which the single run covers.
    DrawBitmap(Point(0, 0), claimed, 1.0, nullptr, &destination);
    EXPECT_EQ(destination.GetPixel(Point(1, 0)), 7);
}

TEST(MemoryBitmapTest, AssignHandsBackTheBufferItOwned) {
    MemoryBitmap bitmap = MakeBitmap(BitmapType::kRaw, 2, 1, 4, {1, 2, 3, 4});
    MemoryBlock* const first = bitmap.Buffer();
    uint8_t outside[4] = {5, 6, 7, 8};
    // The view and its array live on the stack and are destroyed before the bitmap, so the bitmap
    // must not free them; the last argument of Assign is false for that reason.
    MemoryBlockView view(outside, sizeof outside);
    std::unique_ptr<MemoryBlock> previous =
        bitmap.Assign(BitmapInfo{2, 1, BitmapType::kRaw, 4, nullptr}, &view, false, 1, false);
    EXPECT_EQ(previous.get(), first);
    // Offset 1 skips the 5, so the first pixel is 6.
    EXPECT_EQ(bitmap.GetPixel(Point(0, 0)), 6);
    EXPECT_FALSE(bitmap.OwnsBuffer());
    // A buffer it did not own is not handed back (nor freed).
    EXPECT_EQ(bitmap.Assign(BitmapInfo{}, nullptr, false, 0, false), nullptr);
}

TEST(MemoryBitmapTest, AssignOverItsOwnBufferKeepsIt) {
    // A new record over the same pixels: the buffer stays the bitmap's.
    MemoryBitmap bitmap = MakeBitmap(BitmapType::kRaw, 4, 1, 4, {1, 2, 3, 4});
    // Handing back the old buffer here would let the returned pointer free the memory the bitmap
    // still uses, hence null. With offset 1, pixel (1, 0) is byte 2 of the buffer, which holds 3.
    EXPECT_EQ(bitmap.Assign(BitmapInfo{2, 1, BitmapType::kKeyed, 4, nullptr}, bitmap.Buffer(), false, 1, true), nullptr);
    EXPECT_EQ(bitmap.GetPixel(Point(1, 0)), 3);
}

TEST(MemoryBitmapTest, AssignDropsTheRawCopyOfThePictureItReplaces) {
    MemoryBitmap bitmap = MakeBitmap(BitmapType::kRunLength, 4, 1, 0, RunLengthWriter().Run(4, 7).End().Bytes());
    // This read builds the raw copy. If it outlived the Assign below, a later read could still
    // answer 7 from the old picture.
    EXPECT_EQ(bitmap.GetPixel(Point(1, 0)), 7);
    const std::unique_ptr<MemoryBlock> previous = bitmap.Assign(
        BitmapInfo{4, 1, BitmapType::kRaw, 4, nullptr}, BufferOf({3, 3, 3, 3}).release(), false, 0, true);
    EXPECT_FALSE(bitmap.HasRawCopy());
    EXPECT_EQ(bitmap.GetPixel(Point(1, 0)), 3);
}

TEST(DibBitmapTest, ABottomUpViewStartsAtTheLastRow) {
    // Three rows of 4 bytes in memory order: row 2, row 1, row 0 of the picture.
    std::vector<uint8_t> memory = {20, 21, 22, 23, 10, 11, 12, 13, 0, 1, 2, 3};
    DibBitmap bitmap(BitmapInfo{4, 3, BitmapType::kRaw, -4, nullptr},
                     std::make_unique<MemoryBlockView>(memory.data(), memory.size()));
    EXPECT_TRUE(bitmap.IsTopDown());
    // The negative stride does not switch the direction by itself, as the check above shows, so
    // the caller has to set it. Pixels() then points at the last row in memory, (3 - 1) × 4 = 8
    // bytes in, and each further row lies 4 bytes lower: (2, 2) is byte 8 - 8 + 2 = 2, which holds
    // 22.
    bitmap.SetTopDown(false);
    EXPECT_EQ(bitmap.Pixels(), memory.data() + 8);
    EXPECT_EQ(bitmap.GetPixel(Point(1, 0)), 1);
    EXPECT_EQ(bitmap.GetPixel(Point(2, 2)), 22);

    // Drawn into, row 0 of the picture is the last row in memory.
    const std::vector<uint8_t> pixels = {9, 9, 9, 9};
    MemoryBitmap source = MakeBitmap(BitmapType::kRaw, 4, 1, 4, pixels);
    DrawBitmap(Point(0, 0), source, 1.0, nullptr, &bitmap);
    EXPECT_EQ(memory, (std::vector<uint8_t>{20, 21, 22, 23, 10, 11, 12, 13, 9, 9, 9, 9}));
}

TEST(AllocateDibTest, FullScreenEightBitBlock) {
    const DibMemory dib = AllocateDib(8, 640, 480);
    ASSERT_NE(dib.block, nullptr);
    // 1064 is the header of 40 bytes plus a colour table of 256 entries of 4 bytes each.
    EXPECT_EQ(dib.size, 1064u + 640u * 480u);
    EXPECT_EQ(dib.PixelBytes(), 640u * 480u);
    const uint8_t* header = dib.block.get();
    // Puts a little-endian field together from its highest byte down, so the checks do not depend
    // on the byte order or alignment of the machine.
    auto field = [header](size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | header[at + i];
        return value;
    };
    EXPECT_EQ(field(0, 4), 40u);
    EXPECT_EQ(field(4, 4), 640u);
    EXPECT_EQ(field(8, 4), 480u);
    EXPECT_EQ(field(12, 2), 1u);
    EXPECT_EQ(field(14, 2), 8u);
    EXPECT_EQ(field(16, 4), 0u);
    EXPECT_EQ(field(20, 4), 640u * 480u);
    EXPECT_EQ(field(32, 4), 256u);
    EXPECT_EQ(field(36, 4), 0u);
    const uint8_t* table = header + 40;
    const std::array<uint8_t, 4> dark_red = {0, 0, 128, 0}, light_grey = {192, 192, 192, 0},
                                 white = {255, 255, 255, 0};
    // The table repeats the same 16 colours 16 times, 64 bytes a round. Offsets 4, 28 and 60 are
    // entries 1, 7 and 15 of a round. The bytes run blue, green, red, zero, which is why dark red
    // has its 128 in third place.
    for (int repeat = 0; repeat < 16; ++repeat) {
        const uint8_t* colours = table + 64 * repeat;
        EXPECT_EQ(std::memcmp(colours + 4, dark_red.data(), 4), 0) << repeat;
        EXPECT_EQ(std::memcmp(colours + 28, light_grey.data(), 4), 0) << repeat;
        EXPECT_EQ(std::memcmp(colours + 60, white.data(), 4), 0) << repeat;
    }
    EXPECT_EQ(dib.Pixels()[0], 0);
    EXPECT_EQ(dib.Pixels()[640 * 480 - 1], 0);
}

TEST(AllocateDibTest, RowsArePaddedAndTheColourCountFollowsTheDepth) {
    const DibMemory four = AllocateDib(4, 5, 2);  // 5 pixels of 4 bits: 2 bytes, padded to 4
    ASSERT_NE(four.block, nullptr);
    // The full table of 256 entries is reserved at every depth; only the colour count in the
    // header changes, to 16 for 4 bits.
    EXPECT_EQ(four.size, 1064u + 8u);
    EXPECT_EQ(four.block[32], 16);
    const DibMemory deep = AllocateDib(24, 3, 1);  // 9 bytes, padded to 12
    ASSERT_NE(deep.block, nullptr);
    EXPECT_EQ(deep.size, 1064u + 12u);
    EXPECT_EQ(deep.block[32], 0);
    EXPECT_EQ(deep.block[40], 0) << "no colour is filled in";
    // A negative height (top-down rows) is kept in the header and holds its rows.
    const DibMemory top_down = AllocateDib(8, 4, -2);
    ASSERT_NE(top_down.block, nullptr);
    EXPECT_EQ(top_down.size, 1064u + 8u);
    // Byte 11 is the highest byte of the little-endian height at offset 8; -2 is 0xFFFFFFFE, so it
    // reads 0xFF. The size still counts two rows of 4 bytes.
    EXPECT_EQ(top_down.block[11], 0xFF);
    // 2^20 rows of 2^20 bytes make 2^40, more than 32 bits can count; the answer is an empty
    // block, not one of a wrapped size.
    EXPECT_EQ(AllocateDib(8, 1 << 20, 1 << 20).block, nullptr);
}

}  // namespace
}  // namespace vardo
