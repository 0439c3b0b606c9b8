// What lies on the sample's jungle course, end to end on the headless
// screen: a palm tree in the car's lane on the first straight and vines
// beside the road of the right turn, with the pick-ups the document draws.
// The car speeds up, lets go of the pedal and coasts into the palm tree,
// which falls over (its knocked-over picture shows, its sound plays) and
// slows the car to 0.75 of its speed once; the car drives on through it,
// over the nitro, which speeds it up, and into the turn, whose vines turn
// with the road. Frames before and after the hit have their golden hashes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/player_app.h"
#include "tests/support/geometry_printers.h"
#include "tests/support/golden_frames.h"
#include "tests/support/race_rig_run.h"
#include "title/race/base/race_numbers.h"
#include "title/race/base/turn_steps.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tile.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::RaceRig;
using test_support::Step;

// On the editor's map the start stands at row 6, column 0: the first
// straight above it, the second, then the right turn.
const std::vector<PieceKind> kCourse = {
    PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kStraight, PieceKind::kRightTurn,
    PieceKind::kStraight,    PieceKind::kStraight, PieceKind::kStraight, PieceKind::kStartFinish,
};
// The palm tree at (452, 650) of the first straight, in the car's lane;
// the vines at (848, 594) of the turn, on the grass beside its road.
constexpr PlacedObstacle kPalmTree{120, 55, 28};
constexpr PlacedObstacle kVines{200, 3, 26};
constexpr int32_t kPalmTile = 1;
constexpr int32_t kTurnTile = 3;
constexpr int kAcceleratingTicks = 10;
constexpr int kMostTicks = 160;
// A seed whose draws put the nitro on the second straight.
constexpr uint32_t kSeed = 10;

struct TickState {
    int32_t y = 0;
    int32_t speed = 0;
    int32_t tile = 0;
    int32_t palm_state = 0;
    bool palm_shown = false;
    bool palm_hit_shown = false;
    bool palm_sound = false;
    Point vines;
    int16_t curve_step = 0;
};

struct Shot {
    int tick;
    RecordedFrame frame;
};

class RaceObstaclesTest : public test_support::RaceRigRun {
protected:
    static ImageActor* Image(const char* name) { return dynamic_cast<ImageActor*>(ActorNamed(name)); }
};

