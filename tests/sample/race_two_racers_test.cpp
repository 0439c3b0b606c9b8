// Races of two on the sample's jungle course, on the headless screen and the
// kit's clock, built in code over the race's stand-in screen
// (tests/support/race_rig.h).
//
// Two players, the views side by side: held keys drive both cars (W, A, S
// and D for player 1, the arrows for player 2); they steer into each other,
// touch, flash their bumps and are pushed apart, and through the left turn
// each half shows the other car, its copy, where the car's own course puts
// it, turned with the road while the two courses show the turn at
// different steps, and while course 1, a tile on, shows the turn as car 1
// left it. Three frames of the split view have golden hashes.
//
// Versus: the computer drives course 2 (its view off the screen) with a
// seeded generator, laps the course and finishes; the race's end records
// its result, and the frame shows course 1 with the computer's copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/player_app.h"
#include "tests/support/golden_frames.h"
#include "tests/support/race_builder.h"
#include "tests/support/race_rig_run.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/race/base/turn_steps.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/turn_tiles.h"
#include "title/records/awards.h"
#include "title/race/vehicles/computer_driver.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::RaceRig;
using test_support::Step;

// Start/finish, two straights, the left turn, a straight, start/finish.
const std::vector<PieceKind> kTwoPlayerCourse = {
    PieceKind::kStartFinish, PieceKind::kStraight,     PieceKind::kStraight, PieceKind::kLeftTurn,
    PieceKind::kStraight,    PieceKind::kStartFinish,
};
constexpr int32_t kTurnTile = 3;

struct CarState {
    int32_t x, y, heading, speed, tile, step;
    int32_t copy_x, copy_y, copy_heading;
    bool contact, pushed_back, pushed_forward, bump_playing;
};

struct TickState {
    CarState car[2];
};

struct Shot {
    int tick;
    RecordedFrame frame;
};

StageKey Arrow(uint16_t code) {
    StageKey key;
    key.arrow = code;
    return key;
}

StageKey Letter(char letter) {
    StageKey key;
    key.character = static_cast<uint8_t>(letter);
    return key;
}

class TwoRacersRun final : public test_support::RaceRigRun {
public:
    void TestBody() override {}

    using RaceRigRun::AddRigSteps;
    using RaceRigRun::BootAtTheRaceStandIn;
    using RaceRigRun::PlayRigRace;
    using TitleRun::Snapshot;
    StageInput& Input() { return *host_.input; }

    static CarState StateOf(Vehicle& car, RaceCourse& course) {
        const RaceCourse::Position at = course.GetPosition();
        Vehicle* copy = car.Copy();
        bool bump = false;
        for (int i = 1; i <= Vehicle::kBumps; ++i) {
            bump = bump || IsPlaying("crash" + std::to_string(car.PlayerNumber()) + std::to_string(i));
        }
        return {car.CentreX(),   car.CentreY(),        car.Heading(),    car.Speed(),
                at.index,        at.step,              copy->CentreX(),  copy->CentreY(),
                copy->Heading(), car.VehicleContact(), car.PushedBack(), car.PushedForward(),
                bump};
    }
};

// The keys of both players by tick: (tick, key, pressed).
struct KeyChange {
    int tick;
    StageKey key;
    bool pressed;
};

// What a race of two gives the test.
struct Race {
    std::vector<TickState> ticks;  // after each tick, from tick 1
    std::vector<Shot> shots;
    int contact = 0;
    int turn = 0;
    int finish = 0;
    int computer_lap_2 = 0;
    int16_t winner = 0;
    uint32_t finish_times[2] = {0, 0};
    std::optional<RaceResult> results;
};

