/*
 * Plays sound actors on a simulated wave device and checks their events, script log, channels,
 * feeds and position. A test usually puts a sound in a stream, makes the actor, feeds the context
 * stream so that the actor collects its blocks, and then calls Play. RunFor moves device and
 * events on together, while StepDevice moves the device alone and DispatchEvents delivers what is
 * waiting, which lets a test stand between a sound's end and its handling. `events`, `ran` and the
 * device's output grow through a whole test, so tests that run several cases clear what they
 * compare.
 */
#include "engine/actors/media/sound_actor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/actors/media/sound_stream.h"
#include "engine/runtime/streams/stream_feed.h"
#include "tests/engine/actors/media/sound_fixture.h"
#include "tests/support/fake_stream_copy_service.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::Pcm16Sound;
using test_support::SineWave;
using test_support::SoundData;
using test_support::SoundFixture;
using test_support::WriteSoundParameters;

constexpr auto kLE = ByteOrder::LittleEndian;
// The stream for sounds that name none of their own; the tests feed it themselves. A sound with
// its own stream opens a feed when it is played.
constexpr uint16_t kContextStream = 10;

// Blocks of one constant value can be told apart in the device's output, so CountSamples can tell
// which of them were heard and how much.
std::vector<int16_t> Constant(int16_t value, size_t count) { return std::vector<int16_t>(count, value); }

// Counts the 16-bit little-endian samples equal to `value` from a byte offset on. An odd offset is
// rounded down to a whole sample (5 becomes 4), and a single byte left at the end is ignored.
size_t CountSamples(const std::vector<uint8_t>& played, size_t from_byte, int16_t value) {
    size_t count = 0;
    for (size_t i = from_byte & ~size_t{1}; i + 1 < played.size(); i += 2) {
        // The two bytes are joined as an int, so the cast is needed for negative samples: FF FF
        // gives 65535, which must compare as -1.
        if (static_cast<int16_t>(played[i] | (played[i + 1] << 8)) == value) ++count;
    }
    return count;
}

class SoundActorTest : public SoundFixture {
protected:
    // A fifth of a second of sound in the context stream, delivered.
    SoundActor& ShortSound(uint16_t id, const std::function<void(FieldWriter&)>& more = {}) {
        const SoundData sound = Pcm16Sound(SineWave(330.0, 0.3, 0.2), 22050, kLE);
        AddSoundStream(kContextStream, "shrt", sound);
        SoundActor& actor = MakeSound(id, [&](FieldWriter& out) {
            WriteSoundParameters(out, sound, "shrt");
            // Each handler logs its own event's number. `ran` therefore equals the event list
            // unless the actor runs another event's handlers, as it does for a stop after the end.
            for (const int event : {15, 20, 21, 30, 31}) WriteLoggingHandler(out, event, bc::ValueForm::None(), event);
            if (more) more(out);
        });
        // The feed comes after the actor is made, because the actor takes its blocks as a listener
        // while they are delivered.
        FeedContextStream(kContextStream);
        return actor;
    }
};