TEST_F(RaceObstaclesTest, TheCarKnocksOverAPalmTreeTakesANitroAndTheVinesTurnWithTheRoad) {
    Seed(kSeed);
    BootAtTheRaceStandIn();
    std::optional<RaceRig> rig;
    std::vector<TickState> ticks;
    std::vector<Shot> shots;
    std::vector<int32_t> nitro_tiles;
    int before_tick = 0;
    int hit_tick = 0;
    int turned_tick = 0;
    // The tiles' own, gone with the race.
    RaceObject* palm = nullptr;
    Point palm_at;
    int32_t palm_top = 0;

    const auto state = [&] {
        TickState s;
        Vehicle& car = rig->Car();
        s.y = car.CentreY();
        s.speed = car.Speed();
        s.tile = rig->Course().GetPosition().index;
        s.palm_state = palm->GetHitState();
        s.palm_shown = Image("img_junglePalmTree1_0")->IsShown();
        s.palm_hit_shown = Image("img_junglePalmTree1Hit_0")->IsShown();
        s.palm_sound = IsPlaying("snd_PalmTree1");
        const Rect vines = Image("img_jungleVines1_0")->Bounds();
        s.vines = Point(vines.x, vines.y);
        s.curve_step = rig->Course().Tiles().ItemAt(kTurnTile)->CurveStep();
        return s;
    };
    const auto before = [&](int tick) {
        if (tick == 1) host_.input->KeyPressed(StageKey{.arrow = kKeyUpArrow});
        if (tick == kAcceleratingTicks + 1) host_.input->KeyReleased(StageKey{.arrow = kKeyUpArrow});
    };
    const auto after = [&](int tick) {
        ticks.push_back(state());
        const TickState& now = ticks.back();
        // The car's front within 150 of the tree's foot.
        if (before_tick == 0 && now.y - 56 - (palm_top + 80) < 150) before_tick = tick;
        if (hit_tick == 0 && now.palm_state == RaceObject::kHit) hit_tick = tick;
        if (turned_tick == 0 && now.curve_step == 4) turned_tick = tick;
    };
    const auto drawn = [] { return !StageRefresher::Instance()->HasDirty(); };
    const auto shoot_at = [&](int& tick) {
        return Step{"a frame", [&] { return tick > 0 && rig->Ticks() >= tick && drawn(); },
                    [&] { shots.push_back({rig->Ticks(), Snapshot()}); }};
    };

    std::vector<Step> steps;
    AddRigSteps(steps, rig, before, after, [&] {
        RaceRig::Options options;
        options.pieces = kCourse;
        options.obstacles = {kPalmTree, kVines};
        options.pickups = true;
        rig->Build(options);
        ShortPtrList<TrackTile>& tiles = rig->Course().Tiles();
        for (int16_t t = 0; t < tiles.Count(); ++t) {
            ShortPtrList<RaceObject>& objects = tiles.ItemAt(t)->RaceObjects();
            for (int16_t i = 0; i < objects.Count(); ++i) {
                RaceObject* object = objects.ItemAt(i);
                if (object->Kind() == race_kinds::kNitro) nitro_tiles.push_back(t);
                if (object->Kind() == kPalmTree.kind) palm = object;
            }
        }
        ASSERT_NE(palm, nullptr);
        palm_at = Point(palm->X(), palm->Y());
        palm_top = palm->Y() - 40;
        ticks.push_back(state());
    });
    steps.push_back({"the start", drawn, [&] { rig->Start(); }});
    steps.push_back(shoot_at(before_tick));
    steps.push_back(shoot_at(hit_tick));
    PlayRigRace(std::move(steps), rig,
                {"the turn's end",
                 [&] { return (turned_tick > 0 && rig->Ticks() >= turned_tick + 2) || rig->Ticks() >= kMostTicks; },
                 nullptr});
    // The palm tree: placed at (452, 650) of tile 1, whose top-left corner
    // is (364, 5400).
    EXPECT_EQ(palm_at, Point(364 + 452, 5400 + 650));
    ASSERT_GT(hit_tick, kAcceleratingTicks) << "the car coasts into it";
    ASSERT_LT(before_tick, hit_tick);
    const TickState& hit = ticks[static_cast<size_t>(hit_tick)];
    const TickState& last_normal = ticks[static_cast<size_t>(hit_tick - 1)];
    EXPECT_TRUE(last_normal.palm_shown);
    EXPECT_FALSE(last_normal.palm_hit_shown);
    EXPECT_FALSE(hit.palm_shown);
    EXPECT_TRUE(hit.palm_hit_shown);
    EXPECT_TRUE(hit.palm_sound);
    EXPECT_EQ(hit.tile, kPalmTile);
    EXPECT_EQ(hit.speed, WholePart(last_normal.speed * 0.75));
    // Then through it: no more slowing while the car passes the tree.
    size_t k = static_cast<size_t>(hit_tick) + 1;
    for (; k < ticks.size() && ticks[k].y + 90 >= palm_top; ++k) {
        EXPECT_EQ(ticks[k].speed, hit.speed) << "tick " << k;
        EXPECT_EQ(ticks[k].palm_state, RaceObject::kHit);
    }
    ASSERT_LT(k, ticks.size()) << "the car passed the tree";

    // The nitro: coasting, only its square speeds the car up.
    ASSERT_EQ(nitro_tiles.size(), 1u);
    ASSERT_LT(nitro_tiles[0], kTurnTile) << "on the car's way";
    bool boosted = false;
    for (size_t t = static_cast<size_t>(hit_tick) + 1; t < ticks.size() && ticks[t].tile < kTurnTile; ++t) {
        if (ticks[t].speed == ticks[t - 1].speed) continue;
        EXPECT_GT(ticks[t].speed, ticks[t - 1].speed) << "tick " << t;
        EXPECT_EQ(ticks[t].tile, nitro_tiles[0]);
        boosted = true;
    }
    EXPECT_TRUE(boosted);

    // The turn: at each of its four steps the vines turn a step counter-
    // clockwise with the road, about the middle of the turn's picture.
    ASSERT_GT(turned_tick, 0);
    const int32_t centre_y = PieceCentreY(static_cast<int32_t>(kCourse.size()), kTurnTile);
    int steps_seen = 0;
    for (size_t t = 1; t < ticks.size(); ++t) {
        if (ticks[t].curve_step != ticks[t - 1].curve_step + 1) continue;
        const TurnedPoint turned = TurnAbout(814, centre_y, ticks[t - 1].vines.x, ticks[t - 1].vines.y, -1);
        EXPECT_EQ(ticks[t].vines, Point(turned.x, turned.y)) << "step " << ticks[t].curve_step;
        ++steps_seen;
    }
    EXPECT_EQ(steps_seen, 4);

    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].tick, before_tick);
    EXPECT_EQ(shots[1].tick, hit_tick);
    const GoldenFrame golden[] = {
        {"palm tree ahead", 0xa6d98556b99f173cull},
        {"palm tree knocked over", 0xef15c46441794876ull},
    };
    for (size_t i = 0; i < 2; ++i) test_support::ExpectGoldenFrame(shots[i].frame, golden[i]);
}

}  // namespace
}  // namespace vardo
