// A car drives the sample's jungle course end to end, on the headless
// screen and the kit's clock: booted at the race's stand-in screen, the
// jungle's context loaded through a holder, the race built in code over it
// (tests/support/race_rig.h) and driven by the race timer's ticks. A
// script of held keys accelerates for 40 ticks, steers into the left edge,
// lets go at the bounce and drives on past the last tile, where the lap
// wraps. Tick by tick the speed and the distance follow the car's rules,
// the tile changes at its thresholds and the car keeps its place on the
// screen; four frames have their golden hashes; and the same drive,
// recorded and then played back, comes out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/player_app.h"
#include "tests/support/golden_frames.h"
#include "tests/support/race_rig_run.h"
#include "title/race/course/race_course.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::RaceRig;
using test_support::Step;

// Start/finish, straight, squeeze, straight, straight, S-curve, squeeze,
// crossing on its under road, straight, start/finish: pieces whose zones
// only bounce and sound, so that every tick reads its recorded word once.
const std::vector<PieceKind> kCourse = {
    PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kSqueeze,       PieceKind::kStraight,
    PieceKind::kStraight,    PieceKind::kSCurve,   PieceKind::kSqueeze,       PieceKind::kUnderCrossing,
    PieceKind::kStraight,    PieceKind::kStartFinish,
};
constexpr int kAcceleratingTicks = 40;
constexpr int kTicksAfterTheWrap = 10;
// The car's place on the screen: the middle of the view, its start line.
constexpr int32_t kScreenX = 320;
constexpr int32_t kScreenY = 320;

struct TickState {
    int32_t x, y, speed, heading, tile, stage_x, stage_y, lap;
    bool edge_sounds;
    bool rough_sounds;
    bool bounce_pending;
    bool operator==(const TickState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TickState& s) {
    return out << "{x " << s.x << ", y " << s.y << ", speed " << s.speed << ", heading " << s.heading << ", tile "
               << s.tile << ", stage " << s.stage_x << "," << s.stage_y << ", lap " << s.lap << "}";
}

struct Shot {
    int tick;
    RecordedFrame frame;
};

struct Drive {
    // Index 0: before the first tick.
    std::vector<TickState> ticks;
    std::vector<Shot> shots;
    std::vector<int32_t> words;
    int bounce_tick = 0;
    int wrap_tick = 0;
};

StageKey Arrow(uint16_t code) {
    StageKey key;
    key.arrow = code;
    return key;
}

// One run of the player over the sample, booted at the race.
class RaceRun final : public test_support::RaceRigRun {
public:
    void TestBody() override {}

