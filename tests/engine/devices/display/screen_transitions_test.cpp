// The screen transitions on the headless screen, on a clock that moves 10 ms
// at every read (a wipe of 0.5 s reads it once a step, so step k is at
// k × 10 ms): every transition in every mode, the geometry of a few steps,
// durations of none and no number, clocks that hardly move, and golden
// frames of one step each of a wipe, a push and an iris.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/devices/display/display.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/streams/audio_pump.h"
#include "tests/engine/devices/display/display_fixture.h"
#include "tests/support/field_writer.h"
#include "tests/support/golden_frames.h"

namespace vardo {
namespace {

using test_support::DisplayFixture;
constexpr int kW = platform::kStageWidth;
constexpr int kH = platform::kStageHeight;
constexpr uint8_t kOld = 200;  // what the screen shows before

// The new picture: squares of 40 pixels in colours 1 to 160.
uint8_t NewPixel(int x, int y) { return static_cast<uint8_t>(1 + (x / 40 + 16 * (y / 40)) % 160); }

ScriptValue Mode(uint16_t token) { return ScriptValue::OfPtok(token); }
constexpr uint16_t kPlain = 0;
constexpr uint16_t kFromColour = 330;
constexpr uint16_t kIntoColour = 332;

class CountingPump final : public AudioPump {
public:
    void Pump(uint32_t milliseconds) override { calls.push_back(milliseconds); }
    std::vector<uint32_t> calls;
};

class ScreenTransitionsTest : public DisplayFixture {
protected:
    ScreenTransitionsTest() {
        PaletteBytes palette;
        for (int i = 0; i < kPaletteBytes; ++i) palette[i] = static_cast<uint8_t>(i * 7 % 256);
        display.SetNow(palette, 0, kPaletteEntries);
    }

    // The frame buffer holds the new picture, the screen the old one.
    void SetUp() override { Prepare(); }
    void Prepare() {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) display.Pixel(x, y) = NewPixel(x, y);
        }
        display.SetBlanked(false, 0);
        screen.FillRect(platform::kWholeStage, kOld);
        screen.Present();
        screen.ClearRecording();
        stage.dirty.Append(Rect(0, 0, 10, 10));
    }

    void Transition(uint16_t id, double seconds, uint16_t mode, double colour = 12, Point centre = {320, 240}) {
        Run(Call(id, {Seconds(seconds), Mode(mode), Number(colour), Number(centre.x), Number(centre.y)}));
    }

    // Where a recorded frame differs from the new picture (or from one colour).
    static int Differences(const platform::RecordedFrame& frame, int colour = -1) {
        int differences = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const int want = colour >= 0 ? colour : NewPixel(x, y);
                if (frame.IndexAt(x, y) != want) ++differences;
            }
        }
        return differences;
    }
    bool ScreenIsTheNewPicture() const {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (screen.IndexAt(x, y) != NewPixel(x, y)) return false;
            }
        }
        return true;
    }
    const platform::RecordedFrame& Step(size_t k) const { return screen.Frames().at(k); }
    bool IsNew(size_t step, int x, int y) const { return Step(step).IndexAt(x, y) == NewPixel(x, y); }
    bool IsOld(size_t step, int x, int y) const { return Step(step).IndexAt(x, y) == kOld; }
};

TEST_F(ScreenTransitionsTest, EveryTransitionInModes0And1EndsOnTheNewPictureStepByStep) {
    screen.KeepFrames(false);
    for (uint16_t id = 311; id <= 328; ++id) {
        for (const uint16_t mode : {kPlain, kFromColour}) {
            Prepare();
            CountingPump pump;
            Transition(id, 0.2, mode);
            const std::string what = std::to_string(id) + " mode " + std::to_string(mode);
            EXPECT_TRUE(ScreenIsTheNewPicture()) << what;
            EXPECT_FALSE(display.IsBlanked()) << what;
            EXPECT_EQ(stage.dirty.Count(), 0) << "the stage's dirty region emptied: " << what;
            const size_t frames = screen.PresentedHashes().size();
            EXPECT_GT(frames, 5u) << what;
            EXPECT_FALSE(screen.HasChanges()) << "the end is shown: " << what;
            // The sound: the whole duration first, then at every step.
            ASSERT_FALSE(pump.calls.empty()) << what;
            EXPECT_EQ(pump.calls.front(), 200u) << what;
            EXPECT_EQ(pump.calls.size(), frames) << what;
            EXPECT_EQ(display.TransitionParameters().id, 0) << what;
        }
    }
}

