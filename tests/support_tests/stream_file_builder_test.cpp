/*
 * Builds stream files in memory and checks them against bytes laid out by hand. A stream has a
 * 36-byte header with the rate and the list, then chunks made of a four-letter id, a four-byte
 * size and a body padded to an even length. The builder works out the sizes and chunk positions
 * from what was added. Overrides and raw pieces then replace or bypass those values to make
 * malformed files. The last test joins two streams with filler between them and checks the offsets
 * handed back.
 */
#include "tests/support/stream_file_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/chunk_sequence.h"
#include "tests/support/multi_stream_file_builder.h"

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;

// Joins the parts in the order given and adds nothing between them, so pad bytes must be written
// out in the expected lists.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, which then fails the comparison with a built file.
Bytes ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One chunk of three bytes at rate 153600 (0x00025800): the whole file, byte for byte.
TEST(StreamFileBuilderTest, RiffHeaderAndChunkByteForByte) {
    const Bytes expected = Concat({
        Text("RIFF"), {0x28, 0x00, 0x00, 0x00},  // 40: the 48 bytes after the first 8
        Text("YLMS"),
        Text("rate"), {0x04, 0x00, 0x00, 0x00}, {0x00, 0x58, 0x02, 0x00},
        Text("LIST"), {0x10, 0x00, 0x00, 0x00},  // 16: "data" and the 12-byte chunk
        Text("data"),
        Text("ABCD"), {0x03, 0x00, 0x00, 0x00}, {0x01, 0x02, 0x03}, {0x00},  // pad byte
    });
    // The header takes 36 bytes and the chunk 4 + 4 + 3 + 1 = 12, so the file is 48 bytes long.
    // The chunk's own size field says 3, without the pad, while the list size counts it.
    EXPECT_EQ(StreamFileBuilder(ByteOrder::LittleEndian).Rate(153600).Chunk("ABCD", {1, 2, 3}).Build(), expected);
}

TEST(StreamFileBuilderTest, RifxHeaderAndChunkByteForByte) {
    // Only the four-byte numbers turn round in the big-endian form: 153600 becomes 00 02 58 00.
    // Apart from RIFX in place of RIFF, the ids keep their letters and order.
    const Bytes expected = Concat({
        Text("RIFX"), {0x00, 0x00, 0x00, 0x28},
        Text("YLMS"),
        Text("rate"), {0x00, 0x00, 0x00, 0x04}, {0x00, 0x02, 0x58, 0x00},
        Text("LIST"), {0x00, 0x00, 0x00, 0x10},
        Text("data"),
        Text("ABCD"), {0x00, 0x00, 0x00, 0x03}, {0x01, 0x02, 0x03}, {0x00},
    });
    EXPECT_EQ(StreamFileBuilder(ByteOrder::BigEndian).Rate(153600).Chunk("ABCD", {1, 2, 3}).Build(), expected);
}

TEST(StreamFileBuilderTest, EmptyStreamIsItsHeader) {
    const StreamFileBuilder builder(ByteOrder::LittleEndian);
    const Bytes bytes = builder.Build();
    ASSERT_EQ(bytes.size(), stream_header::kSize);
    // Without chunks the first size is 36 - 8 = 28, and the list holds only its four-letter type,
    // hence the 4 checked further down.
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{28, 0, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 24), (Bytes{0, 0, 0, 0}));  // rate 0: as fast as possible
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.begin() + 32), (Bytes{4, 0, 0, 0}));
    EXPECT_EQ(builder.ListSize(), 4u);
    EXPECT_EQ(builder.DataEnd(), 36u);
}

TEST(StreamFileBuilderTest, OddBodiesArePaddedAndPlacementsFollow) {
    const StreamFileBuilder builder = StreamFileBuilder(ByteOrder::LittleEndian)
                                          .Chunk("odd5", {1, 2, 3, 4, 5})
                                          .Chunk("zero", std::span<const uint8_t>())
                                          .Chunk("even", {6, 7})
                                          .Chunk("odd1", {8});
    const Bytes bytes = builder.Build();
    const Bytes expected_data = Concat({
        Text("odd5"), {5, 0, 0, 0}, {1, 2, 3, 4, 5, 0},
        Text("zero"), {0, 0, 0, 0},
        Text("even"), {2, 0, 0, 0}, {6, 7},
        Text("odd1"), {1, 0, 0, 0}, {8, 0},
    });
    EXPECT_EQ(Bytes(bytes.begin() + 36, bytes.end()), expected_data);

    // A body of 5 and its pad: the next chunk starts 14 bytes after the first.
    const std::vector<ChunkPlacement> expected = {
        {"odd5", 36, 5, 50},
        {"zero", 50, 0, 58},
        {"even", 58, 2, 68},
        {"odd1", 68, 1, 78},
    };
    // A placement holds the id, the start of the chunk header, the declared size and the end. The
    // end includes the pad byte, so it is also the start of the next chunk: 36 + 8 + 5 + 1 = 50.
    // The empty chunk still takes its 8 header bytes, from 50 to 58.
    EXPECT_EQ(builder.Placements(), expected);
    EXPECT_EQ(builder.DataEnd(), 78u);
    EXPECT_EQ(bytes.size(), 78u);
    EXPECT_EQ(builder.ListSize(), 46u);  // the last pad byte lies inside the list
}

