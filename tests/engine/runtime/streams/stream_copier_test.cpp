/*
 * Moves a clock by hand to check how a StreamCopier paces its blocks and what its client is told.
 * A test writes a stream file, enters it in the registry's tables and opens it, which hands the
 * client the header and the data length. Start then lets blocks out on clock passes, at the pace
 * of the rate source, until the client hears that the copy is done. The client keeps its calls in
 * one ordered list, so order and number are checked together. The last test covers the audio pump:
 * reachable while it exists, not nested, usable again after an exception.
 */
#include "engine/runtime/streams/stream_copier.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/streams/stream_registry.h"
#include "platform/clock.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/manual_clock_engine.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kBlock = StreamCopier::kBlockSize;

// The i >> 8 term makes each run of 256 bytes differ from the one before. With i * 13 alone the
// pattern would repeat every 256 bytes, and a block copied from a position off by 256 would still
// compare equal.
Bytes Pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    return bytes;
}

// Keeps what the copier hands over, and when it did.
class RecordingClient final : public StreamCopierClient {
public:
    void CopyBegin(const uint8_t* header, uint32_t header_size, uint32_t data_length) override {
        this->header.assign(header, header + header_size);
        this->data_length = data_length;
        calls.push_back("begin");
    }
    void CopyDone() override { calls.push_back("done"); }
    void CopyFailed() override { calls.push_back("failed"); }
    // The bytes and the call are recorded before the result is chosen, so a write that is made to
    // fail still shows up in data and calls.
    int WriteBlock(const uint8_t* bytes, uint32_t count) override {
        data.insert(data.end(), bytes, bytes + count);
        calls.push_back("write " + std::to_string(count));
        return fail_writes ? 1 : 0;
    }

    Bytes header;
    // Starts at a value no test expects, so the 0 expected for a stream without chunks can only
    // have come from CopyBegin.
    uint32_t data_length = 0xFFFFFFFF;
    Bytes data;
    std::vector<std::string> calls;
    bool fail_writes = false;
};

struct FixedRate final : CopyRateSource {
    uint32_t PlayFeedRate() const override { return rate; }
    uint32_t rate = 0;
};

class StreamCopierTest : public ::testing::Test, protected test_support::ManualClockEngine {
protected:
    StreamCopierTest() : ManualClockEngine(1'000'000) { copier.SetClient(&client); }

    // Uses fixed ids and one file name, so it is meant to be called once per test; a further
    // stream needs its own ids, as 6 and 2 in the pause test.
    uint16_t AddStream(const StreamFileBuilder& stream) {
        stream.WriteTo(root.Path() / "source.stm");
        registry.Files().AddFile(1, "source.stm", true);
        registry.Directory().AddStream(5, 1, 0);
        return 5;
    }

    RecordingClient client;
    StreamCopier copier{registry.Directory()};
};

