/*
 * Checks how a wave player chooses a device, fills its queue, mixes late voices, pauses and sets
 * volume, all against a fake wave-out machine on a manual clock. The table tests call static
 * lookups and need no device. In most of the others InitPlayer comes first, then a Voice is
 * opened, played and given bytes, which the player mixes and writes to the machine. Time moves
 * only when a test advances it: PlayFor steps the clock, lets the machine hand buffers back and
 * handles the done notices, which is how listeners hear that data was played.
 */
#include "engine/devices/sound/wave_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/devices/sound/sound_channel.h"
#include "engine/runtime/core/exceptions.h"
#include "tests/engine/devices/sound/wave_fixture.h"

namespace vardo {
namespace {

using platform::WaveCapabilities;
using test_support::Constant16;
using test_support::FakeWaveOutSystem;
using test_support::kMono16Device;
using test_support::Voice;
using test_support::Sample16;
using test_support::WaveFixture;

constexpr uint32_t kVolumes = platform::kWaveSupportsVolume | platform::kWaveSupportsLeftRightVolume;

// The flags come in groups of four bits per rate, lowest rate first: mono 8-bit, stereo 8-bit,
// mono 16-bit, stereo 16-bit. For 22050 Hz the group is shifted by 4, so stereo 16-bit is 0x8 << 4
// = 0x80; for 44100 Hz it is shifted by 8, giving 0x800.
TEST(WavePlayerTablesTest, FormatFlags) {
    struct Case {
        uint32_t rate;
        uint16_t channels;
        uint16_t bits;
        // Empty when the format has no flag and the lookup must answer 1.
        std::optional<uint32_t> flag;
    };
    const Case cases[] = {
        {11025, 1, 8, 0x1},   {11025, 2, 8, 0x2},    {11025, 1, 16, 0x4},  {11025, 2, 16, 0x8},
        {22050, 1, 8, 0x10},  {22050, 2, 16, 0x80},  {44100, 1, 8, 0x100}, {44100, 2, 16, 0x800},
        {48000, 1, 16, {}},   {22050, 3, 16, {}},    {22050, 0, 16, {}},   {22050, 1, 4, {}},
    };
    for (const Case& c : cases) {
        uint32_t flag = 0;
        const int result = WavePlayer::FormatFlag(c.rate, c.channels, c.bits, flag);
        if (c.flag) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(flag, *c.flag) << c.rate << "/" << c.channels << "/" << c.bits;
        } else {
            EXPECT_EQ(result, 1) << c.rate << "/" << c.channels << "/" << c.bits;
        }
    }
}

TEST(WavePlayerTablesTest, RequestsEachStateAllows) {
    using P = WavePlayer;
    struct Case {
        int32_t state;
        bool close, play, pause, resume;
    };
    // Pause is refused only when already paused, and resume is allowed only then. Play needs an
    // open device that is not yet playing. Close is refused in the four passing states: closing,
    // the two remixing ones and measuring.
    const Case cases[] = {
        {P::kUninitialised, true, false, true, false}, {P::kReady, true, false, true, false},
        {P::kOpen, true, true, true, false},           {P::kPlaying, true, false, true, false},
        {P::kPaused, true, false, false, true},        {P::kClosing, false, false, true, false},
        {P::kRemixing, false, false, true, false},     {P::kRemixingFirst, false, false, true, false},
        {P::kMeasuring, false, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::CanEnter(c.state, P::kCloseRequest), c.close) << c.state;
        EXPECT_EQ(P::CanEnter(c.state, P::kPlayRequest), c.play) << c.state;
        EXPECT_EQ(P::CanEnter(c.state, P::kPauseRequest), c.pause) << c.state;
        EXPECT_EQ(P::CanEnter(c.state, P::kResumeRequest), c.resume) << c.state;
    }
}

TEST(WavePlayerTablesTest, DeviceResultsAndTheirExceptions) {
    struct Case {
        int result;
        int code;  // -1: nothing thrown
    };
    // Several results share one code. 4 is the one result here that passes quietly; 99 still
    // throws, with code 0.
    const Case cases[] = {{2, 6}, {5, 6}, {33, 6}, {6, 3}, {35, 3}, {7, 1}, {8, 4}, {32, 2}, {4, -1}, {99, 0}};
    for (const Case& c : cases) {
        if (c.code < 0) {
            EXPECT_NO_THROW(WavePlayer::RaiseError(c.result));
            // Skips the try block, which would report a failure for a result that rightly throws
            // nothing.
            continue;
        }
        try {
            WavePlayer::RaiseError(c.result);
            ADD_FAILURE() << "nothing thrown for " << c.result;
        } catch (const YL_WavePlayerExcp& e) {
            EXPECT_EQ(e.GetCode(), c.code) << c.result;
        }
    }
}

using WavePlayerTest = WaveFixture;

// The mapper is taken whenever it offers a usable format, even 8-bit mono against a device
// offering more. Among the numbered devices 16 bits beat 8 whatever their order, and within one
// depth stereo beats mono: 0xC0 holds both 16-bit flags for 22050 Hz and gives two channels. A
// device without capabilities is passed over but keeps its number, so the next one is still 1.
TEST_F(WavePlayerTest, ChoosesTheMapperThenSixteenBitsThenEightBits) {
    struct Case {
        const char* what;
        std::optional<WaveCapabilities> mapper;
        std::vector<std::optional<WaveCapabilities>> devices;
        uint16_t device_id;
        uint16_t bits;
        uint16_t channels;
    };
    // All twelve bits of the three rates, so a device that would win if the mapper did not come
    // first.
    const WaveCapabilities every{0xFFF, kVolumes};
    const Case cases[] = {
        {"the mapper wins", WaveCapabilities{0x10, 0}, {every}, 0xFFFF, 8, 1},
        {"mapper, 16-bit stereo", WaveCapabilities{0xC0, 0}, {every}, 0xFFFF, 16, 2},
        {"16-bit before 8-bit", {}, {WaveCapabilities{0x30, 0}, WaveCapabilities{0x40, 0}}, 1, 16, 1},
        {"8-bit stereo", {}, {std::nullopt, WaveCapabilities{0x30, 0}}, 1, 8, 2},
        {"no synchronous device", {}, {WaveCapabilities{0x40, platform::kWaveIsSynchronous}, WaveCapabilities{0x10, 0}},
         1, 8, 1},
    };
    for (const Case& c : cases) {
        FakeWaveOutSystem machine_here;
        machine_here.mapper = c.mapper;
        machine_here.devices = c.devices;
        // Init writes a buffer to measure latency; handing it back at once spares each case the
        // wait for it.
        machine_here.return_writes_after_ms = 0;
        WavePlayer chooser(machine_here);
        ASSERT_EQ(chooser.Init(), 0) << c.what;
        EXPECT_EQ(chooser.DeviceId(), c.device_id) << c.what;
        EXPECT_EQ(chooser.OutputBits(), c.bits) << c.what;
        EXPECT_EQ(chooser.OutputChannels(), c.channels) << c.what;
        EXPECT_EQ(chooser.GetState(), WavePlayer::kReady) << c.what;
    }
}

// The two outcomes differ. A device offering just 11025 Hz leaves Init successful with 0 output
// bits, while a machine with no device makes Init answer 1 and stay uninitialised. A channel must
// refuse to open in both.
TEST_F(WavePlayerTest, NothingChosenStillInitialisesAndNoDeviceAtAllDoesNot) {
    machine.mapper.reset();
    machine.devices = {WaveCapabilities{0x1, 0}};
    WavePlayer nothing_chosen(machine);
    EXPECT_EQ(nothing_chosen.Init(), 0);
    EXPECT_EQ(nothing_chosen.OutputBits(), 0);
    Voice voice;
    EXPECT_NE(voice.Open(16, 1), 0) << "no sound without an output format";
    voice.channel.Close();
    nothing_chosen.Shutdown();

    FakeWaveOutSystem empty;
    WavePlayer without(empty);
    EXPECT_EQ(without.Init(), 1);
    EXPECT_EQ(without.GetState(), WavePlayer::kUninitialised);
    EXPECT_NE(voice.Open(16, 1), 0) << "refused, not failing at the first write";
}

TEST_F(WavePlayerTest, WithoutAUsableDeviceItPlaysThroughTheFallback) {
    FakeWaveOutSystem empty;
    machine.return_writes_after_ms = 0;
    WavePlayer fallen_back(empty, &machine);
    ASSERT_EQ(fallen_back.Init(), 0);
    EXPECT_EQ(fallen_back.System(), &machine);

    FakeWaveOutSystem refusing;
    refusing.mapper = kMono16Device;
    // The capabilities look usable here, so the fallback can be taken only after the open itself
    // has failed during Init.
    refusing.failures.open = platform::wave_result::kNoDriver;
    WavePlayer opened_elsewhere(refusing, &machine);
    ASSERT_EQ(opened_elsewhere.Init(), 0);
    EXPECT_EQ(opened_elsewhere.System(), &machine) << "the device did not open";
}

TEST_F(WavePlayerTest, LatencyIsMeasuredAndItsWaitIsBounded) {
    InitPlayer(40);
    EXPECT_EQ(player->Latency(), 40u);
    EXPECT_FALSE(player->IsDeviceOpen());

    // A device that never hands the buffer back: at most half a second.
    WavePlayer silent(machine);
    // Measured in real time, since the fixture's clock stands still here. InitPlayer has cleared
    // the return delay, so the machine gives nothing back by itself. Two seconds leaves slack for
    // a slow computer.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(silent.Init(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(silent.Latency(), 0u);
    EXPECT_FALSE(silent.IsDeviceOpen()) << "its buffer came back with the close";
}

// Each block is three seconds long and a full buffer holds 5000 samples, about 227 ms. The data
// therefore cannot run out, and the depth alone decides how many buffers are queued.
TEST_F(WavePlayerTest, QueueDepthIsThreeAndFiveInsideALongPump) {
    InitPlayer();
    Voice voice;
    ASSERT_EQ(voice.Start(16, 2), 0);
    const std::vector<uint8_t> long_block = Constant16(9, 22050 * 3);
    voice.Queue(long_block);
    voice.Queue(long_block);
    EXPECT_EQ(player->Queued(), 3u);
    player->Pump(100);
    EXPECT_EQ(player->Queued(), 3u);
    player->Pump(AudioPump::kEngineMilliseconds);
    EXPECT_EQ(player->Queued(), 5u);
    // The raised depth lasts no longer than the pump, though the five buffers it wrote stay
    // queued.
    EXPECT_EQ(player->QueueDepth(), 3u);
}

// While a pump has raised the depth, a starved channel (started, drained,
// more to come) holds the queue at four buffers, so that its next data is
// not heard behind five buffers of the others; without a pump it holds
// nothing back.
TEST_F(WavePlayerTest, AStarvedChannelHoldsALongPumpToFourBuffers) {
    InitPlayer();
    Voice starved, other;
    // Three buffers are announced but two are given at first, which makes the channel starved
    // instead of finished once they are drained. Each holds 100 samples, about 4.5 ms.
    ASSERT_EQ(starved.Start(16, 3), 0);
    const std::vector<uint8_t> tiny = Constant16(2, 100);
    starved.Queue(tiny);
    starved.Queue(tiny);
    ASSERT_EQ(starved.channel.GetState(), SoundChannel::kIdle) << "drained by its first fill, one buffer to come";
    ASSERT_TRUE(starved.channel.HasStarted());
    ASSERT_EQ(other.Start(16, 2), 0);
    const std::vector<uint8_t> long_block = Constant16(9, 22050 * 3);
    other.Queue(long_block);
    other.Queue(long_block);
    ASSERT_EQ(player->JoinerCount(), 0u) << "mixed into the queued buffer";
    player->FillQueue();
    EXPECT_EQ(player->Queued(), 3u) << "the normal depth is not held back";
    player->Pump(AudioPump::kEngineMilliseconds);
    EXPECT_EQ(player->Queued(), 4u);
    // Pumping again shows that four is a ceiling and not one more buffer per pump.
    player->Pump(AudioPump::kEngineMilliseconds);
    EXPECT_EQ(player->Queued(), 4u);

    // Once the starved channel has its last buffer it no longer starves.
    starved.Queue(tiny);
    PlayFor(5);
    player->Pump(AudioPump::kEngineMilliseconds);
    EXPECT_EQ(player->Queued(), 5u);
}

// The device stops for a pause of the title or a close: every channel that
// was being heard is told, so its stream's clock stops with it.
TEST_F(WavePlayerTest, APauseOrACloseTellsEveryHeardChannel) {
    struct Case {
        const char* what;
        bool play;
        std::function<void(WavePlayer&)> stop;
        int notices;
    };
    const Case cases[] = {
        {"a pause", true, [](WavePlayer& p) { p.Pause(); }, 1},
        {"a shutdown with the channels still open", true, [](WavePlayer& p) { p.Shutdown(); }, 1},
        {"a pause with nothing played yet", false, [](WavePlayer& p) { p.Pause(); }, 0},
    };
    // One second of sound, so both channels are still being heard when the device stops after 50
    // ms.
    const std::vector<uint8_t> block = Constant16(9, 22050);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitPlayer();
        Voice a, b;
        for (Voice* voice : {&a, &b}) {
            ASSERT_EQ(c.play ? voice->Start(16, 1) : voice->Open(16, 1), 0);
            voice->Queue(block);
        }
        PlayFor(50);
        c.stop(*player);
        EXPECT_EQ(a.listener.paused, c.notices);
        EXPECT_EQ(b.listener.paused, c.notices);
        // Closed by hand because the Voice destructors run at the end of the loop body, after the
        // player has gone.
        a.channel.Close();
        b.channel.Close();
        // Without this, the next InitPlayer would construct its player before the assignment
        // destroyed the old one, and two would exist at once.
        player.reset();
    }
}

