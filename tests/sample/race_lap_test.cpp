// A car drives a whole lap of a course laid as a finished track ends, on
// the headless screen and the kit's clock: through four right turns, a
// jump, the bridge road of a crossing and an S-curve, into the pit lane of
// the last start/finish tile, where the pit stop plays, and on to tile 0
// for its second lap. A playback list written by hand drives it, cleanly:
// it never touches an edge. Five frames have their golden hashes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/shell/player_app.h"
#include "tests/support/playback_words.h"
#include "tests/support/golden_frames.h"
#include "tests/support/race_builder.h"
#include "tests/support/race_rig_run.h"
#include "title/race/course/race_course.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::RaceRig;
using test_support::Step;

// A finished path ends with a right turn and the start/finish again.
const std::vector<PieceKind> kCourse = {
    PieceKind::kStartFinish, PieceKind::kStraight,  PieceKind::kRightTurn,      PieceKind::kJump,
    PieceKind::kStraight,    PieceKind::kRightTurn, PieceKind::kBridgeCrossing, PieceKind::kSCurve,
    PieceKind::kRightTurn,   PieceKind::kStraight,  PieceKind::kRightTurn,      PieceKind::kStartFinish,
};
constexpr int32_t kLastTile = 11;
constexpr int kTicksAfterTheWrap = 4;

constexpr int32_t kNone = test_support::kNoKeyWord;
constexpr int32_t kRight = test_support::kRightWord;
constexpr int32_t kAccelerate = test_support::kAccelerateWord;

// Word by word (a busy tick takes two): the flying start gives 75, which the
// car keeps. On each turn's band the road turns it four steps to the left
// while right is held for five steps, so that it leaves the turn a step to
// the right of straight up and drifts back to the road's middle; the
// jump's take-off and the bridge's first ramp straighten it. Through the
// last turn nothing is held: the car leaves it up and to the left, into
// the pit lane. After the pit stop it starts off again.
const std::vector<int32_t> kWords = test_support::PlaybackWords({
    {1, kAccelerate},
    {30, kNone},
    {10, kRight},  // the first turn
    {73, kNone},   // the jump
    {10, kRight},  // the second turn
    {40, kNone},   // the bridge and the S-curve
    {10, kRight},  // the third turn
    {74, kNone},   // the last turn, the pit stop
    {10, kAccelerate},
});

struct TickState {
    int32_t x, y, speed, heading, tile, step, lap, word;
    bool busy, raised, turning, jump_pending;
    int16_t ramp, frame, tilt_steps;
};

std::ostream& operator<<(std::ostream& out, const TickState& s) {
    return out << "{x " << s.x << ", y " << s.y << ", speed " << s.speed << ", heading " << s.heading << ", tile "
               << s.tile << "/" << s.step << ", lap " << s.lap << ", word " << s.word << "}";
}

struct Shot {
    int tick;
    RecordedFrame frame;
};

struct Lap {
    // Index k: after tick k (index 0: at the start).
    std::vector<TickState> ticks;
    std::vector<Shot> shots;
    // The first tick of each moment a frame is taken at.
    int curve_step_2 = 0;
    int jump_top = 0;
    int on_bridge = 0;
    int pit_stop = 0;
    int lap_2 = 0;
};

class LapRun final : public test_support::RaceRigRun {
public:
    void TestBody() override {}