class RaceTwoRacersTest : public ::testing::Test {
protected:
    // Built over the stand-in; the keys held at their ticks; frames at the
    // start and at the ticks the shooters name once drawn; ended when `end`
    // says.
    using Shooter = std::function<int(const Race&)>;
    Race Run(RaceRig::Options options, std::vector<KeyChange> keys, std::vector<Shooter> shooters,
             std::function<bool(const Race&, RaceRig&)> end) {
        TwoRacersRun run;
        Race race;
        std::optional<RaceRig> rig;
        const auto before = [&](int tick) {
            for (const KeyChange& change : keys) {
                if (change.tick != tick) continue;
                if (change.pressed) {
                    run.Input().KeyPressed(change.key);
                } else {
                    run.Input().KeyReleased(change.key);
                }
            }
        };
        const auto after = [&](int tick) {
            const TickState state{{TwoRacersRun::StateOf(rig->Car(), rig->Course()),
                                   TwoRacersRun::StateOf(rig->SecondCar(), rig->SecondCourse())}};
            race.ticks.push_back(state);
            if (race.contact == 0 && (state.car[0].contact || state.car[1].contact)) race.contact = tick;
            if (race.turn == 0 && state.car[0].tile == kTurnTile && state.car[1].tile == kTurnTile &&
                state.car[0].step != state.car[1].step) {
                race.turn = tick;
            }
            if (race.computer_lap_2 == 0 && rig->SecondCar().Lap() == 2) race.computer_lap_2 = tick;
            if (race.finish == 0 && rig->Controller().Winner() != 0 && !rig->Controller().IsRunning()) {
                race.finish = tick;
            }
        };
        const auto drawn = [] { return !StageRefresher::Instance()->HasDirty(); };
        run.BootAtTheRaceStandIn();
        std::vector<Step> steps;
        run.AddRigSteps(steps, rig, before, after, [&] { rig->Build(options); });
        steps.push_back({"the start", drawn, [&] {
                             race.shots.push_back({0, run.Snapshot()});
                             rig->Start();
                         }});
        for (const auto& shooter : shooters) {
            steps.push_back({"a frame",
                             [&, shooter] {
                                 const int tick = shooter(race);
                                 return tick > 0 && rig->Ticks() >= tick && drawn();
                             },
                             [&] { race.shots.push_back({rig->Ticks(), run.Snapshot()}); }});
        }
        run.PlayRigRace(std::move(steps), rig, {"the end", [&] { return end(race, *rig); }, [&] {
            RaceController& controller = rig->Controller();
            race.winner = controller.Winner();
            race.finish_times[0] = controller.FinishTime(0);
            race.finish_times[1] = controller.FinishTime(1);
            race.results = controller.RecordedResults();
        }});
        return race;
    }
};

TEST_F(RaceTwoRacersTest, TwoPlayersTouchArePushedApartAndSeeEachOtherThroughTheTurn) {
    RaceRig::Options options;
    options.mode = kTwoPlayers;
    options.pieces = kTwoPlayerCourse;
    options.first_window = Rect(0, 0, 320, 480);
    options.second_window = Rect(320, 0, 320, 480);
    // Both accelerate; from tick 3 to 5 player 1 steers right and player 2
    // left, into each other.
    const std::vector<KeyChange> keys = {
        {1, Letter('W'), true},  {1, Arrow(kKeyUpArrow), true},    //
        {3, Letter('D'), true},  {3, Arrow(kKeyLeftArrow), true},  //
        {6, Letter('D'), false}, {6, Arrow(kKeyLeftArrow), false},
    };
    constexpr int kTicks = 60;
    const auto contact = [](const Race& r) { return r.contact; };
    const auto turn = [](const Race& r) { return r.turn; };
    const Race race = Run(options, keys, {contact, turn},
                          [](const Race&, RaceRig& rig) { return rig.Ticks() >= kTicks; });
    const std::vector<TickState>& ticks = race.ticks;
    ASSERT_GE(ticks.size(), static_cast<size_t>(kTicks));
    const auto at = [&](int tick) -> const TickState& { return ticks[tick - 1]; };

    // The contact: car 2, moving after car 1, runs into car 1's copy; both
    // cars flash their bumps; car 2, further down the course, is pushed
    // back 10 and slowed, car 1 on 10.
    const int c = race.contact;
    ASSERT_GT(c, 3);
    ASSERT_LT(c, 10);
    const CarState& one = at(c).car[0];
    const CarState& two = at(c).car[1];
    EXPECT_TRUE(two.contact);
    EXPECT_GT(two.y, one.y);
    EXPECT_TRUE(two.pushed_back);
    EXPECT_TRUE(one.pushed_forward);
    EXPECT_TRUE(two.bump_playing);
    EXPECT_TRUE(at(c + 1).car[0].bump_playing);
    EXPECT_EQ(at(c + 1).car[0].y, one.y - 10);
    EXPECT_EQ(at(c + 1).car[0].x, one.x);
    EXPECT_EQ(at(c + 1).car[1].y, two.y + 10);
    EXPECT_EQ(at(c + 1).car[1].speed, two.speed * 8 / 10);
    EXPECT_LT(two.speed, at(c - 1).car[1].speed) << "the bump slowed it";

    // Each course shows the other car: off the turn at the car's own place
    // and heading; on it, car 2's copy (course 1, where car 1 drives) as
    // course 1 shows the turn.
    ASSERT_GT(race.turn, c);
    int turned = 0;
    int left_behind_ticks = 0;
    for (int k = 1; k <= kTicks; ++k) {
        SCOPED_TRACE(k);
        for (int car = 0; car < 2; ++car) {
            const CarState& s = at(k).car[car];
            if (s.tile == kTurnTile) continue;
            EXPECT_EQ(s.copy_x, s.x);
            EXPECT_EQ(s.copy_y, s.y);
            EXPECT_EQ(s.copy_heading, s.heading);
        }
        const CarState& second = at(k).car[1];
        const CarState& first = at(k).car[0];
        // Car 1 a tile on has left the turn on course 1 at its last step.
        const bool left_behind = first.tile == kTurnTile + 1;
        if (second.tile != kTurnTile || (first.tile != kTurnTile && !left_behind)) continue;
        // A left turn: the copy turned by the steps course 1 stands apart.
        const int32_t steps = (left_behind ? TurnTile::kLastStep : first.step) - second.step;
        left_behind_ticks += left_behind ? 1 : 0;
        const TurnedPoint expected = steps == 0 ? TurnedPoint{second.x, second.y}
                                                : TurnAbout(814, PieceCentreY(6, kTurnTile), second.x, second.y, steps);
        EXPECT_EQ(second.copy_heading, std::clamp(second.heading + steps, 12, 20));
        EXPECT_EQ(second.copy_x, expected.x);
        EXPECT_EQ(second.copy_y, expected.y);
        turned += steps != 0 ? 1 : 0;
    }
    EXPECT_GE(turned, 3);
    EXPECT_GE(left_behind_ticks, 3);

    ASSERT_EQ(race.shots.size(), 3u);
    EXPECT_EQ(race.shots[1].tick, c);
    EXPECT_EQ(race.shots[2].tick, race.turn);
    const GoldenFrame golden[] = {
        {"two players at the start", 0x1844dfc81df09257ull},
        {"two players at their contact", 0xfcff42a3bf265e9aull},
        {"two players through the turn", 0x15fd2df2f848bf87ull},
    };
    for (size_t i = 0; i < 3; ++i) test_support::ExpectGoldenFrame(race.shots[i].frame, golden[i]);
}