TEST_F(WavePlayerTest, BuffersEndWhereTheDataEndsAndNothingMixedStopsTheFill) {
    InitPlayer();
    Voice voice;
    ASSERT_EQ(voice.Start(16, 1), 0);
    const std::vector<uint8_t> block = Constant16(3, 6500);
    voice.Queue(block);
    // 6500 samples are 13000 bytes: one full buffer of 10000 and a last one of 3000, not padded to
    // full length.
    ASSERT_EQ(machine.writes.size(), 2u);
    EXPECT_EQ(machine.writes[0].size(), 10000u);
    EXPECT_EQ(machine.writes[1].size(), 3000u);
    voice.channel.Close();

    // A buffer too short for one word mixes nothing, which stops the fill;
    // the one empty buffer written brings it back, so its sound ends.
    Voice tiny;
    ASSERT_EQ(tiny.Start(16, 1), 0);
    machine.writes.clear();
    // Half a word: the mixing works on words of two 16-bit samples.
    const uint8_t one_sample[] = {1, 0};
    tiny.channel.QueueBuffer(one_sample, 2);
    ASSERT_EQ(machine.writes.size(), 1u);
    EXPECT_TRUE(machine.writes[0].empty());
    EXPECT_EQ(player->Queued(), 1u);
    PlayFor(5);
    ASSERT_EQ(tiny.listener.played.size(), 1u);
    EXPECT_EQ(tiny.listener.played[0].data, one_sample);
    EXPECT_EQ(tiny.channel.GetState(), SoundChannel::kFinished);
    EXPECT_EQ(player->Queued(), 0u);
}