TEST_F(SoundActorTest, EventSequences) {
    using Action = std::function<void(SoundActorTest&, SoundActor&)>;
    const Action play = [](SoundActorTest&, SoundActor& a) { a.Play(); };
    const Action stop = [](SoundActorTest& t, SoundActor& a) { t.Call(a, SoundActor::kStopMethod); };
    const Action pause = [](SoundActorTest& t, SoundActor& a) { t.Call(a, SoundActor::kPauseMethod); };
    const Action resume = [](SoundActorTest& t, SoundActor& a) { t.Call(a, SoundActor::kResumeMethod); };
    const auto run = [](uint32_t ms) { return Action([ms](SoundActorTest& t, SoundActor&) { t.RunFor(ms); }); };
    // The device plays on, but no event is handled yet.
    const auto device_only = [](uint32_t ms) {
        // One StepDevice is 5 ms, so 300 ms are 60 steps. An end reached in this time is posted
        // but stays unhandled until a dispatch.
        return Action([ms](SoundActorTest& t, SoundActor&) {
            for (uint32_t i = 0; i < ms; i += 5) t.StepDevice();
        });
    };
    const Action dispatch = [](SoundActorTest& t, SoundActor&) { t.DispatchEvents(); };
    const auto busy = [](int answer) {
        return Action([answer](SoundActorTest& t, SoundActor& a) { EXPECT_EQ(t.Call(a, SoundActor::kBusyMethod), answer); });
    };
    const Action paused = [](SoundActorTest& t, SoundActor& a) { EXPECT_EQ(t.Call(a, SoundActor::kPausedMethod), 1); };

    struct Case {
        const char* what;
        std::function<void(FieldWriter&)> more_parameters;
        std::vector<Action> actions;
        std::vector<uint32_t> events;
        std::vector<double> ran;
    };
    // With this parameter set to 0 a sound keeps its blocks after they are played. Cases that play
    // again or resume need it, as the context stream is fed just once.
    const auto keep = [](FieldWriter& out) { test_support::WriteKeepDataParameter(out, 0); };
    // The sound lasts 200 ms, so 50 ms of playing and 300 ms of the device alone run past its end
    // with the 15 still waiting. The sound answers busy until that 15 is handled. A stop in
    // between leaves the posted 15 in `events` but has the 30 handlers run, hence {31, 15} against
    // {31, 30}. Playing again while playing posts 20 for the broken-off play before the second 31.
    const Case cases[] = {
        {"played to its end", {}, {play, busy(1), run(400), busy(0)}, {31, 15}, {31, 15}},
        {"Play while playing stops with 20 and starts again", keep, {play, run(50), play, run(400)},
         {31, 20, 31, 15}, {31, 20, 31, 15}},
        {"stopped on request", {}, {play, run(50), stop, run(50)}, {31, 30}, {31, 30}},
        {"stopped after the end, before 15 was handled: the 30 handlers run", {},
         {play, run(50), device_only(300), busy(1), stop, dispatch, busy(0)}, {31, 15}, {31, 30}},
        {"372 answers 1 until 15 is handled", {}, {play, run(50), device_only(300), busy(1), dispatch, busy(0)},
         {31, 15}, {31, 15}},
        {"paused and resumed with its blocks kept", keep,
         {play, run(50), pause, paused, busy(1), run(100), resume, run(400)}, {31, 15}, {31, 15}},
        {"paused and resumed without its blocks: nothing is left, it ends", {},
         {play, run(50), pause, run(100), resume, busy(1), run(20), busy(0)}, {31, 15}, {31, 15}},
        {"unavailable", [](FieldWriter& out) { test_support::WriteInstallParameter(out, 0); }, {play, busy(0), run(50)},
         {21}, {21}},
    };
    uint16_t id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        ran.clear();
        // A new id for each case, starting at 31, keeps EventsOf to this case's actor.
        SoundActor& actor = ShortSound(++id, c.more_parameters);
        for (const Action& action : c.actions) action(*this, actor);
        EXPECT_EQ(EventsOf(id), c.events);
        EXPECT_EQ(ran, c.ran);
        Forget(actor);
    }
}

TEST_F(SoundActorTest, AFormatTheChannelRefusesFailsToStart) {
    SoundData sound = Pcm16Sound(SineWave(330.0, 0.3, 0.2), 22050, kLE);
    // Changes the declared rate alone. No stream is added, as the start has to fail before any
    // block matters.
    sound.rate = 11025;
    SoundActor& actor = MakeSound(7, [&](FieldWriter& out) { WriteSoundParameters(out, sound, "shrt"); });
    actor.Play();
    // The failure is reported through an event like any other end, so the actor stays busy until
    // the 21 is handled.
    EXPECT_EQ(Call(actor, SoundActor::kBusyMethod), 1) << "its end is pending";
    RunFor(20);
    EXPECT_EQ(EventsOf(7), (std::vector<uint32_t>{21}));
    EXPECT_FALSE(actor.Stream().HasChannel());
    EXPECT_EQ(player.ChannelCount(), 0u);
}

TEST_F(SoundActorTest, AStartRefusedWhileThePlayerIsPausedLeavesNoChannelBehind) {
    // The blocks are kept so that the second Play, after the player is resumed, still has
    // something to play.
    SoundActor& actor = ShortSound(8, [](FieldWriter& out) { test_support::WriteKeepDataParameter(out, 0); });
    player.Pause();
    actor.Play();
    RunFor(20);
    EXPECT_EQ(EventsOf(8), (std::vector<uint32_t>{21}));
    EXPECT_FALSE(actor.Stream().HasChannel());
    EXPECT_EQ(player.ChannelCount(), 0u);

    player.Resume();
    actor.Play();
    EXPECT_TRUE(RunUntil(8, 15));
    // `events` is not cleared in between: the 21 belongs to the refused start, the 31 and 15 to
    // the one that worked.
    EXPECT_EQ(EventsOf(8), (std::vector<uint32_t>{21, 31, 15}));
}

