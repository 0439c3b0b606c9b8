/*
 * Checks how the fixed-size header of a stream file is read and validated in both byte orders. A
 * builder writes a whole file, its leading bytes are laid over a header object, and the accessors
 * are compared with what the builder put in. Fields are then spoiled one at a time to show that
 * the throwing and the non-throwing check agree, and that sizes the reader ignores do not matter.
 */
#include "engine/runtime/streams/stream_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/core/exceptions.h"
#include "tests/support/stream_file_builder.h"

namespace vardo {
namespace {

StreamHeader HeaderOf(const StreamFileBuilder& builder) {
    const std::vector<uint8_t> bytes = builder.Build();
    StreamHeader header;
    // This copies kSize bytes whatever the builder made, so the built file must be at least that
    // long.
    std::memcpy(header.Bytes(), bytes.data(), StreamHeader::kSize);
    return header;
}

TEST(StreamHeaderTest, ReadsRateAndListSizeInEitherOrder) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        StreamFileBuilder builder(order);
        builder.Rate(153600).Chunk("ABCD", {1, 2, 3});
        const StreamHeader header = HeaderOf(builder);
        EXPECT_TRUE(header.IsValid());
        EXPECT_NO_THROW(header.Check());
        EXPECT_EQ(header.OrderCode(), OrderCode(order));
        EXPECT_EQ(header.Rate(), 153600u);
        EXPECT_EQ(header.ListSize(), builder.ListSize());
        EXPECT_EQ(header.DataEnd(), builder.DataEnd());
    }
}

TEST(StreamHeaderTest, EachCorruptionIsRefused) {
    struct Case {
        const char* what;
        std::function<void(StreamFileBuilder&)> spoil;
    };
    // Each entry spoils one field of an otherwise valid file. A list size of 0 or 3 cannot hold
    // the four-byte list type. With 0xFFFFFFF0 the data would end at 32 + 0xFFFFFFF0 =
    // 0x100000010, which no longer fits into 32 bits.
    const Case cases[] = {
        {"file id", [](StreamFileBuilder& b) { b.OverrideFileId("RIFZ"); }},
        {"form type", [](StreamFileBuilder& b) { b.OverrideFormType("YLMX"); }},
        {"rate chunk id", [](StreamFileBuilder& b) { b.OverrideRateChunkId("RATE"); }},
        {"list id", [](StreamFileBuilder& b) { b.OverrideListId("list"); }},
        {"list type", [](StreamFileBuilder& b) { b.OverrideListType("DATA"); }},
        {"list size below its own type", [](StreamFileBuilder& b) { b.OverrideListSize(3); }},
        {"list size of 0", [](StreamFileBuilder& b) { b.OverrideListSize(0); }},
        {"data end beyond 32 bits", [](StreamFileBuilder& b) { b.OverrideListSize(0xFFFFFFF0u); }},
    };
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        for (const Case& c : cases) {
            StreamFileBuilder builder(order);
            builder.Chunk("ABCD", {1});
            c.spoil(builder);
            const StreamHeader header = HeaderOf(builder);
            EXPECT_FALSE(header.IsValid()) << c.what;
            EXPECT_THROW(header.Check(), EX_StreamHeaderInvalidHeader) << c.what;
        }
    }
    // The sizes the reader does not use may hold anything.
    StreamFileBuilder builder(ByteOrder::LittleEndian);
    builder.OverrideRiffSize(0).OverrideRateChunkSize(99).OverrideListSize(4);
    EXPECT_TRUE(HeaderOf(builder).IsValid());
    // The list size counts from offset 32, so a size of 4 ends the data at 36.
    EXPECT_EQ(HeaderOf(builder).DataEnd(), 36u);
}

}  // namespace
}  // namespace vardo