TEST_F(WavePlayerTest, TheDeviceOpensAtTheOutputFormatAndEightBitSoundsAreWidened) {
    InitPlayer();
    Voice voice;
    ASSERT_EQ(voice.Start(8, 1), 0);
    EXPECT_EQ(machine.TakeLog().front(), "open 65535 22050/1/16");
    const std::vector<uint8_t> block(1000, 0xC0);
    voice.Queue(block);
    ASSERT_EQ(machine.writes.size(), 1u);
    ASSERT_EQ(machine.writes[0].size(), 2000u) << "one 16-bit sample per 8-bit sample";
    // 0xC0 lies 64 above the 8-bit midpoint 0x80, and 64 * 256 = 0x4000.
    EXPECT_EQ(Sample16(machine.writes[0], 0), 0x4000);
    EXPECT_EQ(Sample16(machine.writes[0], 999), 0x4000);
}

TEST_F(WavePlayerTest, AFailedWriteThatThrowsNothingLeavesNoBufferBehind) {
    InitPlayer();
    Voice voice;
    ASSERT_EQ(voice.Start(16, 2), 0);
    // Two of these make 44100 samples, nearly nine buffers, so plenty is left for the fill after
    // the failed writes.
    const std::vector<uint8_t> block = Constant16(3, 22050);
    machine.failures.write = platform::wave_result::kAllocated;
    voice.Queue(block);
    voice.Queue(block);
    // A refused buffer never comes back from the device. If it were still counted, it would hold a
    // place in the queue for good.
    EXPECT_EQ(player->Queued(), 0u);
    machine.failures.write = 0;
    EXPECT_EQ(player->FillQueue(), 0);
    EXPECT_EQ(player->Queued(), 3u) << "nothing phantom stalls the fill";
}