// Whatever keeps a sound from starting, its holder hears 21, so a screen
// waiting for the sound's end moves on; no channel is left behind.
TEST_F(SoundActorTest, ASoundThatCannotStartReportsItsFailure) {
    // Holds a channel and will not give it up, as the context manager while
    // a context loads.
    struct RefusingHolder final : ChannelHolder {
        // Any answer but 0 would do only if the channels read it so; 1 is the refusal these cases
        // rely on.
        int YieldChannel(int) override { return 1; }
    };
    struct Case {
        const char* what;
        bool own_stream;
        // Runs after the actor is made and its blocks are in, right before Play, so that the start
        // itself meets the obstacle.
        std::function<void(SoundActorTest&, RefusingHolder&)> arrange;
    };
    // The last case needs a stream of its own, since a sound fed from the context never asks for
    // the stream channel.
    const Case cases[] = {
        {"the device is taken by another program", false,
         [](SoundActorTest& t, RefusingHolder&) { t.machine.failures.open = platform::wave_result::kAllocated; }},
        {"the sound channel is held and not given up", false,
         [](SoundActorTest& t, RefusingHolder& holder) { t.channels.Claim(&holder, SoundActor::kSoundChannel); }},
        {"its stream's channel is held and not given up", true,
         [](SoundActorTest& t, RefusingHolder& holder) { t.channels.Claim(&holder, SoundActor::kStreamChannel); }},
    };
    const SoundData sound = Pcm16Sound(SineWave(330.0, 0.3, 0.2), 22050, kLE);
    AddSoundStream(20, "owns", sound);
    uint16_t id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The channels keep a pointer to the holder, so it has to live until both releases at the
        // end of the pass.
        RefusingHolder holder;
        SoundActor& actor = MakeSound(++id, [&](FieldWriter& out) {
            if (c.own_stream) test_support::WriteSoundStreamParameter(out, 20);
            WriteSoundParameters(out, sound, "owns");
            WriteLoggingHandler(out, 21, bc::ValueForm::None(), 21);
        });
        // A sound with its own stream must not be fed here: it would open its feed itself on Play.
        if (!c.own_stream) FeedContextStream(20);
        c.arrange(*this, holder);
        actor.Play();
        RunFor(20);
        EXPECT_EQ(EventsOf(id), (std::vector<uint32_t>{21}));
        EXPECT_EQ(ran, (std::vector<double>{21}));
        EXPECT_EQ(Call(actor, SoundActor::kBusyMethod), 0);
        EXPECT_FALSE(actor.HoldsChannel(SoundActor::kSoundChannel));
        EXPECT_FALSE(actor.HoldsChannel(SoundActor::kStreamChannel));
        EXPECT_FALSE(actor.IsFeedOpen());
        EXPECT_EQ(player.ChannelCount(), 0u);
        // The simulated machine and the channels are shared by the cases. Left as they were, a
        // failing open or a held channel would make the next case fail to start for the wrong
        // reason.
        machine.failures.open = 0;
        channels.Release(&holder, SoundActor::kSoundChannel);
        channels.Release(&holder, SoundActor::kStreamChannel);
        ran.clear();
        Forget(actor);
    }
}

TEST_F(SoundActorTest, AContextStreamSoundTakesItsChunksFromTheContextAndOpensNoFeed) {
    // Half a second in blocks of 5000 samples gives several blocks, so the check on BlocksReceived
    // covers more than a single delivery.
    const SoundData sound = Pcm16Sound(SineWave(440.0, 0.3, 0.5), 5000, kLE);
    AddSoundStream(kContextStream, "ctxs", sound);
    SoundActor& actor = MakeSound(3, [&](FieldWriter& out) { WriteSoundParameters(out, sound, "ctxs"); });
    EXPECT_TRUE(actor.IsHandlerRegistered()) << "from OnLoaded";

    FeedContextStream(kContextStream);
    EXPECT_EQ(actor.Stream().BlocksReceived(), sound.BlockCount());
    EXPECT_FALSE(actor.IsHandlerRegistered()) << "every block is in";
    // Clears away the context's own finished feed. After this a FeedCount of 0 following Play
    // shows that the actor opened none.
    core.registry.PurgeFinishedFeeds();
    actor.Play();
    EXPECT_FALSE(actor.IsFeedOpen());
    EXPECT_EQ(core.registry.FeedCount(), 0u);
    EXPECT_FALSE(actor.HoldsChannel(SoundActor::kStreamChannel));
    EXPECT_TRUE(actor.HoldsChannel(SoundActor::kSoundChannel));
    EXPECT_TRUE(RunUntil(3, 15));
    // The sound channel is held for as long as the sound plays and is given back with its end.
    EXPECT_FALSE(actor.HoldsChannel(SoundActor::kSoundChannel));
}

