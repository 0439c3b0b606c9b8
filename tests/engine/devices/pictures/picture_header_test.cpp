/*
 * Checks the path from a picture chunk's bytes to a bitmap: ReadPictureHeader parses the fields,
 * IsAcceptablePicture compares them with the length of the body, and MakePictureBitmap builds a
 * bitmap over the body or returns null. The header must be read first, with a reader set to the
 * byte order of the chunk. Bodies come mostly from PictureChunkBuilder, so most tests start from
 * encoded bytes, while the acceptance table fills in headers directly.
 */
#include "engine/devices/pictures/picture_header.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/devices/pictures/blit.h"
#include "engine/runtime/io/typed_stream.h"
#include "tests/engine/devices/pictures/picture_fixtures.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

TEST(PictureHeaderTest, ReadsTheFieldsInEitherByteOrder) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const std::vector<uint8_t> body = PictureChunkBuilder(order).Picture(7, 300, 2, 300, {1, 2, 3}).Build();
        DataReader reader(body.data(), static_cast<uint32_t>(body.size()), OrderCode(order));
        PictureHeader header;
        ASSERT_TRUE(ReadPictureHeader(reader, header));
        EXPECT_EQ(header.header_length, 22);
        EXPECT_EQ(header.size, Size(300, 2));
        EXPECT_EQ(header.type, BitmapType::kKeyed);
        EXPECT_EQ(header.stride, 300);
    }
    // Six bytes end inside the size field, so the read has to report failure.
    const std::vector<uint8_t> cut = {3, 0, 22, 0, 15, 0};
    DataReader reader(cut.data(), static_cast<uint32_t>(cut.size()), OrderCode(ByteOrder::LittleEndian));
    PictureHeader header;
    EXPECT_FALSE(ReadPictureHeader(reader, header));
}

TEST(PictureHeaderTest, TheCheckRefusesRecordsThatDoNotFitTheirBody) {
    struct Case {
        const char* name;
        int16_t header_length;
        int32_t width;
        int32_t height;
        int16_t type;
        int16_t stride;
        size_t pixel_bytes;  // after the header
        bool accepted;
    };
    // Raw rows need (height - 1) * stride + width bytes: 2 * 8 + 5 = 21 for the 5 by 3 picture, so
    // 20 is refused. Width 32765 rounds up to a stride of 32768, one more than int16_t holds.
    // Blocks take 4 bytes for each 4 by 4 cell, partial ones included: 5 by 5 needs 2 * 2 * 4 =
    // 16.
    const Case cases[] = {
        {"raw rows that fit", 22, 5, 3, 0, 8, 24, true},
        {"a last row without its padding", 22, 5, 3, 0, 8, 21, true},
        {"a last row cut short", 22, 5, 3, 0, 8, 20, false},
        {"a stride below the width", 22, 5, 3, 0, 4, 24, false},
        {"keyed rows cut short", 22, 4, 2, 7, 4, 7, false},
        {"additive rows", 22, 4, 2, 8, 4, 8, true},
        {"an unknown code is raw", 22, 4, 2, 3, 4, 7, false},
        {"an empty picture", 22, 0, 0, 0, 0, 0, true},
        {"a negative width", 22, -1, 2, 0, 4, 8, false},
        {"a negative height", 22, 4, -2, 0, 4, 8, false},
        {"the widest stride that fits", 22, 32764, 1, 0, 32764, 32764, true},
        {"a stride past 16 bits", 22, 32765, 1, 1, 0, 10, false},
        {"header length past the body", 40, 1, 1, 1, 4, 2, false},
        {"negative header length", -2, 1, 1, 1, 4, 30, false},
        {"run-length is read within its bytes", 22, 640, 480, 1, 0, 2, true},
        {"sparse blocks too", 22, 640, 480, 6, 0, 0, true},
        {"every block held", 22, 5, 5, 5, 0, 16, true},
        {"a block missing", 22, 5, 5, 5, 0, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureHeader header{c.header_length, Size(c.width, c.height), static_cast<BitmapType>(c.type), c.stride};
        // The body is counted as 22 header bytes plus the pixels whatever length the header
        // claims, so a claimed 40 runs past a body of 24.
        EXPECT_EQ(IsAcceptablePicture(header, 22 + c.pixel_bytes), c.accepted);
    }
}

TEST(PictureHeaderTest, TheBitmapLiesOverTheBodyFromTheHeaderLengthOn) {
    const PixelGrid grid = PixelGrid::FromRows({{1, 2, 3}, {4, 5, 6}});
    const std::vector<uint8_t> body =
        PictureChunkBuilder(ByteOrder::BigEndian).Picture(0, 3, 2, 4, EncodeRawRows(grid, 4, 0, false)).Padding(3).Build();
    DataReader reader(body.data(), static_cast<uint32_t>(body.size()), OrderCode(ByteOrder::BigEndian));
    PictureHeader header;
    ASSERT_TRUE(ReadPictureHeader(reader, header));
    const std::unique_ptr<MemoryBitmap> bitmap = MakePictureBitmap(header, BufferOf(body), false);
    ASSERT_NE(bitmap, nullptr);
    // The 22 header bytes and 3 of padding put the pixels at 25. Pixel (2, 1) is then byte 25 + 1
    // * 4 + 2 = 31.
    EXPECT_EQ(bitmap->Offset(), 25);
    EXPECT_EQ(bitmap->GetPixel(Point(2, 1)), 6);

    // Two rows of 3 pixels now need 5 + 3 = 8 bytes, where a stride of 4 needed 7.
    header.stride = 5;  // the last row no longer fits
    EXPECT_EQ(MakePictureBitmap(header, BufferOf(body), false), nullptr);
    EXPECT_EQ(MakePictureBitmap(header, nullptr, false), nullptr);
}

TEST(PictureHeaderTest, ARunLengthPictureCanBeDecompressedAtLoad) {
    const PixelGrid grid = PixelGrid::FromRows({{0, 9, 9, 0, 1}});
    const std::vector<uint8_t> body =
        PictureChunkBuilder(ByteOrder::LittleEndian).Picture(1, 5, 1, 0, EncodeRunLength(grid)).Build();
    DataReader reader(body.data(), static_cast<uint32_t>(body.size()), OrderCode(ByteOrder::LittleEndian));
    PictureHeader header;
    ASSERT_TRUE(ReadPictureHeader(reader, header));
    const std::unique_ptr<MemoryBitmap> bitmap = MakePictureBitmap(header, BufferOf(body), true);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Type(), BitmapType::kRaw);
    // The chunk gives a stride of 0, so the decoded row gets its own: 5 pixels padded with zeros
    // to 8 bytes. Skipped pixels come out as 0 too.
    EXPECT_EQ(std::vector<uint8_t>(bitmap->Data(), bitmap->Data() + 8), (std::vector<uint8_t>{0, 9, 9, 0, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace vardo
