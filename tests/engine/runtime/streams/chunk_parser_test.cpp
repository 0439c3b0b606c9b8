#include "engine/runtime/streams/chunk_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/streams/stream_header.h"
#include "tests/support/recording_chunk_handler.h"
#include "tests/support/stream_file_builder.h"

namespace vardo {
namespace {

using test_support::ChunkCall;
using test_support::RecordingChunkHandler;
using Bytes = std::vector<uint8_t>;
using Kind = ChunkCall::Kind;

// A source over a whole stream file in memory, positioned after its header,
// as a feed is once it has read the header.
class MemorySource final : public ChunkSource {
public:
    MemorySource(Bytes bytes, uint16_t order_code) : bytes_(std::move(bytes)), order_code_(order_code) {
        StreamHeader header;
        std::memcpy(header.Bytes(), bytes_.data(), StreamHeader::kSize);
        data_end_ = header.DataEnd();
        position_ = StreamHeader::kSize;
    }

    int ReadChunkBytes(uint8_t* buffer, uint32_t offset, uint32_t count) override {
        if (refuse_reads) return 1;
        EXPECT_LE(position_ + count, bytes_.size()) << "read past the file";
        if (position_ + count > bytes_.size()) return 1;
        if (buffer != nullptr) std::memcpy(buffer + offset, bytes_.data() + position_, count);
        position_ += count;
        return 0;
    }
    int SkipChunkBytes(uint32_t count) override {
        if (refuse_reads) return 1;
        EXPECT_LE(position_ + count, bytes_.size()) << "skip past the file";
        position_ += count;
        return 0;
    }
    uint32_t StreamPosition() override { return position_; }
    uint16_t StreamOrderCode() override { return order_code_; }
    uint32_t StreamDataEnd() override { return data_end_; }

    bool refuse_reads = false;

private:
    Bytes bytes_;
    uint16_t order_code_;
    uint32_t data_end_ = 0;
    uint32_t position_ = 0;
};

Bytes Pattern(size_t size, uint8_t seed) {
    Bytes body(size);
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<uint8_t>(seed + i * 7);
    return body;
}

// Feeds the source's data in steps of the given sizes, the way a feed hands
// out its blocks: each step is offered again, less what was consumed, until
// it is used up; the last size repeats until the data ends.
void FeedInSteps(ChunkParser& parser, MemorySource& source, const std::vector<uint32_t>& steps) {
    size_t next = 0;
    while (source.StreamPosition() < source.StreamDataEnd()) {
        uint32_t left = steps[std::min(next++, steps.size() - 1)];
        while (left > 0 && source.StreamPosition() < source.StreamDataEnd()) {
            const uint32_t before = source.StreamPosition();
            parser.DataAvailable(left);
            const uint32_t consumed = source.StreamPosition() - before;
            ASSERT_GT(consumed, 0u) << "the parser made no progress";
            ASSERT_LE(consumed, left) << "the parser read more than it was offered";
            left -= consumed;
        }
    }
}

ByteOrder OrderOf(uint16_t code) { return code == 0x4949 ? ByteOrder::LittleEndian : ByteOrder::BigEndian; }

class ChunkParserTest : public ::testing::TestWithParam<uint16_t> {
protected:
    uint16_t Order() const { return GetParam(); }

    // Odd, even and empty bodies, and a chunk nobody handles.
    StreamFileBuilder MixedStream() const {
        StreamFileBuilder stream(OrderOf(Order()));
        stream.Chunk("odd5", Pattern(5, 1))
            .Chunk("evn4", Pattern(4, 2))
            .Chunk("odd5", Bytes{})
            .Chunk("????", Pattern(9, 3))
            .Chunk("evn4", Pattern(300, 4))
            .Chunk("odd5", Pattern(1, 5))
            .Chunk("????", Bytes{})
            .Chunk("evn4", Pattern(2, 6));
        return stream;
    }