TEST_F(SoundActorTest, EveryCueUpToThePositionFiresInOrderInOnePass) {
    const SoundData sound = Pcm16Sound(SineWave(440.0, 0.3, 1.0), 22050, kLE);
    AddSoundStream(kContextStream, "cues", sound);
    SoundActor& actor = MakeSound(4, [&](FieldWriter& out) {
        WriteSoundParameters(out, sound, "cues");
        WriteLoggingHandler(out, 5, bc::ValueForm::Time(0.0), 100);
        WriteLoggingHandler(out, 5, bc::ValueForm::Time(0.2), 102);
        WriteLoggingHandler(out, 5, bc::ValueForm::Time(0.1), 101);
        WriteLoggingHandler(out, 5, bc::ValueForm::Time(0.1), 111);  // stands before 101
        WriteLoggingHandler(out, 5, bc::ValueForm::Time(0.6), 106);
    });
    FeedContextStream(kContextStream);
    actor.Play();
    // 300 ms of sound before the engine's clock is ticked again.
    for (int i = 0; i < 60; ++i) StepDevice();
    DispatchEvents();
    // The position is 0.3 s, so the cues at 0.0, 0.1 and 0.2 are due and the one at 0.6 waits.
    // They run by time, not in the order written: 102 was written second but comes last. The two
    // at 0.1 run newest first, 111 before 101.
    EXPECT_EQ(ran, (std::vector<double>{100, 111, 101, 102}));
    using test_support::CueCall;
    // One entry for each cue time, not for each handler: the two handlers at 0.1 share one.
    EXPECT_EQ(cues, (std::vector<CueCall>{{4, 0.0, 1}, {4, 0.1, 1}, {4, 0.2, 1}}));

    // Brings the position to about 0.7 s, past the last cue.
    RunFor(400);
    EXPECT_EQ(ran.back(), 106);
    EXPECT_EQ(cues.size(), 4u);
    ASSERT_TRUE(RunUntil(4, 15));
    EXPECT_EQ(ran.size(), 5u) << "each cue once";
}

TEST_F(SoundActorTest, ACueThatPlaysItsSoundAgainWaitsForTheNewStart) {
    const SoundData sound = Pcm16Sound(SineWave(440.0, 0.3, 1.0), 22050, kLE);
    AddSoundStream(kContextStream, "agin", sound);
    // The native function below needs the actor, which is made after it is defined. The pointer is
    // filled in before anything plays.
    SoundActor* self = nullptr;
    std::vector<uint64_t> fired_ms;
    // The cue's script plays its own sound again, the first time.
    constexpr uint16_t kPlayAgain = 41;
    scripts.functions.DefineNative(kPlayAgain, [&](LoadedContext*, ScriptValue&, uint16_t, const ScriptValue*) {
        fired_ms.push_back(NowMs());
        // Plays again on the first call alone. Otherwise each new start would reach its cue at 0.1
        // s and start over, and the sound would never get further.
        if (fired_ms.size() == 1) self->Play();
    });
    SoundActor& actor = MakeSound(15, [&](FieldWriter& out) {
        test_support::WriteKeepDataParameter(out, 0);
        WriteSoundParameters(out, sound, "agin");
        WriteHandlerParameter(out, 5, bc::ValueForm::Time(0.1), bc::Block{bc::CallFunction(kPlayAgain, {})});
    });
    self = &actor;
    FeedContextStream(kContextStream);
    actor.Play();
    // 300 ms of sound before the engine's clock is ticked again.
    for (int i = 0; i < 60; ++i) StepDevice();
    // Taken before the dispatch, because the cue and its restart both happen inside it, without
    // the device moving on. The new start's cue is then due 100 ms after this time.
    const uint64_t restarted_ms = NowMs();
    DispatchEvents();
    EXPECT_EQ(fired_ms.size(), 1u) << "the new start's cue is not yet due";
    RunFor(400);
    ASSERT_EQ(fired_ms.size(), 2u);
    EXPECT_NEAR(static_cast<double>(fired_ms[1] - restarted_ms), 100.0, 30.0);
    // The 20 is the first play broken off by the second. There is no 15, as 400 ms of a one-second
    // sound have been played since the restart.
    EXPECT_EQ(EventsOf(15), (std::vector<uint32_t>{31, 20, 31}));
}