TEST_F(WavePlayerTest, AWriteFailureOtherThanAllocatedThrows) {
    InitPlayer();
    Voice voice;
    ASSERT_EQ(voice.Start(16, 1), 0);
    machine.failures.write = platform::wave_result::kBadFormat;
    const std::vector<uint8_t> block = Constant16(3, 100);
    try {
        // The fill runs inside the queueing call, so the exception of a failed write reaches
        // whoever queues the data.
        voice.Queue(block);
        ADD_FAILURE() << "nothing thrown";
    } catch (const YL_WavePlayerExcp& e) {
        EXPECT_EQ(e.GetCode(), 2);
    }
    // The voice closes its channel in its destructor. An exception leaving a destructor ends the
    // program, so the device must work again by then.
    machine.failures.write = 0;
}

TEST_F(WavePlayerTest, AJoinerIsMixedIntoTheQueuedBuffersPastWhatWasHeard) {
    InitPlayer(20);
    // A second of quiet: the last buffer the device handed back is old news.
    clock.AdvanceSeconds(1.0);
    Voice a, b;
    ASSERT_EQ(a.Start(16, 1), 0);
    const std::vector<uint8_t> block_a = Constant16(1000, 6500);
    a.Queue(block_a);
    ASSERT_EQ(player->Queued(), 2u);
    PlayFor(100);
    machine.volume_words = 0x40008000;
    machine.TakeLog();
    machine.writes.clear();

    ASSERT_EQ(b.Start(16, 1), 0);
    EXPECT_EQ(player->JoinerCount(), 1u);
    const std::vector<uint8_t> block_b = Constant16(500, 22050);
    b.Queue(block_b);

    // 100 ms since the device began the first buffer, 20 of them not yet
    // heard: 80 ms, 1764 samples, are skipped. Both volume words come back.
    const std::vector<std::string> expected_log{
        "volume 0x00000000", "reset", "pause", "write 6472", "write 3000", "restart", "volume 0x40008000"};
    // 1764 samples are 3528 bytes, and 10000 - 3528 = 6472 remain of the first buffer; the second
    // is rewritten whole. Muting comes before the reset, and the device is paused until both
    // writes are in, so they start together.
    EXPECT_EQ(machine.TakeLog(), expected_log);
    ASSERT_EQ(machine.writes.size(), 2u);
    EXPECT_EQ(Sample16(machine.writes[0], 0), 1500) << "the joiner starts right after what was heard";
    EXPECT_EQ(Sample16(machine.writes[1], 1499), 1500);
    EXPECT_EQ(player->Generation(), 1u);
    // The buffers thrown out by the reset no longer count. The joiner has used 3236 + 1500 = 4736
    // of its 22050 samples; the rest waits for later fills.
    EXPECT_EQ(player->Queued(), 2u);
    EXPECT_EQ(player->JoinerCount(), 0u);

    // The 4736 samples left of the first sound last about 215 ms, so 400 ms covers its end. One
    // notice means the remix neither lost nor repeated it.
    PlayFor(400);
    ASSERT_EQ(a.listener.played.size(), 1u) << "the first sound still ends";
}

