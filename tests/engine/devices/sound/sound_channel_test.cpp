#include "engine/devices/sound/sound_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/devices/sound/wave_fixture.h"

namespace vardo {
namespace {

using test_support::Constant16;
using test_support::RecordingChannelListener;
using test_support::Sample16;
using test_support::Voice;
using test_support::WaveFixture;
using S = SoundChannel::State;
using E = SoundChannel::Event;

TEST(SoundChannelTest, StateTable) {
    struct Case {
        S from;
        E event;
        bool all_received;
        S to;
    };
    const Case cases[] = {
        {S::kIdle, E::kBufferQueued, true, S::kPrimed},
        {S::kIdle, E::kBufferQueued, false, S::kBuffering},
        {S::kBuffering, E::kBufferQueued, false, S::kPrimed},
        {S::kPlaying, E::kBufferQueued, false, S::kPlaying},
        {S::kPrimed, E::kBufferQueued, false, S::kError},
        {S::kIdle, E::kPlayStarted, false, S::kIdle},
        {S::kPrimed, E::kPlayStarted, false, S::kPlaying},
        {S::kFinished, E::kPlayStarted, true, S::kFinished},
        {S::kPlaying, E::kPlayStarted, false, S::kError},
        {S::kPlaying, E::kDrainedMoreExpected, false, S::kBuffering},
        {S::kPrimed, E::kDrainedMoreExpected, false, S::kIdle},
        {S::kIdle, E::kDrainedMoreExpected, false, S::kError},
        {S::kError, E::kClosedEvent, false, S::kClosed},
        {S::kPlaying, E::kClosedEvent, false, S::kClosed},
        {S::kPrimed, E::kDrainedAllReceived, true, S::kFinished},
        {S::kPlaying, E::kDrainedAllReceived, true, S::kFinished},
        {S::kClosed, E::kDrainedAllReceived, true, S::kFinished},
        {S::kStopped, E::kDrainedAllReceived, true, S::kError},
        {S::kClosed, E::kOpenedEvent, false, S::kIdle},
        {S::kIdle, E::kOpenedEvent, false, S::kError},
        {S::kPlaying, E::kStoppedEvent, false, S::kStopped},
        {S::kError, E::kResumedNothingPending, false, S::kIdle},
        {S::kStopped, E::kResumedNothingPending, false, S::kIdle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SoundChannel::NextState(c.from, c.event, c.all_received), c.to)
            << "from " << c.from << " on " << c.event;
    }
}

// Channels without a wave player: their own bookkeeping only.
class LoneChannelTest : public ::testing::Test {
protected:
    void Open(uint16_t bits, uint16_t expected) {
        uint32_t id = 0;
        channel.Open(id, SoundChannel::kRate, 1, bits, expected, &listener);
    }