TEST_F(SoundActorTest, LosingTheSoundChannelStopsWith20AndGivesBothChannelsBack) {
    const SoundData own = Pcm16Sound(SineWave(440.0, 0.3, 2.0), 22050, kLE);
    AddSoundStream(20, "owns", own);
    const SoundData other = Pcm16Sound(SineWave(220.0, 0.3, 0.3), 22050, kLE);
    AddSoundStream(kContextStream, "othr", other);

    SoundActor& first = MakeSound(5, [&](FieldWriter& out) {
        test_support::WriteSoundStreamParameter(out, 20);
        WriteSoundParameters(out, own, "owns");
        WriteLoggingHandler(out, 20, bc::ValueForm::None(), 20);
    });
    SoundActor& second = MakeSound(6, [&](FieldWriter& out) { WriteSoundParameters(out, other, "othr"); });
    FeedContextStream(kContextStream);

    first.Play();
    EXPECT_TRUE(first.IsFeedOpen());
    // Channel 1 is the stream's and channel 2 the sound's. A sound with its own stream needs both.
    EXPECT_EQ(channels.Holder(1), &first);
    EXPECT_EQ(channels.Holder(2), &first);
    // Long enough for the first sound's stream to bring a block and for the sound to start, so its
    // 31 stands before the 20.
    RunFor(1200);
    second.Play();
    EXPECT_EQ(channels.Holder(2), &second);
    // The second sound takes its blocks from the context and claims channel 2 alone. Channel 1 is
    // empty because the first sound gave it up as well, not because another took it.
    EXPECT_EQ(channels.Holder(1), nullptr);
    EXPECT_FALSE(first.HoldsChannel(1));
    EXPECT_FALSE(first.HoldsChannel(2));
    EXPECT_FALSE(first.IsFeedOpen());
    // The channels have changed hands within Play itself; the 20 and its handler need a pass of
    // the event loop.
    RunFor(20);
    EXPECT_EQ(EventsOf(5), (std::vector<uint32_t>{31, 20}));
    EXPECT_EQ(ran, (std::vector<double>{20}));
    EXPECT_TRUE(RunUntil(6, 15));
}

TEST_F(SoundActorTest, PauseAndResumeReadTheOwnStreamAgainFromTheCurrentBlock) {
    // Three blocks of one second each, filled with 1000, 2000 and 3000, so the samples heard after
    // the resume show which blocks were played.
    std::vector<int16_t> samples = Constant(1000, 22050);
    for (const int16_t value : {2000, 3000}) {
        const std::vector<int16_t> block = Constant(value, 22050);
        samples.insert(samples.end(), block.begin(), block.end());
    }
    const SoundData sound = Pcm16Sound(samples, 22050, kLE);
    const StreamFileBuilder stream = AddSoundStream(20, "thre", sound);
    SoundActor& actor = MakeSound(9, [&](FieldWriter& out) {
        test_support::WriteSoundStreamParameter(out, 20);
        WriteSoundParameters(out, sound, "thre");
    });

    actor.Play();
    // A block a second (the first comes with the second feed block, after
    // the header); the channel starts with the second block.
    RunFor(1500);
    EXPECT_EQ(actor.Stream().BlocksReceived(), 1);
    // Steps until the second block is the current one, and the count of 1000 keeps a sound that
    // never gets there from hanging the test. The 500 ms after it then put the pause in the middle
    // of that block.
    for (int i = 0; i < 1000 && actor.Stream().CurrentBlock() < 2; ++i) Step();
    RunFor(500);
    ASSERT_EQ(actor.Stream().CurrentBlock(), 2);
    const uint32_t second_block_start = static_cast<uint32_t>(stream.Placements()[1].start);
    EXPECT_EQ(actor.Stream().CurrentBlockPosition(), second_block_start);

    actor.Pause();
    EXPECT_FALSE(actor.IsFeedOpen());
    EXPECT_FALSE(actor.HoldsChannel(1));
    EXPECT_FALSE(actor.HoldsChannel(2));
    EXPECT_EQ(Call(actor, SoundActor::kPausedMethod), 1);
    RunFor(500);
    // The number of bytes played so far. The counts at the end start from here and leave out what
    // was heard before the pause.
    const size_t paused_at = machine.played.size();

    Call(actor, SoundActor::kResumeMethod);
    ASSERT_TRUE(actor.IsFeedOpen());
    // Resuming sets the count back to the blocks before the current one: the second was in hand,
    // but the pause dropped it and it must be read again.
    EXPECT_EQ(actor.Stream().BlocksReceived(), 1) << "the first block counts as had";
    RunFor(1500);
    EXPECT_EQ(actor.Stream().BlocksReceived(), 2) << "the stream is read again from the second block";
    ASSERT_TRUE(RunUntil(9, 15));
    EXPECT_EQ(CountSamples(machine.played, paused_at, 1000), 0u);
    // About half of this block was already heard before the pause. A sound with its own stream
    // resumes at the start of its current block, so all 22050 samples come again.
    EXPECT_EQ(CountSamples(machine.played, paused_at, 2000), 22050u) << "the whole second block again";
    EXPECT_EQ(CountSamples(machine.played, paused_at, 3000), 22050u);
    // A resume posts no second 31, and the pause leaves no event of its own.
    EXPECT_EQ(EventsOf(9), (std::vector<uint32_t>{31, 15}));
}