    Lap Drive() {
        BootAtTheRaceStandIn();
        Lap lap;
        std::optional<RaceRig> rig;
        const auto state = [&] {
            Vehicle& car = rig->Car();
            const RaceCourse::Position at = rig->Course().GetPosition();
            return TickState{car.CentreX(),
                             car.CentreY(),
                             car.Speed(),
                             car.Heading(),
                             at.index,
                             at.step,
                             car.Lap(),
                             Document()->input_lists[0].Cursor(),
                             car.IsBusy(),
                             car.IsRaised(),
                             car.IsTurning(),
                             car.JumpPending(),
                             car.RampStep(),
                             car.Steering().Frame(),
                             static_cast<int16_t>(car.Tilt().StepCount())};
        };
        const auto first = [](int& moment, bool now, int tick) {
            if (moment == 0 && now) moment = tick;
        };
        const auto after = [&](int tick) {
            lap.ticks.push_back(state());
            const TickState& s = lap.ticks.back();
            first(lap.curve_step_2, s.tile == 2 && s.step == 2, tick);
            first(lap.jump_top, s.tilt_steps == 3, tick);
            first(lap.on_bridge, s.raised && s.ramp == 1, tick);
            // Halfway through the pit stop's movie.
            const bool pit_stop = s.busy && s.tile == kLastTile;
            first(lap.pit_stop,
                  pit_stop && tick >= 8 && lap.ticks[tick - 8].busy && IsPlaying(test_support::kPitStopMovie), tick);
            first(lap.lap_2, s.lap == 2, tick);
        };
        const auto drawn = [] { return !StageRefresher::Instance()->HasDirty(); };
        const auto shoot_at = [&](const int* moment) {
            return Step{"a frame", [&, moment] { return *moment > 0 && rig->Ticks() >= *moment && drawn(); },
                        [&] { lap.shots.push_back({rig->Ticks(), Snapshot()}); }};
        };

        std::vector<Step> steps;
        AddRigSteps(steps, rig, nullptr, after, [&] {
            RaceRig::Options options;
            options.pieces = kCourse;
            options.input = RaceReferee::InputMode::kPlayback;
            options.recorded = kWords;
            rig->Build(options);
            lap.ticks.push_back(state());
        });
        steps.push_back({"the start", drawn, [&] { rig->Start(); }});
        for (const int* moment : {&lap.curve_step_2, &lap.jump_top, &lap.on_bridge, &lap.pit_stop, &lap.lap_2}) {
            steps.push_back(shoot_at(moment));
        }
        PlayRigRace(std::move(steps), rig,
                    {"the drive's end",
                     [&] { return lap.lap_2 > 0 && rig->Ticks() >= lap.lap_2 + kTicksAfterTheWrap; }, nullptr});
        return lap;
    }
};