TEST(StreamFileBuilderTest, SizeBytesFollowTheFileOrder) {
    // 256 is 0x00000100, whose single non-zero byte sits at a different place in each order.
    // Offset 40 is the size field of the first chunk, just after its id at 36.
    const Bytes body(256, 0xEE);
    const Bytes rifx = StreamFileBuilder(ByteOrder::BigEndian).Chunk("big ", body).Build();
    const Bytes riff = StreamFileBuilder(ByteOrder::LittleEndian).Chunk("big ", body).Build();
    EXPECT_EQ(Bytes(rifx.begin() + 40, rifx.begin() + 44), (Bytes{0x00, 0x00, 0x01, 0x00}));
    EXPECT_EQ(Bytes(riff.begin() + 40, riff.begin() + 44), (Bytes{0x00, 0x01, 0x00, 0x00}));
}

TEST(StreamFileBuilderTest, FieldBodiesAndNestedLists) {
    const FieldWriter fields = FieldWriter(ByteOrder::BigEndian).Int16(-2);  // 4 bytes
    // The inner chunk takes 8 + 1 + 1 = 10 bytes, and the list type adds 4, which gives the nested
    // size of 14.
    const ChunkSequence inner = ChunkSequence(ByteOrder::BigEndian).Chunk("in 1", {9});
    const Bytes bytes = StreamFileBuilder(ByteOrder::BigEndian).Chunk("flds", fields).List("sub ", inner).Build();
    const Bytes expected_data = Concat({
        Text("flds"), {0, 0, 0, 4}, {0x00, 0x03, 0xFF, 0xFE},
        Text("LIST"), {0, 0, 0, 14}, Text("sub "), Text("in 1"), {0, 0, 0, 1}, {9, 0},
    });
    EXPECT_EQ(Bytes(bytes.begin() + 36, bytes.end()), expected_data);
    // The inner sequence is big-endian, so its size fields would be misread inside a little-endian
    // one. Mixing the orders is refused when the list is added.
    EXPECT_THROW(ChunkSequence(ByteOrder::LittleEndian).List("sub ", inner), std::invalid_argument);
    EXPECT_THROW(ChunkSequence(ByteOrder::LittleEndian).Chunk("abc", {}), std::invalid_argument);
}

// One header field to replace: the call that overrides it, its offset in the file and the four
// bytes expected there.
struct OverrideCase {
    std::string name;
    std::function<void(StreamFileBuilder&)> apply;
    size_t offset;
    Bytes replacement;
};

// Each override changes its own four bytes and nothing else.
TEST(StreamFileBuilderTest, HeaderOverridesReplaceOnlyTheirField) {
    const OverrideCase cases[] = {
        {"file id", [](StreamFileBuilder& b) { b.OverrideFileId("RIFQ"); }, 0, Text("RIFQ")},
        {"riff size", [](StreamFileBuilder& b) { b.OverrideRiffSize(0x01020304); }, 4, {0x01, 0x02, 0x03, 0x04}},
        {"form type", [](StreamFileBuilder& b) { b.OverrideFormType("YLMZ"); }, 8, Text("YLMZ")},
        {"rate id", [](StreamFileBuilder& b) { b.OverrideRateChunkId("Rate"); }, 12, Text("Rate")},
        {"rate size", [](StreamFileBuilder& b) { b.OverrideRateChunkSize(8); }, 16, {0, 0, 0, 8}},
        {"list id", [](StreamFileBuilder& b) { b.OverrideListId("LISX"); }, 24, Text("LISX")},
        {"list size", [](StreamFileBuilder& b) { b.OverrideListSize(3); }, 28, {0, 0, 0, 3}},
        {"list type", [](StreamFileBuilder& b) { b.OverrideListType("dat "); }, 32, Text("dat ")},
    };
    // Makes a new builder per case, since an override stays in the builder it was applied to. The
    // rate and chunk are the same as in the plain file, so any other difference comes from the
    // override.
    const auto make = [] { return StreamFileBuilder(ByteOrder::BigEndian).Rate(7).Chunk("ABCD", {1, 2}); };
    const Bytes plain = make().Build();
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(c.name);
        StreamFileBuilder builder = make();
        c.apply(builder);
        Bytes expected = plain;
        // The replacement is copied over the plain bytes, so the comparison also proves that the
        // length is unchanged. A list size of 3, for example, changes the field and moves no data.
        std::copy(c.replacement.begin(), c.replacement.end(), expected.begin() + static_cast<long>(c.offset));
        EXPECT_EQ(builder.Build(), expected);
    }
    StreamFileBuilder builder(ByteOrder::LittleEndian);
    EXPECT_THROW(builder.OverrideFormType("YLM"), std::invalid_argument);
}