// What a pause drops from the channel was never heard: the position stays
// where the pause froze it, a cue past it waits, and a resume runs on from
// there.
TEST_F(SoundActorTest, APausedSoundsPositionStaysWhereItFrozeAndItsCuesWait) {
    const SoundData sound = Pcm16Sound(SineWave(440.0, 0.3, 3.0), 22050, kLE);
    AddSoundStream(kContextStream, "paus", sound);
    SoundActor& actor = MakeSound(16, [&](FieldWriter& out) {
        test_support::WriteKeepDataParameter(out, 0);
        WriteSoundParameters(out, sound, "paus");
        // Lies beyond the pause but within the blocks already given to the channel. If blocks
        // dropped by the pause counted as played, the position would jump ahead and this cue would
        // fire at once.
        WriteLoggingHandler(out, 5, bc::ValueForm::Time(2.5), 250);
    });
    FeedContextStream(kContextStream);
    actor.Play();
    RunFor(300);
    const double at_pause = actor.Stream().GetPosition();
    EXPECT_NEAR(at_pause, 0.30, 0.02);

    actor.Pause();
    EXPECT_NEAR(actor.Stream().GetPosition(), at_pause, 1e-9);
    RunFor(500);
    EXPECT_NEAR(actor.Stream().GetPosition(), at_pause, 1e-9) << "frozen while paused";
    EXPECT_TRUE(ran.empty()) << "the cue at 2.5 s waits";

    // The blocks are kept, so the sound goes on from the frozen position itself, not from the
    // start of a block.
    actor.Resume(0);
    RunFor(300);
    EXPECT_NEAR(actor.Stream().GetPosition(), at_pause + 0.30, 0.02);
    EXPECT_TRUE(ran.empty());
    // About 0.6 s have been heard, so some 2.4 s are left; the limit of 5000 ms leaves room for
    // them.
    ASSERT_TRUE(RunUntil(16, 15, 5000));
    EXPECT_EQ(ran, (std::vector<double>{250}));
}

// The whole title pauses the wave player: the sound's clock stops with the
// device, and runs on from the next mix once the device plays again.
TEST_F(SoundActorTest, APausedTitlesSoundClockStopsWithTheDevice) {
    const SoundData sound = Pcm16Sound(SineWave(440.0, 0.3, 2.0), 22050, kLE);
    AddSoundStream(kContextStream, "titl", sound);
    SoundActor& actor = MakeSound(17, [&](FieldWriter& out) { WriteSoundParameters(out, sound, "titl"); });
    FeedContextStream(kContextStream);
    actor.Play();
    RunFor(400);
    const double at_pause = actor.Stream().GetPosition();
    EXPECT_NEAR(at_pause, 0.40, 0.02);
    // Pauses the player under the sound; the actor itself is not told to pause and keeps its
    // channel.
    player.Pause();
    RunFor(1000);
    EXPECT_NEAR(actor.Stream().GetPosition(), at_pause, 0.002);
    player.Resume();
    RunFor(300);
    // The clock runs again from the next mix and not from the call to Resume, so after 300 ms the
    // position may have gained less than 0.3 s but not more.
    EXPECT_GT(actor.Stream().GetPosition(), at_pause + 0.1);
    EXPECT_LE(actor.Stream().GetPosition(), at_pause + 0.3);
}