TEST_F(RaceTwoRacersTest, TheComputerLapsCourseTwoAndFinishesWithItsResultRecorded) {
    RaceRig::Options options;
    options.mode = kVersus;
    options.pieces = kTwoPlayerCourse;
    options.laps = 2;
    options.driver = 0;
    // Player 1 holds the up arrow all the way.
    const std::vector<KeyChange> keys = {{1, Arrow(kKeyUpArrow), true}};
    constexpr int kShot = 6;
    const Race race = Run(options, keys, {[](const Race&) { return kShot; }},
                          [](const Race& r, RaceRig& rig) { return r.finish > 0 || rig.Ticks() >= 600; });
    ASSERT_GT(race.finish, 0);
    ASSERT_GT(race.computer_lap_2, 0) << "the computer's first lap";
    const std::vector<TickState>& ticks = race.ticks;
    // Beside player 1 on course 1 at the frame: the computer's copy.
    const CarState& shot = ticks[kShot - 1].car[1];
    EXPECT_LT(std::abs(shot.copy_y - ticks[kShot - 1].car[0].y), 160);
    EXPECT_EQ(shot.copy_x, shot.x);

    // Both finish; the results of the race go to the awards.
    ASSERT_TRUE(race.results.has_value());
    EXPECT_TRUE(race.results->player1_finished);
    EXPECT_TRUE(race.results->second_finished);
    EXPECT_EQ(race.results->race_mode, kVersus);
    EXPECT_EQ(race.results->player1_time, race.finish_times[0]);
    EXPECT_EQ(race.results->second_time, race.finish_times[1]);
    EXPECT_GT(race.finish_times[1], 0u);
    EXPECT_NE(race.winner, 0);

    ASSERT_EQ(race.shots.size(), 2u);
    EXPECT_EQ(race.shots[1].tick, kShot);
    const GoldenFrame golden{"versus, course 1 with the computer's copy", 0x82d5039e825ac8aaull};
    test_support::ExpectGoldenFrame(race.shots[1].frame, golden);
}

}  // namespace
}  // namespace vardo