TEST(StreamFileBuilderTest, MalformedPiecesStandAsWritten) {
    const Bytes trailing = {0xAA, 0xBB};
    const Bytes cut_header = {'n', 'e', 'x'};
    const StreamFileBuilder builder = StreamFileBuilder(ByteOrder::LittleEndian)
                                          .ChunkDeclaringSize("huge", 0xFFFFFFFF, Bytes{1, 2, 3})
                                          .RawData(cut_header)
                                          .TrailingBytes(trailing);
    const Bytes bytes = builder.Build();
    const Bytes expected_rest = Concat({Text("huge"), {0xFF, 0xFF, 0xFF, 0xFF}, {1, 2, 3}, cut_header, trailing});
    // The body of three bytes gets no pad here: the raw bytes follow it at once, unlike after an
    // ordinary chunk of odd size.
    EXPECT_EQ(Bytes(bytes.begin() + 36, bytes.end()), expected_rest);
    // The list ends before the trailing bytes.
    EXPECT_EQ(builder.ListSize(), 4u + 8 + 3 + 3);
    EXPECT_EQ(builder.DataEnd(), 36u + 8 + 3 + 3);
    // Only the chunk with a header has a placement. Raw data and trailing bytes have none.
    ASSERT_EQ(builder.Placements().size(), 1u);
    // The end follows the declared size, not the three bytes present. That size is odd, so a pad
    // is counted: 36 + 8 + 4294967295 + 1 = 4294967340. This is more than 32 bits hold, which is
    // why the sum uses a 64-bit literal.
    EXPECT_EQ(builder.Placements()[0].end, 36u + 8 + 0xFFFFFFFFull + 1);  // as the header claims
}

TEST(StreamFileBuilderTest, WriteToWritesTheBuiltBytes) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "stream_file_builder_test.stm";
    const StreamFileBuilder builder = StreamFileBuilder(ByteOrder::BigEndian).Rate(1).Chunk("ABCD", {1, 2, 3});
    builder.WriteTo(path);
    // Built again for the comparison, so this also relies on Build giving the same bytes after
    // WriteTo.
    EXPECT_EQ(ReadWholeFile(path), builder.Build());
    std::filesystem::remove(path);
}

TEST(MultiStreamFileBuilderTest, TwoStreamsInOneFileWithTheirOffsets) {
    const StreamFileBuilder first = StreamFileBuilder(ByteOrder::LittleEndian).Chunk("one ", {1, 2, 3});
    const StreamFileBuilder second = StreamFileBuilder(ByteOrder::BigEndian).Rate(153600).Chunk("two ", {4, 5});
    MultiStreamFileBuilder file;
    file.Filler(6, 0xCC);
    // The offset is where the file ends when the stream is added, so filler has to be put in
    // before the stream it should push back.
    const uint32_t first_offset = file.AddStream(first);
    file.Filler(10);
    const uint32_t second_offset = file.AddStream(second);

    EXPECT_EQ(first_offset, 6u);
    // The first stream is 36 + 12 = 48 bytes long, so the second starts at 64. The two have
    // different byte orders, and each keeps its own.
    EXPECT_EQ(second_offset, 6u + 48 + 10);
    EXPECT_EQ(file.StreamOffsets(), (std::vector<uint32_t>{first_offset, second_offset}));

    const Bytes expected = Concat({Bytes(6, 0xCC), first.Build(), Bytes(10, 0), second.Build()});
    EXPECT_EQ(file.Build(), expected);

    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "multi_stream_file_test.stm";
    file.WriteTo(path);
    EXPECT_EQ(ReadWholeFile(path), expected);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace vardo