TEST(RaceLapTest, ACarDrivesAWholeLapThroughTurnsAJumpABridgeAndThePitStop) {
    Lap lap;
    {
        LapRun run;
        lap = run.Drive();
    }
    const std::vector<TickState>& ticks = lap.ticks;
    ASSERT_GT(lap.lap_2, 0) << "the lap ends";
    ASSERT_EQ(ticks.size(), static_cast<size_t>(lap.lap_2 + kTicksAfterTheWrap + 1));

    // The turns: on the band, four steps on four ticks, and the road
    // turns the car to the left while right is held.
    int turns = 0;
    for (size_t k = 1; k < ticks.size(); ++k) {
        if (ticks[k].step != 1 || ticks[k - 1].step != 0) continue;
        SCOPED_TRACE(k);
        ++turns;
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(ticks[k + s - 1].step, s);
            EXPECT_TRUE(ticks[k + s - 1].turning);
        }
        EXPECT_FALSE(ticks[k + 4].turning) << "no step is left";
        EXPECT_EQ(ticks[k].heading, ticks[k - 1].heading - 1);
    }
    EXPECT_EQ(turns, 4);

    // The jump: the band stops the car; the next tick takes off, and for 20
    // ticks the car is busy, each tick two words, while it climbs seven
    // steps of 56 (its distance at 75); then it drives on.
    int take_off = 0;
    for (size_t k = 1; k < ticks.size() && take_off == 0; ++k) {
        if (ticks[k].busy) take_off = static_cast<int>(k);
    }
    ASSERT_GT(take_off, 1);
    EXPECT_TRUE(ticks[take_off - 1].jump_pending);
    EXPECT_GT(ticks[take_off - 1].y, ticks[take_off - 2].y - 56) << "stopped short at the band";
    EXPECT_EQ(ticks[take_off].heading, 16);
    EXPECT_EQ(ticks[take_off].word, ticks[take_off - 1].word + 2);
    for (int k = take_off; k < take_off + 20; ++k) EXPECT_TRUE(ticks[k].busy) << k;
    EXPECT_FALSE(ticks[take_off + 20].busy);
    EXPECT_EQ(ticks[take_off + 19].y, ticks[take_off].y - 7 * 56);
    EXPECT_EQ(ticks[take_off + 19].word, ticks[take_off].word + 2 * 19);
    EXPECT_EQ(ticks[take_off + 20].y, ticks[take_off + 19].y - 56);

    // The bridge: raised on ramps 0 to 2, straight up, in the ramp's
    // picture; down at the last ramp.
    int raised = 0;
    for (size_t k = 1; k < ticks.size(); ++k) {
        const TickState& s = ticks[k];
        if (!s.raised) continue;
        SCOPED_TRACE(k);
        ++raised;
        EXPECT_EQ(s.tile, 6);
        EXPECT_EQ(s.heading, 16);
        EXPECT_LE(s.ramp, 2);
        if (ticks[k - 1].raised) {
            // The picture is the ramp the tick before left the car on.
            EXPECT_EQ(s.frame, ticks[k - 1].ramp);
        }
        if (!ticks[k + 1].raised) {
            EXPECT_EQ(ticks[k + 1].ramp, 3);
        }
    }
    EXPECT_GT(raised, 3);

    // A clean lap: the car keeps its speed until the pit lane stops it.
    for (size_t k = 1; k < ticks.size() && !(ticks[k].tile == kLastTile && ticks[k].busy); ++k) {
        EXPECT_EQ(ticks[k].speed, 75) << k << ": " << ticks[k];
    }
    // The pit stop: in the left lane of the last tile (centre 632, 450),
    // straight up, standing, busy while its movie plays; then the wrap.
    int pit = 0;
    for (size_t k = 1; k < ticks.size() && pit == 0; ++k) {
        if (ticks[k].busy && ticks[k].tile == kLastTile) pit = static_cast<int>(k);
    }
    ASSERT_GT(pit, take_off);
    EXPECT_EQ(lap.pit_stop, pit + 8);
    EXPECT_EQ(ticks[pit].x, 632 - 211);
    EXPECT_EQ(ticks[pit].y, 450 - 1);
    EXPECT_EQ(ticks[pit].speed, 0);
    EXPECT_EQ(ticks[pit].heading, 16);
    for (int k = pit; k < lap.lap_2; ++k) {
        EXPECT_TRUE(ticks[k].busy) << k;
        EXPECT_EQ(ticks[k].tile, kLastTile) << k;
    }
    // Tile 0's top less the last tile's: 9900 further down, lap 2.
    const TickState& wrapped = ticks[lap.lap_2];
    EXPECT_FALSE(wrapped.busy);
    EXPECT_EQ(wrapped.tile, 0);
    EXPECT_EQ(wrapped.x, 421);
    EXPECT_EQ(wrapped.y, 449 + 9900);
    EXPECT_GT(ticks.back().speed, 0) << "it drives on";
    EXPECT_LT(ticks.back().y, wrapped.y);
    EXPECT_EQ(ticks.back().tile, 0);

    ASSERT_EQ(lap.shots.size(), 5u);
    const int moments[] = {lap.curve_step_2, lap.jump_top, lap.on_bridge, lap.pit_stop, lap.lap_2};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(lap.shots[i].tick, moments[i]) << i;
    const GoldenFrame golden[] = {
        {"lap at the first turn's step 2", 0xf89c77464e908439ull},
        {"lap at the top of the jump", 0x71e29b210d58ac6bull},
        {"lap on the bridge", 0x19222576fdcb9047ull},
        {"lap during the pit stop", 0x5d10ffd6d1410c49ull},
        {"lap 2 on tile 0", 0x8cd0d13d1ef670f8ull},
    };
    for (size_t i = 0; i < 5; ++i) test_support::ExpectGoldenFrame(lap.shots[i].frame, golden[i]);
}

}  // namespace
}  // namespace vardo