TEST_F(WavePlayerTest, ARegistrationWhilePausedPlaysOnceResumed) {
    InitPlayer();
    // Pause answers the state it left and Resume the state it returns to; 0 means refused.
    EXPECT_EQ(player->Pause(), WavePlayer::kReady);
    EXPECT_EQ(player->Pause(), 0) << "a second pause is refused";
    Voice voice;
    ASSERT_EQ(voice.Open(16, 1), 0);
    EXPECT_EQ(player->GetState(), WavePlayer::kPaused);
    // Opening a channel during a pause changes the saved state, not the current one, so Resume
    // later lands in kOpen.
    EXPECT_EQ(player->SavedState(), WavePlayer::kOpen);
    EXPECT_EQ(machine.TakeLog(), (std::vector<std::string>{"open 65535 22050/1/16", "pause"}));
    EXPECT_EQ(voice.channel.Play(), 1) << "not while paused";
    const std::vector<uint8_t> block = Constant16(7, 3000);
    voice.Queue(block);
    // The block lasts about 136 ms and would have ended well within this time on a running device.
    PlayFor(300);
    EXPECT_TRUE(voice.listener.played.empty()) << "the device holds it";

    EXPECT_EQ(player->Resume(), WavePlayer::kOpen);
    EXPECT_EQ(player->Resume(), 0) << "only from paused";
    PlayFor(300);
    ASSERT_EQ(voice.listener.played.size(), 1u);
    EXPECT_EQ(voice.listener.played[0].data, block.data());
}