TEST_F(ScreenTransitionsTest, Mode1FillsTheScreenWithTheColourFirst) {
    Transition(316, 0.5, kFromColour, 0);
    // Step 0 reveals nothing: the screen is black; half way, the left half is new.
    EXPECT_EQ(Differences(Step(0), 0), 0);
    EXPECT_TRUE(IsNew(25, 319, 100));
    EXPECT_EQ(Step(25).IndexAt(320, 100), 0);
    EXPECT_EQ(Step(25).IndexAt(639, 479), 0);
}

TEST_F(ScreenTransitionsTest, EveryTransitionInMode2EndsBlankedInTheColour) {
    constexpr uint8_t kColour = 170;  // neither old nor in the new picture
    for (uint16_t id = 311; id <= 328; ++id) {
        Prepare();
        const PaletteBytes before = display.CurrentPalette();
        Transition(id, 0.2, kIntoColour, kColour);
        const std::string what = std::to_string(id);
        EXPECT_EQ(Differences(screen.Frames().back(), kColour), 0) << what;
        EXPECT_TRUE(display.IsBlanked()) << what;
        EXPECT_EQ(display.BlankColour(), kColour) << what;
        const PaletteBytes& after = display.CurrentPalette();
        for (int entry = 1; entry <= 253; ++entry) {
            ASSERT_EQ(EntryOf(after, entry), EntryOf(before, kColour)) << what << " entry " << entry;
        }
        EXPECT_EQ(EntryOf(after, 254), EntryOf(before, 254)) << what;
        EXPECT_EQ(EntryOf(after, 0), EntryOf(before, 0)) << what;
        // No step showed any of the new picture.
        for (const platform::RecordedFrame& frame : screen.Frames()) {
            for (int y = 0; y < kH; y += 8) {
                for (int x = 0; x < kW; x += 8) {
                    const uint8_t shown = frame.IndexAt(x, y);
                    ASSERT_TRUE(shown == kOld || shown == kColour) << what << " at " << x << ", " << y;
                }
            }
        }
        // The next frame paints the colour, not the frame buffer.
        display.SetNow(before, 0, kPaletteEntries);
        stage.dirty.Append(Rect(100, 100, 20, 20));
        screen.FillRect(platform::kWholeStage, kOld);
        display.BeginFrame();
        display.EndFrame();
        EXPECT_EQ(screen.IndexAt(110, 110), kColour) << what;
        EXPECT_EQ(screen.IndexAt(130, 130), kOld) << what;
    }
    // The next transition ends the blanking.
    Prepare();
    display.SetBlanked(true, kColour);
    Transition(315, 0.1, kPlain);
    EXPECT_FALSE(display.IsBlanked());
    EXPECT_TRUE(ScreenIsTheNewPicture());
}

TEST_F(ScreenTransitionsTest, WipesCoversAndSplitsRevealWhatTheyShouldAtTheirSteps) {
    // Step 25 of 0.5 s: f = 0.5.
    Transition(316, 0.5, kPlain);
    EXPECT_TRUE(IsNew(25, 0, 0));
    EXPECT_TRUE(IsNew(25, 319, 479));
    EXPECT_TRUE(IsOld(25, 320, 0));
    EXPECT_TRUE(IsOld(0, 0, 0)) << "nothing revealed at the first step";

    Prepare();
    Transition(319, 0.5, kPlain);  // cover from the right: the picture's left half at the right
    EXPECT_EQ(Step(25).IndexAt(320, 10), NewPixel(0, 10));
    EXPECT_EQ(Step(25).IndexAt(639, 10), NewPixel(319, 10));
    EXPECT_TRUE(IsOld(25, 319, 10));

    Prepare();
    Transition(322, 0.5, kPlain);  // cover from the top: the picture's lower half at the top
    EXPECT_EQ(Step(25).IndexAt(5, 0), NewPixel(5, 240));
    EXPECT_TRUE(IsOld(25, 5, 240));

    Prepare();
    Transition(325, 0.5, kPlain);  // split open horizontally: rows 120..359
    EXPECT_TRUE(IsNew(25, 7, 120));
    EXPECT_TRUE(IsNew(25, 7, 359));
    EXPECT_TRUE(IsOld(25, 7, 119));
    EXPECT_TRUE(IsOld(25, 7, 360));

    Prepare();
    Transition(324, 0.5, kPlain);  // split close vertically: columns 480..639 and 0..159
    EXPECT_TRUE(IsNew(25, 0, 3));
    EXPECT_TRUE(IsNew(25, 159, 3));
    EXPECT_TRUE(IsOld(25, 160, 3));
    EXPECT_TRUE(IsOld(25, 479, 3));
    EXPECT_TRUE(IsNew(25, 480, 3));

    // Without time, 323 reaches h = 320 at its one step: the whole width.
    Prepare();
    Transition(323, 0.0, kPlain);
    ASSERT_EQ(screen.Frames().size(), 2u);
    EXPECT_EQ(Differences(Step(0)), 0);
}