    // Runs a stream through a fresh parser and answers the calls.
    std::vector<ChunkCall> Parse(const StreamFileBuilder& stream, const std::vector<uint32_t>& steps) {
        std::vector<ChunkCall> log;
        RecordingChunkHandler odd("odd5", log), even("evn4", log);
        ChunkHandlerList handlers;
        handlers.Register(&odd);
        handlers.Register(&even);
        MemorySource source(stream.Build(), Order());
        ChunkParser parser(source, handlers);
        parser.Reset();
        FeedInSteps(parser, source, steps);
        return log;
    }
};

INSTANTIATE_TEST_SUITE_P(BothOrders, ChunkParserTest, ::testing::Values(uint16_t{0x4949}, uint16_t{0x4D4D}),
                         [](const auto& info) { return info.param == 0x4949 ? "Riff" : "Rifx"; });

TEST_P(ChunkParserTest, OneLargeStepGivesEachChunkItsCallsAndPositions) {
    const StreamFileBuilder stream = MixedStream();
    const std::vector<ChunkPlacement> at = stream.Placements();
    const std::vector<ChunkCall> log = Parse(stream, {1u << 20});

    auto complete = [&](const char* id, size_t chunk, const Bytes& body) {
        return ChunkCall{Kind::kComplete, id, static_cast<uint32_t>(body.size()), body,
                         ChunkInfo{Order(), static_cast<uint32_t>(at[chunk].start), static_cast<uint32_t>(at[chunk].end)}};
    };
    auto call = [](Kind kind, const char* id, uint32_t size) { return ChunkCall{kind, id, size, {}, {}}; };
    // The empty chunks and the unknown ones reach nobody.
    const std::vector<ChunkCall> expected = {
        call(Kind::kBegin, "odd5", 5),   complete("odd5", 0, Pattern(5, 1)),   call(Kind::kEnd, "odd5", 5),
        call(Kind::kBegin, "evn4", 4),   complete("evn4", 1, Pattern(4, 2)),   call(Kind::kEnd, "evn4", 4),
        call(Kind::kBegin, "evn4", 300), complete("evn4", 4, Pattern(300, 4)), call(Kind::kEnd, "evn4", 300),
        call(Kind::kBegin, "odd5", 1),   complete("odd5", 5, Pattern(1, 5)),   call(Kind::kEnd, "odd5", 1),
        call(Kind::kBegin, "evn4", 2),   complete("evn4", 7, Pattern(2, 6)),   call(Kind::kEnd, "evn4", 2),
    };
    EXPECT_EQ(log, expected);
    // A body of 5 is followed by its pad byte: the next chunk starts 14 bytes on.
    EXPECT_EQ(at[1].start, at[0].start + 14);
}

TEST_P(ChunkParserTest, AnySplitIntoStepsGivesTheSameCalls) {
    const StreamFileBuilder stream = MixedStream();
    const std::vector<ChunkCall> whole = Parse(stream, {1u << 20});
    ASSERT_FALSE(whole.empty());
    // Every fixed step size up to past the longest chunk, so every header,
    // body and pad byte is cut at every boundary.
    for (uint32_t step = 1; step <= 320; ++step) {
        EXPECT_EQ(Parse(stream, {step}), whole) << "steps of " << step;
    }
    // Uneven steps.
    EXPECT_EQ(Parse(stream, {3, 1, 7, 2, 13, 1, 1, 64, 5}), whole);
    EXPECT_EQ(Parse(stream, {9, 2, 1, 30, 11}), whole);
}

TEST(ChunkParserSizeTest, SizeBytesFollowTheStreamOrder) {
    // The same four size bytes, 00 00 01 00: 256 in a big-endian stream, 65536 in a little-endian one.
    for (const auto& [order, expected] : {std::pair{ByteOrder::BigEndian, 256u}, {ByteOrder::LittleEndian, 65536u}}) {
        StreamFileBuilder stream(order);
        Bytes raw = {'s', 'i', 'z', 'e', 0x00, 0x00, 0x01, 0x00};
        const Bytes body(expected, 0x11);
        raw.insert(raw.end(), body.begin(), body.end());
        stream.RawData(raw);

        std::vector<ChunkCall> log;
        RecordingChunkHandler handler("size", log);
        ChunkHandlerList handlers;
        handlers.Register(&handler);
        MemorySource source(stream.Build(), OrderCode(order));
        ChunkParser parser(source, handlers);
        parser.Reset();
        FeedInSteps(parser, source, {1u << 20});
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0].size, expected);
        EXPECT_EQ(log[1].body, body);
    }
}

// A small fixture for the handler-behaviour cases: a stream of chunks "AAAA"
// (20 bytes), "BBBB" (7 bytes), "AAAA" (3 bytes).
class ChunkParserHandlerTest : public ::testing::Test {
protected:
    ChunkParserHandlerTest()
        : source(StreamFileBuilder(ByteOrder::LittleEndian)
                     .Chunk("AAAA", Pattern(20, 1))
                     .Chunk("BBBB", Pattern(7, 2))
                     .Chunk("AAAA", Pattern(3, 3))
                     .Build(),
                 0x4949),
          parser(source, handlers) {
        parser.Reset();
    }

    std::vector<ChunkCall> log;
    RecordingChunkHandler a{"AAAA", log}, b{"BBBB", log};
    ChunkHandlerList handlers;
    MemorySource source;
    ChunkParser parser;
};