TEST_F(SoundActorTest, KeptAdpcmBlocksSurvivePausesReplaysAndDestruction) {
    const SoundData sound = test_support::AdpcmSound(SineWave(500.0, 0.4, 0.75), 5512);
    AddSoundStream(kContextStream, "kept", sound);
    SoundActor& actor = MakeSound(11, [&](FieldWriter& out) {
        test_support::WriteKeepDataParameter(out, 0);
        WriteSoundParameters(out, sound, "kept");
    });
    FeedContextStream(kContextStream);
    // All blocks are listed before playing starts. The same number after the pause, the resume and
    // the end shows that none was lost or taken in twice.
    ASSERT_EQ(actor.Stream().ListedBlocks(), static_cast<size_t>(sound.BlockCount()));

    actor.Play();
    RunFor(300);
    actor.Pause();
    RunFor(100);
    actor.Resume(0);
    ASSERT_TRUE(RunUntil(11, 15));
    // ADPCM blocks are expanded into copies for the channel. A copy must be freed both when it has
    // been played and when a pause drops it; the listed blocks stay as they came.
    EXPECT_EQ(actor.Stream().HandedOutBlocks(), 0u) << "every expanded copy was freed";
    EXPECT_EQ(actor.Stream().ListedBlocks(), static_cast<size_t>(sound.BlockCount()));

    events.clear();
    actor.Play();
    ASSERT_TRUE(RunUntil(11, 15));
    actor.Play();
    RunFor(100);
    EXPECT_EQ(EventsOf(11), (std::vector<uint32_t>{31, 15, 31}));
    // Destroying the actor in the middle of a play must take its channel out of the player. The
    // run that follows gives the device time to touch anything left behind.
    Forget(actor);  // while it plays
    RunFor(300);
    EXPECT_EQ(player.ChannelCount(), 0u);
}

// Stream data are untrusted: a format record whose block count the stream
// does not bear out still ends the sound once what there is has been heard.
TEST_F(SoundActorTest, ASoundWhoseBlocksRunOutBeforeItsCountEndsWhenTheyHaveBeenHeard) {
    struct Case {
        const char* what;
        bool own_stream;
        // The count written in the format record; the stream itself holds two blocks in every
        // case.
        int16_t declared_blocks;
    };
    const Case cases[] = {
        {"context stream, block count 0", false, 0},
        {"context stream, more blocks declared than present", false, 5},
        {"own stream, block count 0", true, 0},
        {"own stream, more blocks declared than present", true, 5},
    };
    // Two blocks of a quarter of a second each.
    const SoundData sound = Pcm16Sound(Constant(1200, 11024), 5512, kLE);
    ASSERT_EQ(sound.BlockCount(), 2);
    uint16_t id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // Samples are counted from byte 0 below, so the output of earlier cases has to go.
        machine.played.clear();
        const uint16_t stream_id = c.own_stream ? 21 : kContextStream;
        AddSoundStream(stream_id, "shrt", sound);
        SoundActor& actor = MakeSound(++id, [&](FieldWriter& out) {
            if (c.own_stream) test_support::WriteSoundStreamParameter(out, stream_id);
            test_support::WriteSoundChunkIdParameter(out, "shrt");
            // The format is written by hand here so that its block count can differ from the
            // sound's real one.
            out.Int16(SoundActor::kFormatParameter);
            test_support::WriteSoundFormat(out, c.declared_blocks, sound.rate, sound.channels, sound.format_bits);
        });
        if (!c.own_stream) FeedContextStream(kContextStream);

        actor.Play();
        ASSERT_TRUE(RunUntil(id, 15, 6000));
        EXPECT_EQ(EventsOf(id), (std::vector<uint32_t>{31, 15}));
        EXPECT_EQ(Call(actor, SoundActor::kBusyMethod), 0);
        EXPECT_FALSE(actor.Stream().HasChannel());
        EXPECT_FALSE(actor.HoldsChannel(SoundActor::kSoundChannel));
        EXPECT_FALSE(actor.HoldsChannel(SoundActor::kStreamChannel));
        EXPECT_FALSE(actor.IsFeedOpen());
        EXPECT_EQ(player.ChannelCount(), 0u);
        // A declared count of 0 makes the sound an empty one, which starts and ends unheard
        // although two blocks are present. With 5 declared, the two that exist are played, 11024
        // samples in all.
        const size_t heard = c.declared_blocks == 0 ? 0u : sound.samples;
        EXPECT_EQ(CountSamples(machine.played, 0, 1200), heard) << "every block present, or none of an empty sound";
        Forget(actor);
        core.registry.PurgeFinishedFeeds();
    }
}