TEST_F(ScreenTransitionsTest, IrisesCloseOntoTheCentreAndOpenFromIt) {
    // Step 45 of 0.5 s: f = 0.9, radius 40.
    Transition(327, 0.5, kPlain, 12, Point(0, 0));
    EXPECT_TRUE(IsOld(45, 32, 24)) << "the circle left, near the corner";
    EXPECT_TRUE(IsNew(45, 32 + 45, 24)) << "outside it";
    EXPECT_TRUE(IsNew(45, 320, 240));

    Prepare();
    Transition(327, 0.5, kPlain);
    EXPECT_TRUE(IsOld(45, 320, 240)) << "the default centre closes onto the middle";
    EXPECT_TRUE(IsOld(45, 320 + 35, 240));
    EXPECT_TRUE(IsNew(45, 320 + 45, 240));
    EXPECT_TRUE(IsNew(45, 0, 0));

    Prepare();
    Transition(328, 0.5, kPlain, 12, Point(600, 40));
    // f = 0.1: radius 40 about (320 + 280 · 0.9, 240 − 200 · 0.9) = (572, 60).
    EXPECT_TRUE(IsNew(5, 572, 60));
    EXPECT_TRUE(IsNew(5, 572 + 35, 60));
    EXPECT_TRUE(IsOld(5, 572 + 45, 60));
    EXPECT_TRUE(IsOld(5, 320, 240));
}

TEST_F(ScreenTransitionsTest, PushesMoveTheScreenAndBringThePictureInBehindIt) {
    Transition(311, 0.5, kPlain);
    // The first step moves one column; each step after as far as the step
    // before took: 10 ms of 0.5 s is 13 columns.
    EXPECT_EQ(Step(0).IndexAt(639, 5), NewPixel(0, 5));
    EXPECT_TRUE(IsOld(0, 638, 5));
    EXPECT_EQ(Step(1).IndexAt(639, 5), NewPixel(13, 5));
    EXPECT_EQ(Step(1).IndexAt(626, 5), NewPixel(0, 5));
    EXPECT_TRUE(IsOld(1, 625, 5));
    EXPECT_TRUE(ScreenIsTheNewPicture());

    Prepare();
    Transition(314, 0.5, kPlain);  // down: the picture's bottom rows enter at the top
    EXPECT_EQ(Step(0).IndexAt(9, 0), NewPixel(9, 479));
    EXPECT_TRUE(IsOld(0, 9, 1));
    EXPECT_TRUE(ScreenIsTheNewPicture());
}

TEST_F(ScreenTransitionsTest, DurationsOfNoneNegativeLongAndNoNumber) {
    // No time: one step, then the end, for every transition.
    for (uint16_t id = 311; id <= 328; ++id) {
        Prepare();
        Transition(id, 0.0, kPlain);
        EXPECT_EQ(screen.Frames().size(), 2u) << id;
        EXPECT_TRUE(ScreenIsTheNewPicture()) << id;
    }
    // Negative: 1 s (a wipe of 100 steps); longer than the maximum fade time
    // (1.5 s here): cut to it; no number at all: none.
    const std::vector<uint8_t> limit = FieldWriter(ByteOrder::LittleEndian).Time(Time(1.5)).Bytes();
    DataReader reader(limit.data(), static_cast<uint32_t>(limit.size()), kOrderLittleEndian);
    display.ReadDeclaration(reader, Display::kMaximumFadeTimeTag);
    screen.KeepFrames(false);
    const struct {
        double seconds;
        size_t frames;
    } cases[] = {{-3.0, 101}, {80.0, 151}, {std::nan(""), 2}, {std::numeric_limits<double>::infinity(), 151}};
    for (const auto& c : cases) {
        Prepare();
        Transition(318, c.seconds, kPlain);
        // A step more or less where the end falls between two readings.
        EXPECT_NEAR(static_cast<double>(screen.PresentedHashes().size()), static_cast<double>(c.frames), 1.0)
            << c.seconds;
        EXPECT_TRUE(ScreenIsTheNewPicture()) << c.seconds;
    }
}

