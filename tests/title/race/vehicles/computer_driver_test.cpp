// The computer driver: its lead on the player, the wait when far ahead,
// its random moves and the order of its draws, the four styles on every
// kind of piece, the bonuses of its row (more at home), its silence, and
// its controls recorded and played back.
#include "title/race/vehicles/computer_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/race_test_world.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tiles.h"
#include "title/race/course/turn_tiles.h"
#include "title/race/objects/race_referee.h"

namespace vardo {
namespace {

using test_support::RaceTestWorld;

// Puts a player's car and a computer driver on two separate courses of ten tiles each and checks
// the controls the driver reads on each tick. A test builds the driver, sets its speed and the
// tile cursors, seeds the host and then collects the controls. Expected random moves come from
// reseeding and taking the same draws in the same order from the world's document, which the
// driver draws from as well. The driving styles are checked apart from the world, through a table
// of situations given straight to DriveByStyle.
constexpr int32_t kPieces = 10;
constexpr int32_t kTurnTile = 1;
constexpr int32_t kSCurveTile = 2;
constexpr int32_t kStraightTile = 4;

// Answers with fixed values except for `input`, which a test may change between ticks to go from
// live driving to recording and then to playback.
class VersusReferee final : public RaceReferee {
public:
    RaceMode Mode() const override { return kVersus; }
    InputMode Input() const override { return input; }
    void LogSpeeds() override {}
    bool OnFinish(Racer*) override { return false; }
    InputMode input = InputMode::kOff;
};

// The four flags stand in the order left, right, accelerate, brake.
const Controls kNothing{};
const Controls kAccelerate{false, false, true, false};
const Controls kBrake{false, false, false, true};

// Works on a copy, so the shared constants stay as they are. Both steering flags are overwritten,
// whatever they were before.
Controls With(Controls controls, bool left, bool right) {
    controls.left = left;
    controls.right = right;
    return controls;
}

class ComputerDriverTest : public ::testing::Test {
protected:
    ComputerDriverTest() {
        // One stage for each course, since the two cars drive on separate courses.
        for (const char* stage : {"stg_8x10_Stage", "stg_8x10_Stage2"}) world_.AddStage(stage, Rect(0, 0, 1764, 9500));
        for (int player = 1; player <= 2; ++player) {
            for (int16_t frame = 12; frame <= 20; ++frame) {
                world_.AddCanvas("cvs_8x10_" + std::to_string(player) + "car" + std::to_string(frame) + "_0",
                                 Rect(0, 0, 180, 180));
            }
        }
        // These names carry a 2 for the second car, the number the driver is built with. They are
        // registered before any driver exists.
        for (int level = 1; level <= 5; ++level) {
            world_.AddRecording("snd_smallEngine" + std::to_string(level) + "_2_1");
        }
        world_.AddRecording("snd_accel_2_1");
        // Tile 1 a left turn, 2 an S-curve, the others straights.
        for (auto* course : {&player_course_, &driver_course_}) {
            *course = std::make_unique<RaceCourse>(&referee_, course == &player_course_ ? "stg_8x10_Stage"
                                                                                          : "stg_8x10_Stage2");
            for (int i = 0; i < kPieces; ++i) {
                // Tiles are added in index order, so the cursor values used by the tests are the
                // same numbers as `i`.
                const int32_t y = PieceCentreY(kPieces, i);
                if (i == kTurnTile) {
                    (*course)->AddTile(new LeftTurnTile(814, y));
                } else if (i == kSCurveTile) {
                    (*course)->AddTile(new SCurveTile(814, y));
                } else {
                    (*course)->AddTile(new StraightTile(814, y));
                }
            }
        }
        player_ = std::make_unique<Vehicle>(1, &referee_, player_course_.get(), nullptr, nullptr, nullptr, nullptr,
                                            VehicleStats{60, 100, 60, 100}, DrivingKeys{});
        player_course_->SetDrivingVehicle(player_.get());
        player_course_->PlaceAtStart(1);
    }

