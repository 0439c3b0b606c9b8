#include "engine/actors/media/stream_movie_actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/actors/media/sound_stream.h"
#include "engine/runtime/streams/data_rate_meter.h"
#include "tests/engine/actors/media/movie_fixture.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::FrameItemSpec;
using test_support::MovieFixture;
using test_support::MovieStreamBuilder;
using test_support::SolidFrameImage;

constexpr auto kLE = ByteOrder::LittleEndian;
using Movie = StreamMovieActor;

// Frames of a tenth of a second; frame i shows image i + 1 for its tenth.
MovieStreamBuilder FramesOf(int frames, int32_t width, int32_t height, double seconds = 0.1) {
    MovieStreamBuilder movie(kLE, MovieFixture::Ids(), seconds);
    for (int i = 0; i < frames; ++i) {
        movie.Frame().Image(SolidFrameImage(i + 1, 0, static_cast<uint8_t>(20 + i), width, height));
        movie.Items({{.start = i * 100, .end = (i + 1) * 100, .x = static_cast<int16_t>(4 * i), .image = i + 1}});
    }
    return movie;
}
// Five small frames: all of them come in the feed's first block.
MovieStreamBuilder SmallMovie() { return FramesOf(5, 16, 16); }
// Five frames of 30,000 bytes: a block of the feed brings about one, and
// playing may start only once four have arrived.
MovieStreamBuilder BigMovie() { return FramesOf(5, 200, 150); }

// Logs the tag of its event for each event a movie posts.
void WriteEventLoggers(FieldWriter& out) {
    for (const int event : {1, 16, 22, 23, 32, 33}) {
        MovieFixture::WriteLoggingHandler(out, event, bc::ValueForm::None(), event);
    }
}

// A holder of channel 2 that never gives it up.
class StubbornHolder final : public ChannelHolder {
public:
    int YieldChannel(int) override { return 1; }
};
class YieldingHolder final : public ChannelHolder {
public:
    int YieldChannel(int) override { return 0; }
};
StubbornHolder stubborn_holder;
YieldingHolder yielding_holder;

class StreamMovieTest : public MovieFixture {
public:
    Movie& Logged(const std::function<void(FieldWriter&)>& more = {}, uint16_t stream_id = kMovieStream) {
        return MakeMovie(
            [&](FieldWriter& out) {
                WriteEventLoggers(out);
                if (more) more(out);
            },
            Rect(0, 0, 640, 480), stream_id);
    }
    // A movie whose chunks come in a stream it does not read itself (a
    // context's): a pause while it prepares holds no feed, and its data
    // arrive all the same.
    static constexpr uint16_t kOtherStream = 31;
    bool WaitForState(Movie& movie, uint16_t state, uint32_t limit_ms = 5000) {
        return PassUntil([&] { return movie.PlayMachineState() == state; }, limit_ms);
    }
};