    Drive Run(RaceReferee::InputMode mode, const std::vector<int32_t>& recorded) {
        BootAtTheRaceStandIn();
        Drive drive;
        std::optional<RaceRig> rig;
        const auto state = [&] {
            Vehicle& car = rig->Car();
            RaceCourse& course = rig->Course();
            return TickState{car.CentreX(),          car.CentreY(),         car.Speed(),  car.Heading(),
                             course.GetPosition().index, course.StageX(), course.StageY(), car.Lap(),
                             IsPlaying("snd_Edge"),  IsPlaying("snd_Rough"), car.BouncePending()};
        };
        // The same keys in both runs; played back, the car does not read them.
        const auto before = [&](int tick) {
            if (tick == 1) host_.input->KeyPressed(Arrow(kKeyUpArrow));
            if (tick == kAcceleratingTicks + 1) {
                host_.input->KeyReleased(Arrow(kKeyUpArrow));
                host_.input->KeyPressed(Arrow(kKeyLeftArrow));
            }
            if (drive.bounce_tick != 0 && tick == drive.bounce_tick + 1) {
                host_.input->KeyReleased(Arrow(kKeyLeftArrow));
            }
        };
        const auto after = [&](int tick) {
            drive.ticks.push_back(state());
            if (drive.bounce_tick == 0 && drive.ticks.back().bounce_pending) drive.bounce_tick = tick;
            if (drive.wrap_tick == 0 && drive.ticks.back().lap == 2) drive.wrap_tick = tick;
        };
        const auto drawn = [] { return !StageRefresher::Instance()->HasDirty(); };
        const auto shoot_at = [&](std::function<int()> tick) {
            return Step{"a frame", [&, tick] { return tick() > 0 && rig->Ticks() >= tick() && drawn(); },
                        [&, tick] { drive.shots.push_back({rig->Ticks(), Snapshot()}); }};
        };

        std::vector<Step> steps;
        AddRigSteps(steps, rig, before, after, [&] {
            RaceRig::Options options;
            options.pieces = kCourse;
            options.input = mode;
            options.recorded = recorded;
            rig->Build(options);
            drive.ticks.push_back(state());
        });
        // The start drawn, then the race goes.
        steps.push_back({"the start", drawn, [&] {
                             drive.shots.push_back({0, Snapshot()});
                             rig->Start();
                         }});
        steps.push_back(shoot_at([] { return kAcceleratingTicks; }));
        steps.push_back(shoot_at([&] { return drive.bounce_tick; }));
        steps.push_back(shoot_at([&] { return drive.wrap_tick; }));
        const auto ended = [&] { return drive.wrap_tick > 0 && rig->Ticks() >= drive.wrap_tick + kTicksAfterTheWrap; };
        PlayRigRace(std::move(steps), rig, {"the drive's end", ended, [&] {
            ShortPtrList<int32_t>& words = Document()->input_lists[0];
            for (int16_t i = 0; i < words.Count(); ++i) drive.words.push_back(*words.ItemAt(i));
        }});
        return drive;
    }
};

// The tile the course is on after each tick: the check at each move's
// start sees the place the tick before left, and moves on one tile at a
// time past the current tile's top edge.
std::vector<int32_t> TilesAfterEachTick(const std::vector<TickState>& ticks) {
    std::vector<int32_t> tiles = {0};
    int32_t tile = 0;
    for (size_t k = 1; k < ticks.size(); ++k) {
        const int32_t centre = static_cast<int32_t>(kCourse.size()) * 900 - 450 - 900 * tile;
        if (ticks[k].lap != ticks[k - 1].lap) {
            tile = 0;
        } else if (ticks[k - 1].y < centre - 450) {
            ++tile;
        }
        tiles.push_back(tile);
    }
    return tiles;
}

TEST(RaceDriveTest, ACarDrivesTheCourseIntoAnEdgeAndOnPastTheLastTileToItsSecondLap) {
    Drive recorded;
    {
        RaceRun run;
        recorded = run.Run(RaceReferee::InputMode::kRecording, {});
    }
    ASSERT_GT(recorded.bounce_tick, kAcceleratingTicks);
    ASSERT_GT(recorded.wrap_tick, recorded.bounce_tick);
    const std::vector<TickState>& ticks = recorded.ticks;
    ASSERT_EQ(ticks.size(), static_cast<size_t>(recorded.wrap_tick + kTicksAfterTheWrap + 1));

    // The start: x 814, 80 below tile 0's centre (8550), heading up.
    EXPECT_EQ(ticks[0], (TickState{814, 8630, 0, 16, 0, -494, -8310, 1, false, false, false}));
    // The flying start, then one more every second tick; the distance is
    // 0.75 of the speed, cut.
    for (int k = 1; k <= kAcceleratingTicks; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ticks[k].speed, 75 + k / 2);
        EXPECT_EQ(ticks[k].y, ticks[k - 1].y - ticks[k].speed * 3 / 4);
        EXPECT_EQ(ticks[k].x, 814);
    }
    // Every tick the car keeps its place on the screen while the stage
    // scrolls, and the course moves on at each tile's top edge.
    const std::vector<int32_t> tiles = TilesAfterEachTick(ticks);
    for (size_t k = 0; k < ticks.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ticks[k].x + ticks[k].stage_x, kScreenX);
        EXPECT_EQ(ticks[k].y + ticks[k].stage_y, kScreenY);
        EXPECT_EQ(ticks[k].tile, tiles[k]);
    }
    EXPECT_EQ(ticks[kAcceleratingTicks].tile, 3);
    // Into the left edge with the edge's sound: a soft hit, so the next tick
    // steps 15 to the right.
    const int b = recorded.bounce_tick;
    EXPECT_TRUE(ticks[b].edge_sounds);
    EXPECT_TRUE(std::any_of(ticks.begin() + kAcceleratingTicks, ticks.begin() + b + 1,
                            [](const TickState& tick) { return tick.rough_sounds; }))
        << "the gravel before the edge sounds under the car";
    EXPECT_FALSE(ticks[kAcceleratingTicks].rough_sounds);
    EXPECT_LT(ticks[b].x, 814 - 90) << "over on the left";
    EXPECT_EQ(ticks[b + 1].x, ticks[b].x + 15);
    EXPECT_EQ(ticks[b + 1].y, ticks[b].y);
    // Past the last tile's centre (450): back by 8100 on tile 0, lap 2,
    // never onto a tile beyond the last.
    const int w = recorded.wrap_tick;
    EXPECT_EQ(ticks[w - 1].tile, 9);
    EXPECT_LT(ticks[w - 1].y, 450);
    EXPECT_EQ(ticks[w].tile, 0);
    EXPECT_EQ(ticks[w].lap, 2);
    EXPECT_EQ(ticks.back().lap, 2);
    for (const TickState& tick : ticks) EXPECT_LE(tick.tile, 9);
    EXPECT_EQ(recorded.words.size(), ticks.size() - 1) << "one word a tick";

    ASSERT_EQ(recorded.shots.size(), 4u);
    EXPECT_EQ(recorded.shots[0].tick, 0);
    EXPECT_EQ(recorded.shots[1].tick, kAcceleratingTicks);
    EXPECT_EQ(recorded.shots[2].tick, b);
    EXPECT_EQ(recorded.shots[3].tick, w);
    const GoldenFrame golden[] = {
        {"race at the start", 0x0bda287427c2b461ull},
        {"race at tick 40", 0x19ee471522fab764ull},
        {"race at the bounce", 0x22443d241316bb98ull},
        {"race after the wrap", 0xac223fe2b9f24760ull},
    };
    for (size_t i = 0; i < 4; ++i) test_support::ExpectGoldenFrame(recorded.shots[i].frame, golden[i]);

    // Played back, the same drive.
    Drive played;
    {
        RaceRun run;
        played = run.Run(RaceReferee::InputMode::kPlayback, recorded.words);
    }
    EXPECT_EQ(played.ticks, recorded.ticks);
    ASSERT_EQ(played.shots.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(played.shots[i].tick, recorded.shots[i].tick);
        EXPECT_EQ(played.shots[i].frame.hash, recorded.shots[i].frame.hash) << golden[i].name;
    }
}

}  // namespace
}  // namespace vardo