    // Each call builds a new driver, so speed, laps and opponent from an earlier case do not carry
    // over. The player's car is not rebuilt.
    ComputerDriver& Driver(int16_t row, VehicleStats stats = {60, 100, 60, 100}) {
        driver_ = std::make_unique<ComputerDriver>(2, &referee_, driver_course_.get(), nullptr, nullptr, nullptr,
                                                   nullptr, stats, DrivingKeys{}, row);
        driver_course_->SetDrivingVehicle(driver_.get());
        driver_course_->PlaceAtStart(2);
        // Moves the car sideways to x 814, where the tiles are centred, and keeps its y, so a test
        // starts with no need to steer back into the lane.
        driver_->PlaceAt(814, driver_->CentreY());
        return *driver_;
    }
    // Both on their tiles: the driver's and the player's.
    void Tiles(int32_t driver_tile, int32_t player_tile) {
        // Only the cursors move; the cars keep their x and y. That is enough to set up a lead,
        // which is counted in tiles.
        driver_course_->Tiles().SetCursor(static_cast<int16_t>(driver_tile));
        player_course_->Tiles().SetCursor(static_cast<int16_t>(player_tile));
    }
    // Calls ReadInput alone, without an update of the car, so the tick count is also the number of
    // decisions taken.
    std::vector<Controls> Ticks(ComputerDriver& driver, int ticks) {
        std::vector<Controls> read;
        for (int i = 0; i < ticks; ++i) read.push_back(driver.ReadInput());
        return read;
    }