TEST_F(ChunkParserHandlerTest, DecliningHandlerGetsNothingMoreForThatChunk) {
    handlers.Register(&a);
    handlers.Register(&b);
    a.on_begin = [&](uint32_t size) { a.decline = size == 20; };
    FeedInSteps(parser, source, {6});
    EXPECT_EQ(CompleteBodies(log), (std::vector<Bytes>{Pattern(7, 2), Pattern(3, 3)}));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], (ChunkCall{Kind::kBegin, "AAAA", 20, {}, {}}));
    EXPECT_EQ(log[1].id, "BBBB");  // the declined chunk had no further calls
}

TEST_F(ChunkParserHandlerTest, HandlerThatUnregistersMidChunkHearsNoMoreOfIt) {
    RecordingChunkHandler second_a("AAAA", log);
    handlers.Register(&a);
    handlers.Register(&b);
    handlers.Register(&second_a);
    parser.DataAvailable(8 + 5);  // the header and part of the body
    handlers.Unregister(&a);
    FeedInSteps(parser, source, {6});
    // The rest of the first chunk is skipped; the next "AAAA" goes to the
    // handler registered later for that id.
    const std::vector<ChunkCall> expected_start = {{Kind::kBegin, "AAAA", 20, {}, {}}, {Kind::kBegin, "BBBB", 7, {}, {}}};
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::vector<ChunkCall>(log.begin(), log.begin() + 2), expected_start);
    EXPECT_EQ(CompleteBodies(log), (std::vector<Bytes>{Pattern(7, 2), Pattern(3, 3)}));
    EXPECT_EQ(log.back(), (ChunkCall{Kind::kEnd, "AAAA", 3, {}, {}}));
}

TEST_F(ChunkParserHandlerTest, ResetMidBodyEndsTheChunkWithoutCompletingIt) {
    handlers.Register(&a);
    parser.DataAvailable(8 + 10);  // the header and half the body
    parser.Reset();
    EXPECT_EQ(log, (std::vector<ChunkCall>{{Kind::kBegin, "AAAA", 20, {}, {}}, {Kind::kEnd, "AAAA", 20, {}, {}}}));
    EXPECT_EQ(parser.State(), ChunkParser::kReset);
}

TEST_F(ChunkParserHandlerTest, ReadThatCannotBeDoneNowIsTriedAgainLater) {
    handlers.Register(&a);
    parser.DataAvailable(8);
    source.refuse_reads = true;
    parser.DataAvailable(20);  // nothing can be read: the step ends, nothing changes
    EXPECT_EQ(parser.State(), ChunkParser::kBody);
    source.refuse_reads = false;
    parser.DataAvailable(20);
    EXPECT_EQ(CompleteBodies(log), (std::vector<Bytes>{Pattern(20, 1)}));
}

TEST(ChunkParserStateTest, DataBeforeAnyResetCannotHappenAndASecondResetIsIgnored) {
    MemorySource source(StreamFileBuilder(ByteOrder::LittleEndian).Chunk("AAAA", {1, 2}).Build(), 0x4949);
    ChunkHandlerList handlers;
    ChunkParser parser(source, handlers);
    EXPECT_EQ(parser.State(), ChunkParser::kIdle);
    EXPECT_THROW(parser.DataAvailable(4), EX_ChunkParserStateCantHappen);
    parser.Reset();
    parser.Reset();
    EXPECT_EQ(parser.State(), ChunkParser::kReset);
    parser.DataAvailable(4);
    EXPECT_EQ(parser.State(), ChunkParser::kHeader);
}

TEST(ChunkParserBoundsTest, BodyRunningPastTheDataEndReachesNoHandler) {
    // The second chunk declares 1 MB but the data ends 6 bytes after its header.
    std::vector<ChunkCall> log;
    RecordingChunkHandler big("BIG!", log), ok("OKOK", log);
    ChunkHandlerList handlers;
    handlers.Register(&big);
    handlers.Register(&ok);
    const Bytes rest = Pattern(6, 9);
    MemorySource source(StreamFileBuilder(ByteOrder::BigEndian)
                            .Chunk("OKOK", {1, 2})
                            .ChunkDeclaringSize("BIG!", 1u << 20, rest)
                            .Build(),
                        0x4D4D);
    ChunkParser parser(source, handlers);
    parser.Reset();
    FeedInSteps(parser, source, {4});
    EXPECT_EQ(source.StreamPosition(), source.StreamDataEnd());
    EXPECT_EQ(CompleteBodies(log), (std::vector<Bytes>{{1, 2}}));
    EXPECT_EQ(log.size(), 3u);  // no call of any kind for the oversized chunk
}

}  // namespace
}  // namespace vardo