TEST_F(StreamMovieTest, TheFramePlanFollowsTheDeadlinesOfTheFrames) {
    struct Case {
        const char* what;
        double seconds;
        std::vector<int32_t> sizes;
        double rate;
        std::vector<double> deadlines;
        int16_t start_frame;
    };
    const Case cases[] = {
        // e = 1.5 d for the last frame; each earlier one a frame sooner, less its reading time.
        {"frames read in a frame's time", 0.1, {20480, 20480, 20480, 20480}, 204800, {-0.25, -0.15, -0.05, 0.05}, 2},
        {"a frame too big for its time pulls the earlier deadlines back",
         0.1,
         {0, 0, 40960, 0},
         204800,
         {-0.15, -0.15, -0.15, 0.15},
         2},
        {"every deadline negative: the last frame must have arrived", 0.1, {1 << 20, 1 << 20, 1 << 20}, 204800,
         {-15.31, -10.19, -5.07}, 2},
        {"one frame", 0.5, {102400}, 204800, {-1.25}, 0},
        {"no frames", 0.1, {}, 204800, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Movie::FramePlan plan = Movie::PlanFrames(c.seconds, c.sizes, c.rate);
        ASSERT_EQ(plan.deadlines.size(), c.deadlines.size());
        for (size_t i = 0; i < c.deadlines.size(); ++i) EXPECT_NEAR(plan.deadlines[i], c.deadlines[i], 0.01) << i;
        EXPECT_EQ(plan.start_frame, c.start_frame);
    }
}

TEST_F(StreamMovieTest, WithoutAMeasuredRateTheCeilingIsUsed) {
    EXPECT_EQ(Movie::DataRate(), 204800);
    DataRateMeter meter;  // nothing measured yet: 0
    EXPECT_EQ(Movie::DataRate(), 204800);
}

TEST_F(StreamMovieTest, PlayMachineSequences) {
    using Action = std::function<void(StreamMovieTest&, Movie&)>;
    const auto method = [](uint16_t id) { return Action([id](StreamMovieTest&, Movie& m) { Call(m, id); }); };
    const Action play = method(Movie::kPlayMethod);
    const Action stop = method(Movie::kStopMethod);
    const Action pause = method(Movie::kPauseMethod);
    const Action resume = method(Movie::kResumeMethod);
    const auto passes = [](uint32_t ms) { return Action([ms](StreamMovieTest& t, Movie&) { t.Passes(ms); }); };
    const auto state = [](uint16_t expected) {
        return Action([expected](StreamMovieTest&, Movie& m) { EXPECT_EQ(m.PlayMachineState(), expected); });
    };
    const auto wait_for = [](uint16_t expected) {
        return Action([expected](StreamMovieTest& t, Movie& m) { EXPECT_TRUE(t.WaitForState(m, expected)); });
    };
    const auto posted = [](std::vector<uint32_t> expected) {
        return Action([expected](StreamMovieTest& t, Movie& m) { EXPECT_EQ(t.EventsOf(m.Id()), expected); });
    };
    struct Case {
        const char* what;
        MovieStreamBuilder stream;
        std::function<void(FieldWriter&)> parameters;
        std::vector<Action> actions;
        uint16_t state;
        std::vector<uint32_t> events;
        std::vector<double> ran;
    };
    const auto unavailable = [](FieldWriter& out) { out.Int16(Movie::kInstallParameter).Byte(0); };
    MovieStreamBuilder no_frames(kLE, Ids(), 0.1);
    const Case cases[] = {
        {"a small movie is ready at once and plays", SmallMovie(), {}, {play, state(Movie::kPlaying), passes(20)},
         Movie::kPlaying, {33}, {33}},
        {"206 on a playing movie posts 22, then prepares again",
         BigMovie(),
         {},
         {play, state(Movie::kPreparing), wait_for(Movie::kPlaying), play, state(Movie::kPreparing), passes(20),
          posted({33, 22})},
         Movie::kPreparing,
         {33, 22},
         {33, 22}},
        {"a pause and a resume while preparing prepare on",
         BigMovie(),
         {},
         {play, pause, resume, state(Movie::kPreparingResumed), wait_for(Movie::kPlaying), passes(20)},
         Movie::kPlaying,
         {33},
         {33}},
        {"pausing and resuming a playing movie",
         SmallMovie(),
         {},
         {play, passes(20), pause, state(Movie::kPaused), Action([](StreamMovieTest&, Movie& m) {
              EXPECT_EQ(CallNumber(m, Movie::kPausedMethod), 1.0);
          }),
          passes(1000), resume, state(Movie::kPlayingResumed), Action([](StreamMovieTest&, Movie& m) {
              EXPECT_EQ(CallNumber(m, Movie::kPausedMethod), 0.0);
          })},
         Movie::kPlayingResumed,
         {33},
         {33}},
        {"207 on a playing movie posts 32", SmallMovie(), {}, {play, passes(20), stop, passes(20)}, Movie::kStopped,
         {33, 32}, {33, 32}},
        {"207 after the end, before the 16 is handled, runs the 32 handlers",
         SmallMovie(),
         {},
         {play, Action([](StreamMovieTest& t, Movie& m) {
              // The end is found in an idle pass; its 16 waits for the next pass.
              ASSERT_TRUE(t.WaitForState(m, Movie::kStopped));
              EXPECT_TRUE(m.IsEndPending());
              EXPECT_EQ(CallNumber(m, Movie::kBusyMethod), 1.0);
              Call(m, Movie::kStopMethod);
          }),
          passes(20)},
         Movie::kStopped,
         {33, 16},
         {33, 32}},
        {"an unavailable movie fails to start", SmallMovie(), unavailable, {play, passes(20)}, Movie::kStopped, {23},
         {23}},
        {"a frame table without frames fails to start", std::move(no_frames), {}, {play, passes(20)}, Movie::kStopped,
         {23}, {23}},
        {"a frame table of no usable duration fails to start", FramesOf(2, 4, 4, std::nan("")), {}, {play, passes(20)},
         Movie::kStopped, {23}, {23}},
        {"a frame table of a negative duration fails to start", FramesOf(2, 4, 4, -0.1), {}, {play, passes(20)},
         Movie::kStopped, {23}, {23}},
        {"a refused sound channel fails to start",
         SmallMovie(),
         {},
         {Action([](StreamMovieTest& t, Movie&) {
              t.channels.Claim(&stubborn_holder, 2);
          }),
          play, passes(20), Action([](StreamMovieTest& t, Movie&) {
              t.channels.Release(&stubborn_holder, 2);
          })},
         Movie::kStopped,
         {23},
         {23}},
        {"another claimant of the sound channel stops the movie with 22",
         SmallMovie(),
         {},
         {play, passes(20), Action([](StreamMovieTest& t, Movie& m) {
              EXPECT_EQ(t.channels.Claim(&yielding_holder, 2), kClaimGranted);
              EXPECT_FALSE(m.HoldsChannel(2));
              t.channels.Release(&yielding_holder, 2);
          }),
          passes(20)},
         Movie::kStopped,
         {33, 22},
         {33, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        ran.clear();
        AddMovieStream(c.stream);
        Movie& movie = Logged(c.parameters);
        for (const Action& action : c.actions) action(*this, movie);
        EXPECT_EQ(movie.PlayMachineState(), c.state);
        EXPECT_EQ(EventsOf(movie.Id()), c.events);
        EXPECT_EQ(ran, c.ran);
        Forget(movie);
        Passes(20);
    }
}

// Its own feed would be held by the pause: the data come in another stream.
TEST_F(StreamMovieTest, APauseWhilePreparingWithTheReadyArrivingPostsNo33UntilTheResume) {
    AddMovieStream(SmallMovie(), kOtherStream);
    Movie& movie = Logged({}, 0);
    Call(movie, Movie::kPlayMethod);
    Call(movie, Movie::kPauseMethod);
    EXPECT_EQ(movie.PlayMachineState(), Movie::kPreparingPaused);
    FeedStream(kOtherStream);
    EXPECT_EQ(movie.PlayMachineState(), Movie::kReadyPaused);
    Passes(300);
    EXPECT_TRUE(EventsOf(movie.Id()).empty());
    EXPECT_EQ(movie.MovieTime(), 0.0) << "the clock waits";
    Call(movie, Movie::kResumeMethod);
    EXPECT_EQ(movie.PlayMachineState(), Movie::kPlayingAfterReady);
    Passes(20);
    EXPECT_EQ(EventsOf(movie.Id()), (std::vector<uint32_t>{33}));
    EXPECT_GT(movie.MovieTime(), 0.0);
}

TEST_F(StreamMovieTest, TheFeedIsHeldWhileItIsAheadAndReleasedByItsTimer) {
    AddMovieStream(BigMovie());
    Movie& movie = Logged();
    Call(movie, Movie::kPlayMethod);
    EXPECT_EQ(movie.FrameCount(), 5);
    EXPECT_EQ(movie.StartFrame(), 3);
    ASSERT_TRUE(WaitForState(movie, Movie::kPlaying));
    // Four frames in: the fifth is not due yet, so the feed waits.
    EXPECT_EQ(movie.FramesReceived(), 4);
    EXPECT_TRUE(movie.IsFeedHeld());
    EXPECT_EQ(movie.FeedMachineState(), Movie::kFeedHeld);
    ASSERT_TRUE(movie.HasFeedTimer());
    const double due = movie.Deadlines()[4];
    EXPECT_TRUE(PassUntil([&] { return !movie.IsFeedHeld(); }, 1000));
    EXPECT_NEAR(movie.MovieTime(), due, 0.011);
    // The last frame comes, and with every frame in the feed closes.
    EXPECT_TRUE(PassUntil([&] { return movie.AllFramesReceived(); }, 1000));
    EXPECT_EQ(movie.FeedMachineState(), Movie::kFeedClosed);
    EXPECT_EQ(movie.Feed(), nullptr);
    EXPECT_FALSE(movie.HoldsChannel(1));
    EXPECT_NEAR(movie.AvailableUntil(), 0.5, 1e-9);
}

// Its start frame comes in a later block of the feed: the ready comes from
// the feed, and the sound that cannot start stops the movie inside it.
// What is left of that arrival finds the movie stopped.
TEST_F(StreamMovieTest, AMovieWhoseSoundCannotStartStopsWithNothingLeftRunning) {
    refresher.Register();
    AddMovieStream(BigMovie());
    Movie& movie = Logged([](FieldWriter& out) {
        out.Int16(Movie::kFormatParameter);
        test_support::WriteSoundFormat(out, 4, 11025, 1, 16);  // a rate no channel takes
    });
    ASSERT_TRUE(movie.AudioTrack().HasSound());
    Call(movie, Movie::kPlayMethod);
    ASSERT_EQ(movie.PlayMachineState(), Movie::kPreparing);
    ASSERT_TRUE(WaitForState(movie, Movie::kStopped));
    Passes(20);
    EXPECT_EQ(EventsOf(movie.Id()), (std::vector<uint32_t>{33, 23}));
    EXPECT_FALSE(movie.HasFeedTimer());
    EXPECT_EQ(movie.FeedMachineState(), Movie::kFeedClosed);
    EXPECT_FALSE(movie.IsFeedHeld());
    EXPECT_FALSE(movie.AllFramesReceived());
    EXPECT_EQ(movie.AvailableUntil(), 0.0);
    EXPECT_FALSE(movie.HoldsChannel(1));
    EXPECT_FALSE(movie.HoldsChannel(2));
    EXPECT_TRUE(refresher.IsEnabled());
}

// A stream that gives out before the start frame has arrived never gets the
// movie ready: it fails to start as a movie whose sound cannot start does,
// and gives back its feed, its channels and the stage's redraw.
TEST_F(StreamMovieTest, AStreamEndingBeforeTheStartFrameFailsToStart) {
    refresher.Register();
    const MovieStreamBuilder whole = BigMovie();  // playing may start once four frames are in
    const auto first_frames = [&](int frames) {
        ChunkSequence chunks(kLE);
        chunks.Chunk(Ids().main, test_support::FrameTableRecord(kLE, 0.1, whole.FrameSizes()));
        for (int i = 0; i < frames; ++i) {
            chunks.Chunk(Ids().frames, test_support::FrameImageRecord(kLE, SolidFrameImage(i + 1, 0, 20, 200, 150)));
            chunks.Chunk(Ids().frames, test_support::FrameItemsRecord(
                                           kLE, std::vector<FrameItemSpec>{{.start = i * 100, .end = (i + 1) * 100,
                                                                            .image = i + 1}}));
            chunks.Chunk(Ids().main, test_support::FrameArrivedRecord(kLE));
        }
        return chunks;
    };
    struct Case {
        const char* what;
        std::optional<ChunkSequence> chunks;
    };
    const Case cases[] = {
        {"an empty stream", std::nullopt},
        {"only the frame table", first_frames(0)},
        {"two of the four frames it must wait for", first_frames(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        StreamFileBuilder stream(kLE);
        if (c.chunks) stream.Chunks(*c.chunks);
        AddStream(kMovieStream, stream);
        Movie& movie = Logged();
        Call(movie, Movie::kPlayMethod);
        EXPECT_TRUE(WaitForState(movie, Movie::kStopped, 3000));
        Passes(20);
        EXPECT_EQ(EventsOf(movie.Id()), (std::vector<uint32_t>{23}));
        EXPECT_EQ(movie.Feed(), nullptr);
        EXPECT_FALSE(movie.HoldsChannel(1));
        EXPECT_FALSE(movie.HoldsChannel(2));
        EXPECT_TRUE(refresher.IsEnabled()) << "the stage is redrawn again";
        EXPECT_EQ(CallNumber(movie, Movie::kBusyMethod), 0.0);
        Forget(movie);
        Passes(20);
    }
}

TEST_F(StreamMovieTest, ArrivalsPastTheFrameTableChangeNothing) {
    ChunkSequence chunks(kLE);
    const std::vector<int32_t> sizes = {100, 100};
    chunks.Chunk(Ids().main, test_support::FrameTableRecord(kLE, 0.1, sizes));
    chunks.Chunk(Ids().frames, test_support::FrameImageRecord(kLE, SolidFrameImage(1, 0, 5, 4, 4)));
    chunks.Chunk(Ids().frames, test_support::FrameItemsRecord(kLE, std::vector<FrameItemSpec>{{.end = 150, .image = 1}}));
    for (int i = 0; i < 5; ++i) chunks.Chunk(Ids().main, test_support::FrameArrivedRecord(kLE));
    StreamFileBuilder stream(kLE);
    stream.Chunks(chunks);
    AddStream(kMovieStream, stream);
    Movie& movie = Logged();
    Call(movie, Movie::kPlayMethod);
    EXPECT_EQ(movie.FramesReceived(), 2);
    EXPECT_TRUE(movie.AllFramesReceived());
    EXPECT_NEAR(movie.AvailableUntil(), 0.15, 1e-9) << "the last item's end";
    ASSERT_TRUE(WaitForState(movie, Movie::kStopped, 1000));
    Passes(20);
    EXPECT_EQ(EventsOf(movie.Id()), (std::vector<uint32_t>{33, 16}));
}

TEST_F(StreamMovieTest, TheIdlePassAnswersByWhatTheFrameTrackDid) {
    AddMovieStream(BigMovie());
    Movie& movie = Logged();
    Call(movie, Movie::kPlayMethod);
    ASSERT_TRUE(WaitForState(movie, Movie::kPlaying));
    // The second picture is decoded: a redraw follows.
    core.manual.AdvanceMicroseconds(110'000);
    EXPECT_EQ(movie.Poll(), 0);
    // Nothing new at the same time.
    EXPECT_EQ(movie.Poll(), 1);
    Call(movie, Movie::kPauseMethod);
    core.manual.AdvanceMicroseconds(300'000);
    EXPECT_EQ(movie.Poll(), 1) << "paused";
    Call(movie, Movie::kResumeMethod);
    // The clock runs far past the next frame's deadline while the feed is
    // held: the movie is late and drops its pictures without drawing.
    core.manual.AdvanceMicroseconds(400'000);
    EXPECT_GE(movie.MovieTime(), movie.Deadlines()[4]);
    EXPECT_EQ(movie.Poll(), 2);
}

// In a loop with nothing else to do the stage is redrawn only when an idle
// client asks: an item shown or hidden asks, even when its picture was
// decoded already. Played through the main loop itself.
TEST_F(StreamMovieTest, AnItemShownOrHiddenInAQuietLoopIsRedrawn) {
    refresher.Register();
    AddPainted(Rect(0, 0, 640, 480), 1, 100);  // behind the movie
    // One picture, at A's place until 100 ms and at B's until 300 ms.
    MovieStreamBuilder stream(kLE, Ids(), 0.1);
    stream.Frame().Image(SolidFrameImage(1, 0, 20, 16, 16));
    stream.Items({{.start = 0, .end = 100, .image = 1}, {.start = 100, .end = 300, .x = 100, .image = 1}});
    stream.Frame();
    stream.Frame();
    AddMovieStream(stream);
    Movie& movie = Logged();
    Call(movie, Movie::kPlayMethod);
    ASSERT_EQ(movie.PlayMachineState(), Movie::kPlaying);

    // A millisecond a pass, until the movie's clock is at 200 ms.
    int passes = 0;
    pump.SetIdleSleep([] {});
    pump.SetSoundService([&] {
        core.manual.AdvanceMicroseconds(1000);
        if (movie.MovieTime() >= 0.2 || ++passes > 2000) core.loop.Stop();
    });
    core.loop.Run();
    pump.SetSoundService({});
    ASSERT_LE(passes, 2000);
    EXPECT_EQ(display.PixelAt(105, 5), 20) << "B is shown";
    EXPECT_EQ(display.PixelAt(5, 5), 1) << "A is gone";
}

TEST_F(StreamMovieTest, WithoutASoundTrackTheMovieClockFindsTheEnd) {
    AddMovieStream(SmallMovie());
    Movie& movie = Logged();
    EXPECT_FALSE(movie.AudioTrack().HasSound());
    const uint64_t started = NowMs();
    Call(movie, Movie::kPlayMethod);
    EXPECT_FALSE(movie.IsAudioClock());
    ASSERT_TRUE(WaitForState(movie, Movie::kStopped, 2000));
    // The last item ends at 500 ms.
    EXPECT_NEAR(static_cast<double>(NowMs() - started), 500.0, 10.0);
    Passes(20);
    EXPECT_EQ(EventsOf(movie.Id()), (std::vector<uint32_t>{33, 16}));
    EXPECT_EQ(CallNumber(movie, Movie::kBusyMethod), 0.0);
}

TEST_F(StreamMovieTest, CuesRunOnTheMovieClockAndReachTheHook) {
    AddMovieStream(SmallMovie());
    Movie& movie = Logged([](FieldWriter& out) {
        WriteLoggingHandler(out, 5, bc::ValueForm::Time(0.25), 250);
        WriteLoggingHandler(out, 5, bc::ValueForm::Time(0.1), 100);
    });
    Call(movie, Movie::kPlayMethod);
    ASSERT_TRUE(WaitForState(movie, Movie::kStopped, 2000));
    Passes(20);
    EXPECT_EQ(ran, (std::vector<double>{33, 100, 250, 16}));
    ASSERT_EQ(hooks.size(), 2u);
    EXPECT_EQ(hooks[0], (test_support::HookCall{movie.Id(), 0.1, 1}));
    EXPECT_EQ(hooks[1], (test_support::HookCall{movie.Id(), 0.25, 1}));
}

// A movie paused while it prepares runs its cues once it is resumed.
TEST_F(StreamMovieTest, CuesRunAfterAPauseWhilePreparing) {
    AddMovieStream(SmallMovie(), kOtherStream);
    Movie& movie = Logged([](FieldWriter& out) { WriteLoggingHandler(out, 5, bc::ValueForm::Time(0.05), 50); }, 0);
    Call(movie, Movie::kPlayMethod);
    Call(movie, Movie::kPauseMethod);
    FeedStream(kOtherStream);
    ASSERT_EQ(movie.PlayMachineState(), Movie::kReadyPaused);
    Call(movie, Movie::kResumeMethod);
    Passes(200);
    EXPECT_EQ(ran, (std::vector<double>{33, 50}));
}

// The sound track keeps the movie clock: paused, it stays where the pause
// froze it and a cue past it waits; resumed, it runs on from there, and the
// sound with it: what the pause cut off is heard after the resume.
TEST_F(StreamMovieTest, APausedMoviesSoundClockStaysWhereItFrozeAndItsCuesWait) {
    // A second of sound, a tenth in each of ten frames.
    const test_support::SoundData sound = test_support::Pcm16Sound(test_support::SineWave(440, 0.3, 1.0), 2205, kLE);
    MovieStreamBuilder stream(kLE, Ids(), 0.1);
    for (int i = 0; i < 10; ++i) {
        stream.Frame().Image(SolidFrameImage(i + 1, 0, static_cast<uint8_t>(20 + i), 4, 4));
        stream.Items({{.start = i * 100, .end = (i + 1) * 100, .image = i + 1}});
        stream.SoundBlock(sound.blocks[static_cast<size_t>(i)]);
    }
    AddMovieStream(stream);
    Movie& movie = Logged([&](FieldWriter& out) {
        test_support::WriteSoundFormatParameter(out, sound);
        WriteLoggingHandler(out, 5, bc::ValueForm::Time(0.8), 800);
    });
    Call(movie, Movie::kPlayMethod);
    ASSERT_TRUE(movie.IsAudioClock());
    ASSERT_TRUE(PassUntil([&] { return movie.MovieTime() >= 0.3; }, 2000));
    const double at_pause = movie.MovieTime();

    Call(movie, Movie::kPauseMethod);
    EXPECT_NEAR(movie.MovieTime(), at_pause, 1e-9);
    Passes(500);
    EXPECT_NEAR(movie.MovieTime(), at_pause, 1e-9) << "frozen while paused";
    EXPECT_EQ(ran, (std::vector<double>{33})) << "the cue at 0.8 s waits";

    // The sound goes on from the start of its first block not yet heard:
    // the clock waits, never more than a block, while that is heard again.
    Call(movie, Movie::kResumeMethod);
    Passes(300);
    EXPECT_GE(movie.MovieTime(), at_pause + 0.3 - 0.1);
    EXPECT_LE(movie.MovieTime(), at_pause + 0.3 + 0.01);
    EXPECT_EQ(ran, (std::vector<double>{33}));
    ASSERT_TRUE(PassUntil([&] { return movie.PlayMachineState() == Movie::kStopped; }, 3000));
    Passes(20);
    EXPECT_EQ(ran, (std::vector<double>{33, 800, 16}));
    size_t sounding = 0;
    for (size_t i = 0; i + 1 < machine.played.size(); i += 2) sounding += (machine.played[i] | machine.played[i + 1]) != 0;
    EXPECT_GE(sounding, sound.samples - 100) << "none of the sound was lost";
}

TEST_F(StreamMovieTest, LayersShowHideTakeTheirZAndMoveBetweenStages) {
    AddMovieStream(SmallMovie());
    StageActor* stage = AddStage(Rect(0, 0, 320, 240), 3);
    Movie& movie = Logged([](FieldWriter& out) {
        test_support::WriteMovieLayerParameter(out, 7, 1, 40);
        test_support::WriteMovieLayerParameter(out, 8, 2, 60);
    });
    ASSERT_EQ(movie.Layers().size(), 2u);
    StreamMovieLayer* first = movie.LayerOfNumber(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Key(), 7);
    EXPECT_EQ(first->Parent(), &Root()) << "the layers join the movie's stage";
    EXPECT_EQ(first->RequestedRect(), movie.RequestedRect());
    EXPECT_EQ(CallNumber(movie, Movie::kLayerZMethod, {ScriptValue::OfPtok(1), Number(0)}), 40);
    Call(movie, Movie::kSetLayerZMethod, {ScriptValue::OfPtok(2), Number(-5)});
    EXPECT_EQ(movie.LayerOfNumber(2)->Z().value, -5);

    Call(movie, Movie::kHideMethod, {Number(1)});
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(movie.IsShown());
    Call(movie, Movie::kShowMethod, {Number(1)});
    EXPECT_TRUE(first->IsShown());
    Call(movie, Movie::kHideMethod, {Number(9)});  // no such layer
    EXPECT_TRUE(movie.IsShown());

    Call(movie, Movie::kLayerToStageMethod, {Number(1), ScriptValue::OfActorId(stage->Id())});
    EXPECT_EQ(first->Parent(), stage);
    // 381 moves it to the root only from the stage it names.
    Call(movie, Movie::kLayerToRootMethod, {Number(1), ScriptValue::OfActorId(movie.Id())});
    EXPECT_EQ(first->Parent(), stage);
    Call(movie, Movie::kLayerToRootMethod, {Number(1), ScriptValue::OfActorId(stage->Id())});
    EXPECT_EQ(first->Parent(), &Root());

    // Deleting the movie deletes its layers.
    Forget(movie);
    EXPECT_EQ(Root().Children().size(), 1u);
}

TEST_F(StreamMovieTest, MethodsOfAnInactiveMovieDoNothing) {
    AddMovieStream(SmallMovie());
    Movie& movie = MakeActor<Movie>(
        Movie::kClassId,
        [](FieldWriter& out) {
            test_support::WriteMovieStreamParameter(out, kMovieStream);
            test_support::WriteMovieChunkIdParameters(out, Ids());
        },
        false);
    Call(movie, Movie::kPlayMethod);
    EXPECT_EQ(movie.PlayMachineState(), Movie::kStopped);
    EXPECT_TRUE(Call(movie, Movie::kBusyMethod).GetType() == ScriptValueType::kNone);
    Destroy(movie);
}

}  // namespace
}  // namespace vardo