    // Members are destroyed from the last to the first: the cars go before the courses they were
    // given, and those before the referee and the world.
    RaceTestWorld world_;
    VersusReferee referee_;
    std::unique_ptr<RaceCourse> player_course_;
    std::unique_ptr<RaceCourse> driver_course_;
    std::unique_ptr<Vehicle> player_;
    std::unique_ptr<ComputerDriver> driver_;
};

TEST_F(ComputerDriverTest, ItsLeadIsItsTilesAheadOnTheSameLapAndLevelALapAhead) {
    struct Case {
        const char* what;
        bool opponent;
        int laps_ahead;
        int32_t driver_tile;
        int32_t player_tile;
        int16_t lead;
    };
    // Laps outrank tiles: a lap behind gives -1 even at tile 8 against 1, and a lap ahead gives 0
    // rather than a large lead. On the same lap it is the difference, 5 - 2 = 3.
    const Case cases[] = {
        {"no opponent", false, 0, 5, 1, 0},
        {"a lap behind", true, -1, 8, 1, -1},
        {"a lap ahead, a lower tile", true, 1, 1, 8, 0},
        {"three tiles ahead", true, 0, 5, 2, 3},
        {"the same tile", true, 0, 4, 4, 0},
        {"a tile behind", true, 0, 3, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComputerDriver& driver = Driver(0);
        // The player's car is shared by all cases, so the lap counted for it in one case must be
        // cleared before the next.
        player_->Reset();
        if (c.opponent) driver.SetOpponent(player_.get());
        // At most one of these two loops runs: with -1 the first has a negative bound and the
        // second counts one lap for the player.
        for (int i = 0; i < c.laps_ahead; ++i) driver.CountLap();
        for (int i = 0; i < -c.laps_ahead; ++i) player_->CountLap();
        Tiles(c.driver_tile, c.player_tile);
        EXPECT_EQ(driver.Lead(), c.lead);
    }
}

TEST_F(ComputerDriverTest, ThreeTilesAheadItWaitsBrakingWithoutADraw) {
    ComputerDriver& driver = Driver(8);
    driver.SetOpponent(player_.get());
    // Tiles 7 and 4 give a lead of exactly 3, the smallest at which the wait is expected.
    Tiles(kStraightTile + 3, kStraightTile);
    world_.host.Seed(7);
    EXPECT_EQ(Ticks(driver, 3), (std::vector<Controls>{kBrake, kBrake, kBrake}));
    // Takes the number that follows the ticks. It can match the first number after reseeding only
    // if the ticks drew nothing.
    const int32_t next = world_.document->RandomInt(1, 1000);
    world_.host.Seed(7);
    EXPECT_EQ(world_.document->RandomInt(1, 1000), next) << "the generator untouched";
}

TEST_F(ComputerDriverTest, HalfTheTicksAreRandomMovesDrawnBeforeTheStylesDrawExceptForRow21) {
    // On a straight, level, fast: the style accelerates straight on.
    constexpr int kTicks = 200;
    // No opponent is set for either driver in this test, so the lead is 0 and the style has nobody
    // to ram.
    ComputerDriver& steady = Driver(21);
    steady.SetSpeed(80);
    Tiles(kStraightTile, kStraightTile);
    world_.host.Seed(11);
    EXPECT_EQ(Ticks(steady, kTicks), std::vector<Controls>(kTicks, kAccelerate)) << "randomness 100";

    // Row 0 (randomness 20): r above 50 is a random move, then its move in
    // 0..4; otherwise the style draws its c.
    ComputerDriver& driver = Driver(0);
    // Row 0 raises the top speed of 100 to 110, so 80 lies above six tenths of it (66) and the
    // random moves come out unchanged.
    driver.SetSpeed(80);
    Tiles(kStraightTile, kStraightTile);
    // The expected list is built first from this seed; the same seed is set again before the
    // driver runs, so both see one sequence.
    world_.host.Seed(11);
    std::vector<Controls> expected;
    int random_moves = 0;
    for (int i = 0; i < kTicks; ++i) {
        const int32_t r = world_.document->RandomInt(1, 100);
        if (r <= 50) {
            // The result is dropped, but the draw must be taken: the style draws its c here, and
            // without this call every later number would be off by one.
            world_.document->RandomInt(1, 100);
            expected.push_back(kAccelerate);
            continue;
        }
        ++random_moves;
        // The position in this array is the number drawn: 0 steers left, 1 right, 2 accelerates, 3
        // brakes and 4 does nothing.
        const Controls moves[] = {{true, false, false, false}, {false, true, false, false}, kAccelerate, kBrake,
                                  kNothing};
        expected.push_back(moves[world_.document->RandomInt(0, 4)]);
    }
    // With integer division the bounds are 66 and 133, so 67 to 132 random moves pass. This makes
    // sure the seed exercises both branches in earnest.
    EXPECT_GT(random_moves, kTicks / 3);
    EXPECT_LT(random_moves, kTicks * 2 / 3);
    world_.host.Seed(11);
    EXPECT_EQ(Ticks(driver, kTicks), expected);
}

TEST_F(ComputerDriverTest, ARandomMoveBelowSixTenthsOfTheTopSpeedAcceleratesAndNeverBrakes) {
    // On a turn a tile ahead of the player the style brakes; the random
    // moves accelerate (and may steer).
    ComputerDriver& driver = Driver(0);
    driver.SetOpponent(player_.get());
    // Row 0 has a top speed of 110 here, so 59 is below the limit of 66.
    driver.SetSpeed(59);
    // Tile 1 against tile 0 gives a lead of 1 on the left turn, enough for the style to brake.
    Tiles(kTurnTile, kTurnTile - 1);
    world_.host.Seed(5);
    int braking = 0;
    int accelerating = 0;
    for (const Controls& controls : Ticks(driver, 200)) {
        EXPECT_FALSE(controls.accelerate && controls.brake);
        // A braking tick must come from the style, which has no reason to steer here, so it has to
        // be the plain brake.
        if (controls.brake) {
            EXPECT_EQ(controls, kBrake);
        }
        braking += controls.brake ? 1 : 0;
        accelerating += controls.accelerate ? 1 : 0;
    }
    // No tick does both, as checked above, so a sum of 200 means that each tick does exactly one
    // of the two.
    EXPECT_EQ(braking + accelerating, 200);
    // Loose lower bounds: about half of the 200 ticks should fall on each side, and both kinds
    // must really have occurred.
    EXPECT_GT(accelerating, 60);
    EXPECT_GT(braking, 60);
}

TEST(DriveByStyleTest, EachStyleOnTurnsSCurvesAndTheOtherPieces) {
    constexpr PieceKind kTurn = PieceKind::kRightTurn;
    constexpr PieceKind kS = PieceKind::kSCurve;
    constexpr PieceKind kStraight = PieceKind::kStraight;
    // One situation and the controls expected from it. A heading of 16 is straight along the
    // course; 18 is corrected to the left and 14 to the right.
    struct Case {
        int16_t style;
        int16_t caution;
        PieceKind kind;
        int32_t speed;  // of a top speed of 100
        int16_t lead;
        int32_t x;
        uint16_t heading;
        // The style's random draw, which matters only for ramming; the straights without an
        // opponent use 99 or leave it without effect.
        int32_t c;
        // The opponent's centre; x 0: none.
        int32_t opponent_x;
        int32_t opponent_y;
        Controls controls;
    };
    const Controls kLeft{true, false, false, false};
    // Neighbouring rows pin the limits from both sides. Style 0 on a turn brakes at 76 but not at
    // 75, and style 2 accelerates at 49 but not at 50. Steering is tested the same way: on an
    // S-curve x 825 steers left, while 824 is still inside the band and steers left only because
    // its heading is 17. For ramming, style 0 with caution 0 goes for the opponent at c 24 and not
    // at 25, and style 1 does so with caution 100 but not with 99.
    const Case cases[] = {
        // Turns: brake above a of the top speed or at a lead of k; else
        // accelerate below b or when behind; straighten.
        {0, 0, kTurn, 76, 0, 814, 16, 1, 0, 0, kBrake},
        {0, 0, kTurn, 75, 0, 814, 16, 1, 0, 0, kNothing},
        {0, 0, kTurn, 60, 1, 814, 18, 1, 0, 0, With(kBrake, true, false)},
        {0, 0, kTurn, 54, 0, 814, 14, 1, 0, 0, With(kAccelerate, false, true)},
        {0, 0, PieceKind::kLeftTurn, 70, -1, 814, 16, 1, 0, 0, kAccelerate},
        {1, 0, kTurn, 86, 0, 814, 16, 1, 0, 0, kBrake},
        {1, 0, kTurn, 84, 0, 814, 16, 1, 0, 0, kNothing},
        {1, 0, kTurn, 59, 0, 814, 16, 1, 0, 0, kAccelerate},
        {1, 0, kTurn, 61, 1, 814, 16, 1, 0, 0, kBrake},
        {2, 0, kTurn, 76, 0, 814, 16, 1, 0, 0, kBrake},
        {2, 0, kTurn, 50, 0, 814, 16, 1, 0, 0, kNothing},
        {2, 0, kTurn, 49, 0, 814, 16, 1, 0, 0, kAccelerate},
        {3, 0, kTurn, 91, 0, 814, 16, 1, 0, 0, kBrake},
        {3, 0, kTurn, 80, 1, 814, 16, 1, 0, 0, kNothing},
        {3, 0, kTurn, 80, 2, 814, 16, 1, 0, 0, kBrake},
        {3, 0, kTurn, 69, 0, 814, 16, 1, 0, 0, kAccelerate},
        {7, 0, kTurn, 49, 0, 814, 16, 1, 0, 0, kAccelerate},  // any other style is style 2
        // S-curves: brake above a or past a lead of m; else accelerate
        // below b or behind; keep between 804 and 824.
        {0, 0, kS, 76, 0, 814, 16, 1, 0, 0, kBrake},
        {0, 0, kS, 70, 1, 814, 16, 1, 0, 0, kBrake},
        {0, 0, kS, 54, 0, 825, 16, 1, 0, 0, With(kAccelerate, true, false)},
        {0, 0, kS, 70, -1, 803, 16, 1, 0, 0, With(kAccelerate, false, true)},
        {0, 0, kS, 70, 0, 824, 17, 1, 0, 0, kLeft},
        {1, 0, kS, 86, 0, 804, 15, 1, 0, 0, With(kBrake, false, true)},
        {1, 0, kS, 59, 0, 814, 16, 1, 0, 0, kAccelerate},
        {2, 0, kS, 49, 0, 814, 16, 1, 0, 0, kAccelerate},
        {2, 0, kS, 76, 0, 814, 16, 1, 0, 0, kBrake},
        {3, 0, kS, 80, 1, 814, 16, 1, 0, 0, kNothing},
        {3, 0, kS, 80, 2, 814, 16, 1, 0, 0, kBrake},
        {3, 0, kS, 59, 0, 814, 16, 1, 0, 0, kAccelerate},
        // The other pieces: accelerate unless ahead, brake past a lead of
        // n; keep the lane.
        {0, 0, kStraight, 90, 0, 814, 16, 99, 0, 0, kAccelerate},
        {0, 0, kStraight, 90, 1, 814, 16, 99, 0, 0, kNothing},
        {0, 0, kStraight, 90, 2, 814, 16, 99, 0, 0, kBrake},
        {2, 0, kStraight, 90, 1, 814, 16, 99, 0, 0, kBrake},
        {0, 0, kStraight, 90, -1, 885, 16, 99, 0, 0, With(kAccelerate, true, false)},
        {0, 0, kStraight, 90, 0, 743, 16, 99, 0, 0, With(kAccelerate, false, true)},
        {0, 0, kStraight, 90, 0, 884, 18, 99, 0, 0, With(kAccelerate, true, false)},
        {1, 0, kStraight, 90, 0, 905, 16, 99, 0, 0, With(kAccelerate, true, false)},
        {1, 0, kStraight, 90, 0, 763, 16, 99, 0, 0, With(kAccelerate, false, true)},
        {2, 0, kStraight, 90, 0, 915, 16, 99, 0, 0, With(kAccelerate, true, false)},
        {2, 0, kStraight, 90, 0, 753, 16, 99, 0, 0, With(kAccelerate, false, true)},
        {3, 0, kStraight, 90, 0, 895, 16, 99, 0, 0, With(kAccelerate, true, false)},
        {3, 0, kStraight, 90, 0, 793, 16, 99, 0, 0, With(kAccelerate, false, true)},
        {3, 0, kStraight, 90, 0, 794, 16, 99, 0, 0, kAccelerate},
        // Ramming, level with the opponent and c below the chance: at its x;
        // style 0 also after it along the course.
        {0, 0, kStraight, 90, 0, 814, 16, 24, 700, 8000, With(kAccelerate, true, false)},
        {0, 0, kStraight, 90, 0, 814, 16, 25, 700, 8000, kAccelerate},
        {0, 99, kStraight, 90, 0, 814, 16, 24, 900, 9000, {false, true, true, true}},
        {0, 100, kStraight, 90, 0, 814, 16, 74, 814, 8000, kAccelerate},
        {0, 100, kStraight, 90, 0, 814, 14, 75, 814, 8000, With(kAccelerate, false, true)},
        {0, 0, kStraight, 90, 1, 814, 16, 1, 700, 8000, kNothing},
        {1, 99, kStraight, 90, 0, 814, 16, 1, 900, 8000, kAccelerate},
        {1, 100, kStraight, 90, 0, 814, 16, 49, 900, 9000, With(kAccelerate, false, true)},
        {2, 100, kStraight, 90, 0, 814, 16, 49, 700, 8000, With(kAccelerate, true, false)},
        {3, 100, kStraight, 90, 0, 814, 16, 50, 700, 8000, kAccelerate},
        {3, 100, kStraight, 90, 0, 814, 16, 1, 0, 0, kAccelerate},
        // A piece it does not know.
        {0, 0, static_cast<PieceKind>(9), 10, -1, 700, 12, 1, 0, 0, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + ", kind " + std::to_string(static_cast<int>(c.kind)) +
                     ", speed " + std::to_string(c.speed) + ", lead " + std::to_string(c.lead) + ", x " +
                     std::to_string(c.x) + ", c " + std::to_string(c.c));
        DriverSight sight;
        sight.kind = c.kind;
        sight.speed = c.speed;
        // With a top speed of 100 the speeds in the table read directly as percentages.
        sight.top_speed = 100;
        sight.lead = c.lead;
        sight.x = c.x;
        // Lies between the opponents' 8000 and 9000, so the table covers both directions along the
        // course. For style 0 an opponent at 9000 adds the brake to the accelerator.
        sight.y = 8500;
        sight.heading = c.heading;
        sight.opponent = c.opponent_x != 0;
        sight.opponent_x = c.opponent_x;
        sight.opponent_y = c.opponent_y;
        sight.c = c.c;
        EXPECT_EQ(DriveByStyle(c.style, c.caution, sight), c.controls);
    }
}

TEST_F(ComputerDriverTest, ItsRowsBonusesCountMoreOnItsHomeTerrainAndTheIntervalsFollow) {
    struct Case {
        int16_t row;
        Terrain terrain;
        // The first four are the expected totals, stats plus bonuses; the two intervals below are
        // derived from acceleration and handling.
        uint16_t acceleration, top_speed, handling, durability;
        uint16_t acceleration_interval, steering_interval;
    };
    // Every case starts from 40, 100, 40, 100. Row 2 has 20 more top speed on both terrains, and
    // its acceleration of 40 + 30 = 70 on rural ground shortens that interval from 2 to 1. For
    // steering, a handling of 60 already gives 1, while 40 gives 2.
    const Case cases[] = {
        {2, Terrain::kRural, 70, 120, 40, 100, 1, 2},   // booch at home: 30 more acceleration
        {2, Terrain::kJungle, 40, 120, 40, 100, 2, 2},
        {0, Terrain::kDesert, 40, 110, 70, 130, 2, 1},  // aliens at home: 30 more handling
        {0, Terrain::kTundra, 40, 110, 40, 130, 2, 2},
        {11, Terrain::kJungle, 40, 110, 60, 100, 2, 1},  // lug: 20 handling; 10 more top speed at home
        {24, Terrain::kJungle, 40, 100, 40, 100, 2, 2},  // no such driver: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " on terrain " + std::to_string(static_cast<int>(c.terrain)));
        // Set before the driver is built, so that its construction already finds the terrain of
        // the case.
        world_.document->terrain = static_cast<int32_t>(c.terrain);
        ComputerDriver& driver = Driver(c.row, {40, 100, 40, 100});
        EXPECT_EQ(driver.Kind(), race_kinds::kComputerVehicle);
        EXPECT_EQ(driver.Acceleration(), c.acceleration);
        EXPECT_EQ(driver.TopSpeed(), c.top_speed);
        EXPECT_EQ(driver.Handling(), c.handling);
        EXPECT_EQ(driver.Durability(), c.durability);
        EXPECT_EQ(driver.AccelerationInterval(), c.acceleration_interval);
        EXPECT_EQ(driver.SteeringInterval(), c.steering_interval);
    }
}

TEST_F(ComputerDriverTest, ItMakesNoEngineSoundAndItsControlsAreRecordedAndPlayedBack) {
    ComputerDriver& driver = Driver(0);
    world_.host.ClearLog();
    driver.SetSpeed(50);
    driver.EngineSound(true, false);
    driver.EngineSound(false, false);
    // The recordings for this car's engine exist, so a sound started by either call would show up
    // in the log as a 206 line.
    for (const std::string& line : world_.host.Log()) EXPECT_EQ(line.find(": 206("), std::string::npos) << line;

    Tiles(kStraightTile, kStraightTile);
    referee_.input = RaceReferee::InputMode::kRecording;
    world_.host.Seed(3);
    const std::vector<Controls> decided = Ticks(driver, 30);
    // The second list, index 1, belongs to the driver as player 2.
    ShortPtrList<int32_t>& words = world_.document->input_lists[1];
    // One word is recorded per tick. A wrong count ends the test here, before playback would run
    // on an incomplete list.
    ASSERT_EQ(words.Count(), 30);
    referee_.input = RaceReferee::InputMode::kPlayback;
    // Recording filled the list; playback reads from its cursor, which has to return to the first
    // word.
    words.ResetCursor();
    // A different seed from the recording's 3, so the same 30 controls can be expected only from
    // the recorded words and not from repeated draws.
    world_.host.Seed(99);
    EXPECT_EQ(Ticks(driver, 30), decided);
    const int32_t next = world_.document->RandomInt(1, 1000);
    world_.host.Seed(99);
    EXPECT_EQ(world_.document->RandomInt(1, 1000), next) << "no draws in playback";
}

}  // namespace
}  // namespace vardo