TEST_F(WavePlayerTest, AJoinerMixedInWhilePausedIsHeardOnlyOnceResumed) {
    InitPlayer();
    Voice a, b;
    ASSERT_EQ(a.Start(16, 1), 0);
    // Two seconds, enough to keep the queue at its full depth of three.
    const std::vector<uint8_t> block_a = Constant16(1000, 44100);
    a.Queue(block_a);
    ASSERT_EQ(b.Start(16, 1), 0);
    const std::vector<uint8_t> block_b = Constant16(500, 22050);
    b.Queue(block_b);
    ASSERT_EQ(player->JoinerCount(), 1u) << "the queue is full: the joiner waits";
    // The first buffer is played just before the pause; its done notice
    // comes after it.
    clock.AdvanceMicroseconds(230'000);
    // A full buffer lasts about 227 ms, so the 230 ms just passed finish exactly one. Deliver is
    // held back until after the pause, so the notice is handled in the paused state, where it
    // frees the place the joiner waits for.
    machine.Advance();
    player->Pause();
    Deliver();
    EXPECT_EQ(player->JoinerCount(), 0u) << "mixed into the queued buffers";
    ASSERT_NE(machine.OpenDevice(), nullptr);
    // A remix during play ends by restarting the device; here it must leave it paused.
    EXPECT_TRUE(machine.OpenDevice()->Queue().IsPaused());
    const size_t played_before = machine.played.size();
    PlayFor(300);
    for (size_t i = played_before; i < machine.played.size(); ++i) ASSERT_EQ(machine.played[i], 0) << "silence";

    player->Resume();
    PlayFor(100);
    ASSERT_GT(machine.played.size(), played_before + 2);
    // The last two bytes are the latest sample heard, with both voices in it: 1000 + 500.
    EXPECT_EQ(Sample16(std::vector<uint8_t>(machine.played.end() - 2, machine.played.end()), 0), 1500);
}

TEST_F(WavePlayerTest, VolumeWordsFollowTheDevicesVolumeControl) {
    struct Case {
        uint32_t support;
        int result;
        const char* both;
        const char* left_right;
    };
    // The low word is the left volume and the high word the right, so (1, 2) becomes 0x00020001.
    // Without left and right support the high word stays 0 and the left value is the one sent.
    const Case cases[] = {
        {kVolumes, 0, "volume 0x12341234", "volume 0x00020001"},
        {platform::kWaveSupportsVolume, 0, "volume 0x00001234", "volume 0x00000001"},
        {0, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        machine.mapper = WaveCapabilities{0x50, c.support};
        InitPlayer();
        EXPECT_EQ(player->SetVolume(0x1234), c.result);
        EXPECT_EQ(player->SetVolumeLeftRight(1, 2), c.result);
        const std::vector<std::string> log = machine.TakeLog();
        if (c.both != nullptr) {
            EXPECT_EQ(log, (std::vector<std::string>{c.both, c.left_right}));
        } else {
            EXPECT_TRUE(log.empty());
        }
        machine.volume_words = 0xABCD1234;
        // Starting at 9 shows that a refused query writes 0 instead of leaving the caller's value
        // alone.
        uint16_t left = 9, right = 9;
        EXPECT_EQ(player->GetVolumeLeft(left), c.result);
        EXPECT_EQ(player->GetVolumeRight(right), c.result);
        EXPECT_EQ(left, c.result == 0 ? 0x1234 : 0);
        EXPECT_EQ(right, c.result == 0 ? 0xABCD : 0);
        player.reset();
    }
}

}  // namespace
}  // namespace vardo