TEST_F(StreamCopierTest, TwiceABlockOfDataIsCopiedInTwoBlocksAtTheCopyRate) {
    StreamFileBuilder stream(ByteOrder::BigEndian);
    stream.RawData(Pattern(2 * kBlock));
    const Bytes all = stream.Build();
    FixedRate rate;
    rate.rate = 2 * kBlock;  // a block every half second
    copier.SetRateSource(&rate);

    // Opening alone calls CopyBegin. The first 36 bytes of the file go out as the header, and the
    // data written later starts at byte 36, so header and data together give the whole file.
    copier.Open(AddStream(stream));
    EXPECT_EQ(client.calls, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(client.header, Bytes(all.begin(), all.begin() + 36));
    EXPECT_EQ(client.data_length, 2 * kBlock);
    EXPECT_EQ(copier.OrderCode(), 0x4D4D);
    EXPECT_EQ(copier.EndPosition(), 36 + 2 * kBlock);

    copier.Start();
    EXPECT_TRUE(client.data.empty()) << "the first block waits for the clock";
    Pass();
    EXPECT_EQ(client.data.size(), kBlock);
    // The interval is 32767 / 65534 = 0.5 s. At 0.4 s the second block is not yet due; the further
    // 0.1 s makes it due, and the end is reported in that same pass.
    Pass(0.4);
    EXPECT_EQ(client.data.size(), kBlock);
    Pass(0.1);
    EXPECT_EQ(client.calls, (std::vector<std::string>{"begin", "write 32767", "write 32767", "done"}));
    EXPECT_EQ(client.data, Bytes(all.begin() + 36, all.end()));
    EXPECT_FALSE(copier.IsTimerArmed());
}

TEST_F(StreamCopierTest, AStreamWithoutChunksHasNoDataToCopy) {
    copier.Open(AddStream(StreamFileBuilder(ByteOrder::LittleEndian)));
    EXPECT_EQ(client.data_length, 0u);
    EXPECT_EQ(copier.DataBytesToCopy(), 0u);
}

TEST_F(StreamCopierTest, AFailedWriteEndsTheCopyAfterThatBlock) {
    StreamFileBuilder stream(ByteOrder::LittleEndian);
    stream.RawData(Pattern(5 * kBlock));
    copier.Open(AddStream(stream));
    client.fail_writes = true;
    copier.Start();
    for (int i = 0; i < 5; ++i) Pass(1.0);
    // A refused block ends the copy through CopyDone, not CopyFailed, and the other four blocks
    // are never offered. The client has to remember by itself that its write failed.
    EXPECT_EQ(client.calls, (std::vector<std::string>{"begin", "write 32767", "done"}));
    EXPECT_FALSE(copier.IsTimerArmed());
}

TEST_F(StreamCopierTest, PauseHoldsTheBlocksAndABadHeaderIsRefused) {
    StreamFileBuilder stream(ByteOrder::LittleEndian);
    stream.RawData(Pattern(3 * kBlock));
    copier.Open(AddStream(stream));
    copier.Start();
    Pass();
    copier.Pause();
    for (int i = 0; i < 5; ++i) Pass(1.0);
    EXPECT_EQ(client.data.size(), kBlock);
    // Starting again makes a block due at once: the pass after it moves no time, yet delivers the
    // second block. The five seconds spent paused are not made up with extra blocks.
    copier.Start();
    Pass();
    EXPECT_EQ(client.data.size(), 2 * kBlock);

    StreamCopier second(registry.Directory());
    registry.Directory().AddStream(6, 2, 0);
    registry.Files().AddFile(2, "bad.stm", true);
    // The file can be written after its table entries are added, as it is only needed once Open is
    // called. Stream 99 has no entry at all, which gives a different exception from a bad header.
    StreamFileBuilder(ByteOrder::LittleEndian).OverrideListType("dat!").WriteTo(root.Path() / "bad.stm");
    EXPECT_THROW(second.Open(6), EX_StreamHeaderInvalidHeader);
    EXPECT_THROW(second.Open(99), EX_CdRomStreamFailure);
}

TEST_F(StreamCopierTest, TheIntervalFollowsThePlayRate) {
    EXPECT_DOUBLE_EQ(copier.Interval().seconds, 32767.0 / 256000.0) << "the context manager's first rate";
    FixedRate rate;
    // From here the interval is worked out from this source at each call, so changing rate takes
    // effect without setting the source again.
    copier.SetRateSource(&rate);
    rate.rate = 65534;
    EXPECT_DOUBLE_EQ(copier.Interval().seconds, 0.5);
    rate.rate = 0;
    EXPECT_EQ(copier.Interval().seconds, 0.0) << "no pace: a block on every clock pass";
}

class RecordingPump final : public AudioPump {
public:
    void Pump(uint32_t milliseconds) override {
        asked.push_back(milliseconds);
        // Asks for 300 ms from inside a running pump. If the call were let through, 300 would
        // appear in asked after the 1200 that PumpAudio uses when given no argument.
        if (nested) PumpAudio(300);
        if (fail) throw std::runtime_error("device lost");
    }
    std::vector<uint32_t> asked;
    bool nested = false;
    bool fail = false;
};

TEST(AudioPumpTest, APumpNeverRunsInsideAnotherAndOnlyWhileOneExists) {
    PumpAudio();  // none: nothing happens
    EXPECT_EQ(AudioPump::Instance(), nullptr);
    {
        RecordingPump pump;
        EXPECT_EQ(AudioPump::Instance(), &pump);
        pump.nested = true;
        PumpAudio();
        EXPECT_EQ(pump.asked, (std::vector<uint32_t>{1200})) << "the nested call did nothing";
        EXPECT_FALSE(pump.IsBusy());

        pump.nested = false;
        pump.fail = true;
        EXPECT_THROW(PumpAudio(), std::runtime_error);
        EXPECT_FALSE(pump.IsBusy()) << "a failed pump does not block the later ones";
        pump.fail = false;
        PumpAudio(50);
        EXPECT_EQ(pump.asked.back(), 50u);
    }
    EXPECT_EQ(AudioPump::Instance(), nullptr);
}

}  // namespace
}  // namespace vardo