    RecordingChannelListener listener;
    SoundChannel channel;
};

TEST_F(LoneChannelTest, RefusesAnyFormatButMono22050Of8Or16Bits) {
    uint32_t id = 0;
    EXPECT_EQ(channel.Open(id, 11025, 1, 16, 1, &listener), 1);
    EXPECT_EQ(channel.Open(id, 22050, 2, 16, 1, &listener), 1);
    EXPECT_EQ(channel.Open(id, 22050, 1, 12, 1, &listener), 1);
    EXPECT_EQ(channel.GetState(), S::kClosed);
}

TEST_F(LoneChannelTest, AStarvingStreamCutsTheOutputToWhatItsBufferHolds) {
    Open(16, 3);
    const std::vector<uint8_t> first = Constant16(100, 1000);
    const std::vector<uint8_t> second = Constant16(200, 1500);
    channel.QueueBuffer(first.data(), static_cast<uint32_t>(first.size()));
    channel.QueueBuffer(second.data(), static_cast<uint32_t>(second.size()));
    ASSERT_EQ(channel.GetState(), S::kPlaying);
    EXPECT_EQ(channel.LimitLength(10000, 16), 10000u) << "two buffers pending";

    std::vector<uint8_t> out(2000, 0);
    channel.Mix16(out.data(), 2000, 1);  // the first buffer, exactly
    ASSERT_EQ(channel.PendingCount(), 1u);
    EXPECT_EQ(channel.LimitLength(10000, 16), 3000u);
    EXPECT_EQ(channel.LimitLength(2000, 16), 2000u);
    EXPECT_EQ(channel.LimitLength(10000, 8), 1500u) << "in output bytes";

    std::vector<uint8_t> more(400, 0);
    channel.Mix16(more.data(), 400, 2);
    EXPECT_EQ(channel.LimitLength(10000, 16), 2600u) << "what is left of it";

    // A pending buffer of less than a word is no length at all: the output is
    // not cut to nothing (empty buffers would follow one another).
    SoundChannel tail;
    uint32_t id = 0;
    tail.Open(id, SoundChannel::kRate, 1, 16, 3, &listener);
    const uint8_t one_sample[] = {1, 0};
    tail.QueueBuffer(first.data(), static_cast<uint32_t>(first.size()));
    tail.QueueBuffer(one_sample, 2);
    tail.Mix16(out.data(), 2000, 4);
    ASSERT_EQ(tail.PendingCount(), 1u);
    EXPECT_EQ(tail.LimitLength(10000, 16), 10000u);
}

TEST_F(LoneChannelTest, MixesWholeWordsAndWidensEightBitSamples) {
    Open(8, 1);
    const std::vector<uint8_t> voice{0xFF, 0x00, 0x80, 0x90, 0x70};
    channel.QueueBuffer(voice.data(), static_cast<uint32_t>(voice.size()));
    std::vector<uint8_t> out(12, 0);
    // Two words of two samples; the fifth byte is not a whole word.
    EXPECT_EQ(channel.Mix16(out.data(), 12, 4), 8u);
    EXPECT_EQ(Sample16(out, 0), 0x7F00);
    EXPECT_EQ(Sample16(out, 1), -32768);
    EXPECT_EQ(Sample16(out, 2), 0);
    EXPECT_EQ(Sample16(out, 3), 0x1000);
    EXPECT_EQ(Sample16(out, 4), 0) << "not heard";
    EXPECT_EQ(channel.GetState(), S::kFinished);
}

TEST_F(LoneChannelTest, BuffersComeBackWithTheirOwnEndTimes) {
    Open(16, 2);
    const std::vector<uint8_t> a = Constant16(1, 2000);  // 1000 words
    const std::vector<uint8_t> b = Constant16(2, 1000);  // 500 words
    channel.QueueBuffer(a.data(), static_cast<uint32_t>(a.size()));
    channel.QueueBuffer(b.data(), static_cast<uint32_t>(b.size()));
    std::vector<uint8_t> out(10000, 0);
    EXPECT_EQ(channel.Mix16(out.data(), 10000, 7), 6000u);

    channel.OnBufferDone(50000, 6);
    EXPECT_TRUE(listener.played.empty()) << "finished in a later buffer";
    channel.OnBufferDone(50000, 7);
    ASSERT_EQ(listener.played.size(), 2u);
    // a ended with 1500 words of the output buffer after it: 136 ms; b with
    // 1000 words: 90 ms.
    EXPECT_EQ(listener.played[0].data, a.data());
    EXPECT_EQ(listener.played[0].end_ms, 50000u - 136);
    EXPECT_EQ(listener.played[1].data, b.data());
    EXPECT_EQ(listener.played[1].end_ms, 50000u - 90);
    EXPECT_EQ(channel.ReleasedCount(), 2);
    EXPECT_EQ(channel.PlayedCount(), 2);
}

TEST_F(LoneChannelTest, DropAllHandsBackEveryBufferPlayedOrNot) {
    platform::ManualClock clock{7'000'000};
    platform::ScopedClock scope{clock};
    Open(16, 3);
    const std::vector<uint8_t> a = Constant16(1, 10);
    const std::vector<uint8_t> b = Constant16(2, 10);
    const std::vector<uint8_t> c = Constant16(3, 10);
    for (const auto* buffer : {&a, &b, &c}) channel.QueueBuffer(buffer->data(), static_cast<uint32_t>(buffer->size()));
    std::vector<uint8_t> out(20, 0);
    channel.Mix16(out.data(), 20, 1);  // a is mixed, b and c wait
    channel.DropAll();
    ASSERT_EQ(listener.played.size(), 3u);
    EXPECT_EQ(listener.played[0].data, a.data());
    EXPECT_EQ(listener.played[1].data, b.data());
    EXPECT_EQ(listener.played[2].data, c.data());
    for (const auto& played : listener.played) EXPECT_EQ(played.end_ms, 7000u);
    EXPECT_EQ(channel.DroppedTotal(), 3);
    EXPECT_EQ(channel.PendingCount() + channel.PlayedListCount(), 0u);
}

using SoundChannelOnPlayerTest = WaveFixture;

TEST_F(SoundChannelOnPlayerTest, OneBufferStartsAtOnceLongerStreamsAtTheirSecond) {
    InitPlayer();
    {
        Voice single;
        ASSERT_EQ(single.Start(16, 1), 0);
        single.Queue(Constant16(5, 3000));
        EXPECT_EQ(machine.writes.size(), 1u);
    }
    machine.writes.clear();
    Voice longer;
    ASSERT_EQ(longer.Start(16, 3), 0);
    const std::vector<uint8_t> second = Constant16(5, 22050);
    longer.Queue(second);
    EXPECT_EQ(longer.channel.GetState(), S::kBuffering);
    EXPECT_TRUE(machine.writes.empty());
    longer.Queue(second);
    EXPECT_EQ(longer.channel.GetState(), S::kPlaying);
    EXPECT_FALSE(machine.writes.empty());
}

// A stop that closes the device drops the output queued on it unheard: the
// channel mixes those buffers again after the resume, from the start of the
// oldest. While another channel keeps the device, the queued output plays
// on and nothing is mixed twice.
TEST_F(SoundChannelOnPlayerTest, AStopThatClosesTheDeviceMixesWhatItDroppedAgainOnResume) {
    struct Case {
        const char* what;
        bool other_voice;
    };
    const Case cases[] = {{"alone: the device closes", false}, {"beside another: the device plays on", true}};
    // Four blocks of about a tenth of a second (whole words: nothing is cut
    // from their ends); the stop comes 50 ms into the first.
    constexpr size_t kBlockSamples = 2204;
    const std::vector<uint8_t> block = Constant16(5, kBlockSamples);
    const std::vector<uint8_t> other_block = Constant16(1000, 22050 * 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitPlayer();
        machine.played.clear();
        Voice other;
        if (c.other_voice) {
            ASSERT_EQ(other.Start(16, 1), 0);
            other.Queue(other_block);
        }
        Voice voice;
        ASSERT_EQ(voice.Start(16, 4), 0);
        for (int i = 0; i < 4; ++i) voice.Queue(block);
        PlayFor(50);
        ASSERT_EQ(voice.channel.Stop(), 0);
        EXPECT_EQ(voice.listener.paused, 1);
        EXPECT_EQ(player->IsDeviceOpen(), c.other_voice);
        PlayFor(500);
        ASSERT_EQ(voice.channel.Resume(), 0);
        PlayFor(1000);
        ASSERT_EQ(voice.listener.played.size(), 4u) << "each block handed back once";
        size_t heard = 0;
        for (size_t i = 0; i + 1 < machine.played.size(); i += 2) {
            const int16_t sample = Sample16(machine.played, i / 2);
            heard += sample == 5 || sample == 1005;
        }
        if (c.other_voice) {
            EXPECT_EQ(heard, 4 * kBlockSamples) << "every sample once";
        } else {
            EXPECT_GE(heard, 4 * kBlockSamples) << "nothing lost";
            EXPECT_LE(heard, 5 * kBlockSamples) << "at most the first block's heard part again";
        }
        voice.channel.Close();
        other.channel.Close();
        player.reset();
    }
}

// What the device played before a close is not played again, and what it
// dropped is played after the resume even when another channel's leaving
// closed the device while this one was stopped.
TEST_F(SoundChannelOnPlayerTest, AStoppedChannelMixesAgainOnlyWhatTheDeviceDropped) {
    struct Case {
        const char* what;
        bool other_closes;  // otherwise a notice of a buffer heard waits at the stop
    };
    const Case cases[] = {{"a notice of a heard buffer waits at the stop", false},
                          {"another channel closes the device while this one is stopped", true}};
    // Four blocks of about a tenth of a second: the first output buffer
    // holds blocks 0 and 1 and the start of block 2.
    constexpr size_t kBlockSamples = 2204;
    const std::vector<uint8_t> block = Constant16(5, kBlockSamples);
    const std::vector<uint8_t> other_block = Constant16(1000, 22050 * 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitPlayer();
        machine.played.clear();
        Voice other;
        if (c.other_closes) {
            ASSERT_EQ(other.Start(16, 1), 0);
            other.Queue(other_block);
        }
        Voice voice;
        ASSERT_EQ(voice.Start(16, 4), 0);
        for (int i = 0; i < 4; ++i) voice.Queue(block);
        if (c.other_closes) {
            PlayFor(300);  // the voice is mixed into the queue behind the other's first buffer
            ASSERT_EQ(voice.channel.PlayedListCount(), 4u);
            ASSERT_EQ(voice.channel.Stop(), 0);
            other.channel.Close();
        } else {
            // The first output buffer is played; its notice is not handled yet.
            clock.AdvanceMicroseconds(240'000);
            machine.Advance();
            ASSERT_EQ(voice.channel.Stop(), 0);
        }
        ASSERT_FALSE(player->IsDeviceOpen());
        PlayFor(500);
        ASSERT_EQ(voice.channel.Resume(), 0);
        PlayFor(1000);
        ASSERT_EQ(voice.listener.played.size(), 4u) << "each block handed back once";
        size_t heard = 0;
        for (size_t i = 0; i + 1 < machine.played.size(); i += 2) {
            const int16_t sample = Sample16(machine.played, i / 2);
            heard += sample == 5 || sample == 1005;
        }
        EXPECT_GE(heard, 4 * kBlockSamples) << "nothing lost";
        EXPECT_LE(heard, 5 * kBlockSamples) << "at most the heard part of one block again";
        voice.channel.Close();
        other.channel.Close();
        player.reset();
    }
}

TEST_F(SoundChannelOnPlayerTest, CloseTwiceIsHarmless) {
    InitPlayer();
    Voice voice;
    ASSERT_EQ(voice.Open(16, 1), 0);
    EXPECT_TRUE(player->IsDeviceOpen());
    EXPECT_EQ(voice.channel.Close(), 0);
    EXPECT_EQ(voice.channel.Close(), 0);
    EXPECT_FALSE(player->IsDeviceOpen());
    EXPECT_EQ(player->ChannelCount(), 0u);
    EXPECT_EQ(voice.channel.GetState(), S::kClosed);
}

}  // namespace
}  // namespace vardo