// A sound played again after its unkept blocks went, with nothing to bring
// them again, has nothing to play: it ends rather than waiting for ever.
TEST_F(SoundActorTest, AContextSoundPlayedAgainWithoutItsBlocksEnds) {
    // Made without the keep parameter, so the first play uses its blocks up.
    SoundActor& actor = ShortSound(70);
    actor.Play();
    ASSERT_TRUE(RunUntil(70, 15));
    events.clear();
    actor.Play();
    ASSERT_TRUE(RunUntil(70, 15, 1000));
    // The second play still posts a start and an end like any other, so scripts waiting for the 15
    // go on.
    EXPECT_EQ(EventsOf(70), (std::vector<uint32_t>{31, 15}));
    EXPECT_FALSE(actor.HoldsChannel(SoundActor::kSoundChannel));
}

TEST_F(SoundActorTest, ACopyFirstSoundAsksForItsCopyAndFollowsTheOutcome) {
    // The test never hands this service to the actors; it has to exist before they ask for a copy.
    test_support::FakeStreamCopyService cache;
    const auto copy_first = [](FieldWriter& out) {
        test_support::WriteSoundStreamParameter(out, 40);
        test_support::WriteCacheParameter(out, 1);
    };
    SoundActor& waiting = ShortSound(12, copy_first);
    ASSERT_EQ(waiting.GetDataMode(), SoundActor::kCopiedFirst);
    // The service accepts the request but does not start on it. Until the start event comes, the
    // sound keeps reading its own stream 40 and answers that no copy is available.
    cache.wait = true;
    Call(waiting, SoundActor::kRequestCopyMethod);
    ASSERT_EQ(cache.requests.size(), 1u);
    EXPECT_EQ(cache.requests[0].source_stream_id, 40);
    EXPECT_EQ(Call(waiting, SoundActor::kCopyAvailableMethod), 0) << "waiting behind another copy";
    EXPECT_EQ(waiting.StreamId(), 40);
    core.loop.PostEvent(*cache.requests[0].start);  // 37: the copy has started
    DispatchEvents();
    EXPECT_EQ(waiting.StreamId(), cache.requests[0].copy_stream_id);
    EXPECT_EQ(Call(waiting, SoundActor::kCopyAvailableMethod), 1) << "a copy being written reads";
    core.loop.PostEvent(*cache.requests[0].completion);  // 36
    DispatchEvents();
    EXPECT_EQ(Call(waiting, SoundActor::kCopyAvailableMethod), 1);

    // Now the copy starts within the request, so the sound changes to the copy's stream during the
    // call, without waiting for a start event.
    cache.wait = false;
    SoundActor& at_once = ShortSound(13, copy_first);
    Call(at_once, SoundActor::kRequestCopyMethod);
    EXPECT_EQ(at_once.StreamId(), cache.requests[1].copy_stream_id) << "the copy started at once";
    core.loop.PostEvent(*cache.requests[1].failure);  // 35: back to its own stream
    DispatchEvents();
    EXPECT_EQ(at_once.StreamId(), 40);
    // After a failure the sound is an ordinary one on its own stream and no longer asks for its
    // copy first.
    EXPECT_EQ(at_once.GetDataMode(), SoundActor::kNormal);

    // A request refused outright has the same outcome as a copy that fails later, but at once and
    // with no event to dispatch.
    cache.fail = true;
    SoundActor& refused = ShortSound(14, copy_first);
    Call(refused, SoundActor::kRequestCopyMethod);
    EXPECT_EQ(refused.GetDataMode(), SoundActor::kNormal);
    EXPECT_EQ(refused.StreamId(), 40);
}

}  // namespace
}  // namespace vardo