TEST_F(ScreenTransitionsTest, APushEndsOnAClockThatHardlyMoves) {
    screen.KeepFrames(false);
    for (const auto& [id, step] : {std::pair{uint16_t{311}, uint64_t{1}}, std::pair{uint16_t{313}, uint64_t{0}}}) {
        platform::SteppingClock slow(5'000'000, step);
        platform::ScopedClock scope(slow);
        Prepare();
        Transition(id, 0.5, kPlain);
        EXPECT_TRUE(ScreenIsTheNewPicture()) << id << " at " << step << " us a read";
        EXPECT_LE(screen.PresentedHashes().size(), 642u) << "a pixel a step at least";
    }
    screen.KeepFrames(true);
    // A clock of long steps runs out of time: the rest comes in at once.
    platform::SteppingClock fast(5'000'000, 200'000);
    platform::ScopedClock scope(fast);
    Prepare();
    Transition(312, 0.5, kPlain);
    EXPECT_LE(screen.Frames().size(), 5u);
    EXPECT_EQ(Differences(screen.Frames()[screen.Frames().size() - 2]), 0) << "the last step brought the rest";
}

TEST_F(ScreenTransitionsTest, WipesSplitsAndIrisesEndOnAClockThatDoesNotMove) {
    screen.KeepFrames(false);
    platform::SteppingClock frozen(5'000'000, 0);
    platform::ScopedClock scope(frozen);
    for (const uint16_t id : {uint16_t{316}, uint16_t{323}, uint16_t{326}, uint16_t{327}, uint16_t{328}}) {
        Prepare();
        Transition(id, 0.5, kPlain);
        EXPECT_TRUE(ScreenIsTheNewPicture()) << id;
        EXPECT_LE(screen.PresentedHashes().size(), 642u) << id << ": a pixel a step at least";
    }
}

// Steps far faster than a pixel's worth of time (a fast screen without
// vsync): on a clock that moves 50 us a step a transition of 30 ms still
// takes its 600 steps, where a pixel a step would end a wipe after 480, a
// split after 240 and an iris after 400.
TEST_F(ScreenTransitionsTest, WipesSplitsAndIrisesTakeTheirTimeWhenStepsComeFast) {
    screen.KeepFrames(false);
    constexpr uint64_t kStart = 5'000'000;
    for (const uint16_t id : {uint16_t{318}, uint16_t{325}, uint16_t{328}}) {
        platform::SteppingClock fast(kStart, 50);
        platform::ScopedClock scope(fast);
        Prepare();
        Transition(id, 0.03, kPlain);
        EXPECT_GE(fast.NowMicroseconds() - kStart, 30'000u) << id;
        EXPECT_NEAR(static_cast<double>(screen.PresentedHashes().size()), 601.0, 2.0) << id;
        EXPECT_TRUE(ScreenIsTheNewPicture()) << id;
    }
}

TEST_F(ScreenTransitionsTest, AnIdThatIsNoTransitionShowsTheFrameAtOnce) {
    display.SetTransitionId(329);
    display.SetTransitionDuration(0.5);
    display.RunTransition();
    EXPECT_TRUE(ScreenIsTheNewPicture());
    EXPECT_TRUE(screen.Frames().empty()) << "no step";
    EXPECT_EQ(stage.clears, 1);
}

TEST_F(ScreenTransitionsTest, GoldenFramesOfAWipeAPushAndAnIris) {
    const test_support::GoldenFrame golden[] = {
        {"wipe down step 20", 0x4280d6953a5d6fe9ull},
        {"push up step 12", 0x8bd1f0842a2026e9ull},
        {"iris open step 30", 0x36122b78f89631fcull},
    };
    Transition(318, 0.5, kPlain);
    test_support::ExpectGoldenFrame(Step(20), golden[0]);
    Prepare();
    Transition(313, 0.5, kFromColour, 40);
    test_support::ExpectGoldenFrame(Step(12), golden[1]);
    Prepare();
    Transition(328, 0.5, kPlain, 12, Point(100, 400));
    test_support::ExpectGoldenFrame(Step(30), golden[2]);
}

}  // namespace
}  // namespace vardo
