// Texture image records: the bytes a write gives, a round trip, and the
// records a read refuses.

#include "engine/devices/view3d/texture_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime/io/binary_file.h"
#include "tests/support/record_image.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using test_support::RecordImage;
using test_support::TempRoot;

constexpr const char* kPath = "C:\\decal.rec";

// The fields of one record, written out by hand below.
struct RecordSpec {
    // The count written into the record is separate from pixel_bytes, the number of bytes that
    // really follow, so a test can make the two disagree. The defaults agree: 2 bytes per line × 3
    // rows = 6.
    uint32_t count = 6;
    size_t pixel_bytes = 6;
    int32_t width = 2;
    int32_t height = 3;
    int32_t depth = 8;
    int32_t bytes_per_line = 2;
    int32_t palette_size = 256;
    uint32_t addresses = 0;
};

// As 7 is odd, any 256 neighbouring bytes all differ, so a palette read one place too early or
// late does not compare equal.
uint8_t PaletteByte(size_t i) { return static_cast<uint8_t>(i * 7 + 3); }

// The order is count, pixels, palette, header: the sizes that explain the count come last. The
// header is fifteen 4-byte values, 60 bytes, three of them address slots.
RecordImage Record(const RecordSpec& spec) {
    RecordImage image;
    image.U32(spec.count);
    for (size_t i = 0; i < spec.pixel_bytes; ++i) image.U8(static_cast<uint8_t>(10 + i));
    for (size_t i = 0; i < 1024; ++i) image.U8(PaletteByte(i));
    image.I32(spec.width).I32(spec.height).I32(1).I32(2).I32(spec.depth).I32(0).I32(spec.bytes_per_line);
    image.U32(spec.addresses).U32(spec.addresses);
    image.U32(0xFF0000).U32(0xFF00).U32(0xFF).U32(0);
    image.I32(spec.palette_size).U32(spec.addresses);
    return image;
}

// Must hold the same values as Record with its defaults, since the tests compare one with the
// other. The three address slots have no place in this header, which has twelve fields.
TextureImage Sample() {
    TextureImage image;
    image.pixels = {10, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < image.palette.size(); ++i) image.palette[i] = PaletteByte(i);
    image.header = {2, 3, 1, 2, 8, 0, 2, 0xFF0000, 0xFF00, 0xFF, 0, 256};
    return image;
}

class TextureImageTest : public ::testing::Test {
protected:
    // Goes through a real file, overwritten at each call, and answers false both when the file
    // does not open and when the record is refused.
    bool ReadFile(const std::string& bytes, TextureImage& image) {
        root_.Write("drive_c/decal.rec", bytes);
        BinaryFile file;
        if (!file.Open(kPath, BinaryFile::kOpenRead)) return false;
        RecordReader in(file);
        return image.Read(in);
    }

    TempRoot root_;
};

TEST_F(TextureImageTest, AWriteGivesTheRecordWithItsSixtyByteHeaderAndReadsBack) {
    const TextureImage image = Sample();
    RecordWriter out;
    image.Write(out);
    const std::vector<uint8_t> expected = Record({}).Bytes();
    // Compared with bytes laid out by hand, because a round trip alone would also pass if Write
    // and Read shared the same mistake.
    EXPECT_EQ(out.Data(), expected);
    EXPECT_EQ(out.Data().size(), 4 + 6 + 1024 + TextureImage::kHeaderBytes);

    TextureImage read;
    ASSERT_TRUE(ReadFile(std::string(out.Data().begin(), out.Data().end()), read));
    EXPECT_EQ(read, image);

    // Addresses in the slots mean nothing: they are read over and written as 0.
    RecordSpec with_addresses;
    with_addresses.addresses = 0xDEADBEEF;
    TextureImage from_addresses;
    ASSERT_TRUE(ReadFile(Record(with_addresses).AsString(), from_addresses));
    EXPECT_EQ(from_addresses, image);
}

TEST_F(TextureImageTest, ARecordWhoseHeaderDoesNotDescribeItsPixelsIsRefused) {
    // Starts from a valid record and changes what one case needs, so that the refusal can be
    // traced to that change.
    const auto with = [](const std::function<void(RecordSpec&)>& change) {
        RecordSpec spec;
        change(spec);
        return Record(spec).AsString();
    };
    const struct {
        const char* what;
        std::string record;
    } refused[] = {
        {"count beyond the file", with([](RecordSpec& s) { s.count = 0x7FFFFFF0; })},
        {"count short of the rows", with([](RecordSpec& s) { s.count = s.pixel_bytes = 5; })},
        {"count past the rows", with([](RecordSpec& s) { s.count = s.pixel_bytes = 8; })},
        {"width 0", with([](RecordSpec& s) { s.width = 0; })},
        {"negative height", with([](RecordSpec& s) { s.height = -3; })},
        {"width past 4096", with([](RecordSpec& s) {
             // Line length and count follow the width, so the record agrees with itself and only
             // the limit of 4096 can refuse it; the next case does the same for the height.
             s.width = s.bytes_per_line = 4097;
             s.height = 1;
             s.count = s.pixel_bytes = 4097;
         })},
        {"height past 4096", with([](RecordSpec& s) {
             s.width = s.bytes_per_line = 1;
             s.height = 4097;
             s.count = s.pixel_bytes = 4097;
         })},
        {"depth 16", with([](RecordSpec& s) { s.depth = 16; })},
        {"bytes per line below the width", with([](RecordSpec& s) {
             // 1 byte × 3 rows matches the count of 3, which leaves a line shorter than the width
             // of 2 as the reason for refusal.
             s.bytes_per_line = 1;
             s.count = s.pixel_bytes = 3;
         })},
        {"rows whose product wraps 32 bits", with([](RecordSpec& s) {
             // 0x40000001 × 4 is 0x100000004, whose low 32 bits are 4, the very count given. A
             // product taken in 32 bits would let the record through.
             s.bytes_per_line = 0x40000001;
             s.height = 4;
             s.count = s.pixel_bytes = 4;
         })},
        {"palette of 257 entries", with([](RecordSpec& s) { s.palette_size = 257; })},
        {"negative palette size", with([](RecordSpec& s) { s.palette_size = -1; })},
    };

    // Filled beforehand so that a refused read which had already stored some fields would show in
    // the comparison.
    TextureImage image = Sample();
    const TextureImage before = image;
    for (const auto& c : refused) {
        EXPECT_FALSE(ReadFile(c.record, image)) << c.what;
        EXPECT_EQ(image, before) << c.what;
    }
    const std::string whole = Record({}).AsString();
    // Cuts the record at each length from an empty file to one byte short, so the end falls once
    // inside each field. The whole length is left out because that record is valid.
    for (size_t length = 0; length < whole.size(); ++length) {
        ASSERT_FALSE(ReadFile(whole.substr(0, length), image)) << "cut at " << length;
        ASSERT_EQ(image, before);
    }

    // Wider rows than the picture, and an empty palette, are fine.
    RecordSpec padded;
    // 3 bytes × 2 rows still makes the default count of 6, with one byte of padding after the two
    // pixels of a row.
    padded.bytes_per_line = 3;
    padded.height = 2;
    padded.palette_size = 0;
    EXPECT_TRUE(ReadFile(Record(padded).AsString(), image));
    EXPECT_EQ(image.header.bytes_per_line, 3);
}

}  // namespace
}  // namespace vardo
