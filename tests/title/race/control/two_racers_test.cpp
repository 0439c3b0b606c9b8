// Two racers, each on its own course with the other's copy: the copy kept
// in step (turned where the courses show a turn at different steps), the
// bump between a car and the copy it runs into, the contact that stops the
// move and pushes the car behind back and the other on, the copy turned
// with the other course's road, and the catch-up of a car behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/shell/stage_input.h"
#include "tests/support/race_test_world.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/race/base/turn_steps.h"
#include "title/race/control/race_controller.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tiles.h"
#include "title/race/course/turn_tiles.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

using test_support::RaceTestWorld;

constexpr int32_t kPieces = 10;
constexpr int32_t kLeftTurn = 3;
constexpr int32_t kRightTurn = 5;

// Runs the car into the copy of the other player at the call given: the
// copy's bump, as the copy's own mask test would give it.
class ContactAt final : public RaceObject {
public:
    ContactAt(int& calls, int& contact_at, Vehicle*& copy) : calls_(calls), contact_at_(contact_at), copy_(copy) {}
    bool Collide(Racer* vehicle, int32_t, int32_t, int32_t, int32_t) override {
        if (calls_++ != contact_at_ || copy_ == nullptr) return false;
        copy_->OnHit(vehicle);
        return true;
    }

private:
    int& calls_;
    int& contact_at_;
    Vehicle*& copy_;
};

class TwoRacersTest : public ::testing::Test {
protected:
    TwoRacersTest() {
        world_.AddStage("stg_8x10_Stage", Rect(0, 0, 1764, 9500));
        world_.AddStage("stg_8x10_Stage2", Rect(0, 0, 1764, 9500));
        for (int player = 1; player <= 4; ++player) {
            for (int16_t frame = 12; frame <= 20; ++frame) {
                world_.AddCanvas("cvs_8x10_" + std::to_string(player) + "car" + std::to_string(frame) + "_0",
                                 Rect(0, 0, 180, 180));
            }
            if (player > 2) continue;
            for (int i = 1; i <= 4; ++i) world_.AddRecording("crash" + std::to_string(player) + std::to_string(i));
        }
        world_.files.ResetRotation();
    }

    // Course 1 and 2 of ten pieces (a left turn at 3, a right turn at 5),
    // player 1 (with its copy, player 3, on course 2) and player 2 (its
    // copy, player 4, on course 1), each the other's opponent, at the
    // start. Course 1's tiles run car 1 into the copy of player 2 at the
    // contact call.
    void Build(RaceMode mode, VehicleStats first = {60, 100, 60, 100}, VehicleStats second = {60, 100, 60, 100}) {
        controller_ = std::make_unique<RaceController>(mode, nullptr);
        course1_ = new RaceCourse(controller_.get(), "stg_8x10_Stage");
        course2_ = new RaceCourse(controller_.get(), "stg_8x10_Stage2");
        for (RaceCourse* course : {course1_, course2_}) {
            for (int i = 0; i < kPieces; ++i) {
                const int32_t y = PieceCentreY(kPieces, i);
                TrackTile* tile = nullptr;
                if (i == kLeftTurn || i == kRightTurn) {
                    auto* turn = i == kLeftTurn ? static_cast<TurnTile*>(new LeftTurnTile(814, y))
                                                : static_cast<TurnTile*>(new RightTurnTile(814, y));
                    // Pictures the title lacks: each step turns about the
                    // tile's centre.
                    for (int step = 0; step < 5; ++step) {
                        images_.push_back(std::make_unique<ImageProxy>("img_missing", nullptr, nullptr));
                        turn->AddImage(images_.back().get());
                    }
                    tile = turn;
                } else {
                    tile = new StraightTile(814, y);
                }
                if (course == course1_) tile->AddRaceObject(new ContactAt(calls_, contact_at_, hit_copy_));
                course->AddTile(tile);
            }
            controller_->AddCourse(course);
        }
        auto copy3 = std::make_unique<Vehicle>(3, controller_.get(), course2_, nullptr, nullptr, nullptr, nullptr,
                                               first, DrivingKeys{});
        auto copy4 = std::make_unique<Vehicle>(4, controller_.get(), course1_, nullptr, nullptr, nullptr, nullptr,
                                               second, DrivingKeys{});
        copy3_ = copy3.get();
        copy4_ = copy4.get();
        hit_copy_ = copy4_;
        car1_ = new Vehicle(1, controller_.get(), course1_, std::move(copy3), nullptr, nullptr, nullptr, first,
                            DrivingKeys{65, 68, 87, 83});
        car2_ = new Vehicle(2, controller_.get(), course2_, std::move(copy4), nullptr, nullptr, nullptr, second,
                            DrivingKeys{});
        course1_->SetDrivingVehicle(car1_);
        course2_->SetDrivingVehicle(car2_);
        controller_->AddRacer(car1_);
        controller_->AddRacer(car2_);
        car1_->SetOpponent(car2_);
        car2_->SetOpponent(car1_);
        controller_->Reset();
    }
    // The course's current tile, at the turn's step.
    static void StandAt(RaceCourse& course, int32_t tile, int16_t step) {
        course.Tiles().SetCursor(static_cast<int16_t>(tile));
        TrackTile* current = course.CurrentTile();
        current->Arm();
        PieceKind kind;
        int32_t px = 0;
        int32_t py = 0;
        for (int16_t k = 0; k < step; ++k) ASSERT_TRUE(current->AdvanceCurve(kind, px, py));
    }
    // The racer being updated, as the controller's tick names it.
    void Updating(Vehicle* car) { controller_->AddRacer(car); }
    bool BumpPlayed(int player) {
        for (const std::string& line : world_.host.Log()) {
            if (line.rfind("crash" + std::to_string(player), 0) == 0 && line.find(": 206(") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    RaceTestWorld world_;
    StageInput input_;
    std::vector<std::unique_ptr<ImageProxy>> images_;
    int calls_ = 0;
    int contact_at_ = -1;
    Vehicle* hit_copy_ = nullptr;
    std::unique_ptr<RaceController> controller_;
    RaceCourse* course1_ = nullptr;
    RaceCourse* course2_ = nullptr;
    Vehicle* car1_ = nullptr;
    Vehicle* car2_ = nullptr;
    Vehicle* copy3_ = nullptr;
    Vehicle* copy4_ = nullptr;
};

TEST_F(TwoRacersTest, TheCopyTakesTheCarsPlaceAndHeadingOrTurnsAsItsCourseShowsTheTurn) {
    struct Case {
        const char* what;
        int32_t car_tile;
        int16_t car_step;
        int32_t copy_tile;
        int16_t copy_step;
        // The copy's turn from the car: heading steps, and its centre turned
        // about the tile's centre by these steps (0: the car's centre).
        int32_t heading_steps;
        int32_t centre_steps;
    };
    const Case cases[] = {
        {"left turn, the car at step 1, the copy at 3", kLeftTurn, 1, kLeftTurn, 3, 2, 2},
        {"left turn, the car at step 3, the copy at 1", kLeftTurn, 3, kLeftTurn, 1, -2, -2},
        {"right turn, the car at step 1, the copy at 4", kRightTurn, 1, kRightTurn, 4, -3, -3},
        {"right turn, the car at step 3, the copy at 0", kRightTurn, 3, kRightTurn, 0, 3, 3},
        {"left turn at step 2, the copy's course a tile back", kLeftTurn, 2, kLeftTurn - 1, 0, -2, 0},
        {"right turn at step 2, the copy's course a tile on", kRightTurn, 2, kRightTurn + 1, 0, 2, 0},
        {"the same turn at the same step", kLeftTurn, 2, kLeftTurn, 2, 0, 0},
        {"a left turn two tiles on", kLeftTurn, 2, kLeftTurn + 2, 0, 0, 0},
        {"the car on a straight, the copy on the turn", kLeftTurn - 1, 0, kLeftTurn, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(kTwoPlayers);
        StandAt(*course1_, c.car_tile, c.car_step);
        StandAt(*course2_, c.copy_tile, c.copy_step);
        const TrackTile& copy_tile = *course2_->CurrentTile();
        const int32_t cx = course2_->GetPosition().centre_x;
        const int32_t cy = course2_->GetPosition().centre_y;
        ASSERT_EQ(cx, 814);
        ASSERT_EQ(cy, PieceCentreY(kPieces, copy_tile.Index()));
        car1_->SetHeading(17);
        car1_->PlaceAt(814 + 60, PieceCentreY(kPieces, c.car_tile) + 120);
        car1_->MoveBy(0, 0);
        EXPECT_EQ(copy3_->Heading(), 17 + c.heading_steps);
        const TurnedPoint expected = c.centre_steps == 0
                                         ? TurnedPoint{car1_->CentreX(), car1_->CentreY()}
                                         : TurnAbout(cx, cy, car1_->CentreX(), car1_->CentreY(), c.centre_steps);
        EXPECT_EQ(copy3_->CentreX(), expected.x);
        EXPECT_EQ(copy3_->CentreY(), expected.y);
    }
}

TEST_F(TwoRacersTest, ABumpDamagesBothByTheirDurabilitiesThenSlowsThemTheWeakerTheMore) {
    struct Case {
        const char* what;
        uint16_t mover_durability;
        uint16_t hit_durability;
        int32_t mover_bonus;
        int32_t hit_bonus;
        // e, then the speeds after: the mover's from 100, the copy's from 80.
        int32_t damage;
        int32_t mover_speed;
        int32_t hit_speed;
    };
    const Case cases[] = {
        {"the car hit is stronger by 130", 120, 250, 2, 1, 60, 60, 72},
        {"the mover is stronger by 130", 250, 120, 2, 1, 60, 90, 48},
        {"a gap below 100 takes 0.05", 100, 150, 0, 0, 2, 60, 72},
        {"equal", 150, 150, 3, 0, 7, 80, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(kTwoPlayers, {60, 120, 60, c.mover_durability}, {60, 120, 60, c.hit_durability});
        car1_->SetCollisionBonus(c.mover_bonus);
        copy4_->SetCollisionBonus(c.hit_bonus);
        car1_->SetSpeed(100);
        car2_->SetSpeed(80);
        ASSERT_EQ(copy4_->Speed(), 80) << "the copy goes at its primary's speed";
        world_.host.ClearLog();
        copy4_->OnHit(car1_);
        EXPECT_TRUE(car1_->VehicleContact());
        EXPECT_TRUE(BumpPlayed(1)) << "the mover flashes its bump";
        EXPECT_EQ(car1_->Damage(), c.damage + 5 * c.hit_bonus);
        EXPECT_EQ(car2_->Damage(), c.damage + 5 * c.mover_bonus) << "the copy's damage is its primary's";
        EXPECT_EQ(copy4_->Damage(), 0);
        EXPECT_EQ(car1_->Speed(), c.mover_speed);
        EXPECT_EQ(copy4_->Speed(), c.hit_speed);
        EXPECT_EQ(car2_->Speed(), 80) << "the primary keeps its speed";
    }

    // A gap of 300: the weaker car's whole durability and more, before any
    // speed is cut: it is wrecked, standing.
    Build(kTwoPlayers, {60, 120, 60, 100}, {60, 120, 60, 400});
    car1_->SetSpeed(100);
    copy4_->OnHit(car1_);
    EXPECT_EQ(car1_->Damage(), 150);
    EXPECT_TRUE(car1_->Crashed());
    EXPECT_EQ(car1_->Speed(), 0);
    EXPECT_FALSE(car2_->Crashed());
}

TEST_F(TwoRacersTest, AContactStopsTheMoveAndPushesTheCarBehindBackAndTheOtherOn) {
    struct Case {
        const char* what;
        int32_t car1_y_from_car2;
        // Who is pushed back: car 1 or car 2.
        int back;
    };
    const Case cases[] = {
        {"car 1, being updated, further down", 5, 1},
        {"car 1 ahead", -5, 2},
        {"the same y: the car being updated goes on", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(kTwoPlayers);
        car2_->PlaceAt(854, 8000);
        car1_->PlaceAt(774, 8000 + c.car1_y_from_car2);
        Updating(car1_);
        car1_->SetSpeed(40);
        car2_->SetSpeed(40);
        calls_ = 0;
        contact_at_ = 1;
        const int32_t y = car1_->CentreY();
        // Speed 40: a distance of 30, within half the top speed.
        car1_->Move(40, 16);
        EXPECT_EQ(car1_->CentreY(), y - 10) << "back to the sub-step before the contact";
        EXPECT_EQ(calls_, 2) << "the sub-steps end at the contact";
        EXPECT_FALSE(car1_->CrashPending());
        Vehicle* back = c.back == 1 ? car1_ : car2_;
        Vehicle* forward = c.back == 1 ? car2_ : car1_;
        EXPECT_TRUE(back->PushedBack());
        EXPECT_FALSE(back->PushedForward());
        EXPECT_TRUE(forward->PushedForward());
        EXPECT_FALSE(forward->PushedBack());

        // At their next moves: back 10 and slowed, or on 10; each flashes.
        world_.host.ClearLog();
        contact_at_ = -1;
        const int32_t back_y = back->CentreY();
        const int32_t forward_y = forward->CentreY();
        const int32_t back_speed = back->Speed();
        back->Move(back->Speed(), 16);
        forward->Move(forward->Speed(), 16);
        EXPECT_EQ(back->CentreY(), back_y + 10);
        EXPECT_EQ(back->Speed(), back_speed * 8 / 10);
        EXPECT_EQ(forward->CentreY(), forward_y - 10);
        EXPECT_FALSE(back->PushedBack());
        EXPECT_FALSE(forward->PushedForward());
        EXPECT_TRUE(BumpPlayed(1));
        EXPECT_TRUE(BumpPlayed(2));
    }
}

TEST_F(TwoRacersTest, AFastContactReadsTheRotatingCounterAndATimeTrialPushesNoOne) {
    // Above half the top speed: the counter's 0 makes a crash pending, its
    // 1 does not.
    Build(kTwoPlayers);
    std::vector<bool> crashes;
    for (int hit = 0; hit < 2; ++hit) {
        car1_->Reset();
        calls_ = 0;
        contact_at_ = 0;
        car1_->Move(80, 16);
        crashes.push_back(car1_->CrashPending());
    }
    EXPECT_EQ(crashes, (std::vector<bool>{true, false}));
    // Slow contacts leave the counter alone: the next read gives 2.
    for (int hit = 0; hit < 3; ++hit) {
        car1_->Reset();
        calls_ = 0;
        car1_->Move(40, 16);
        EXPECT_TRUE(car1_->VehicleContact());
    }
    EXPECT_EQ(NextRaceRotation(), 2);

    Build(kTimeTrial);
    Updating(car1_);
    car1_->PlaceAt(774, 8100);
    calls_ = 0;
    contact_at_ = 1;
    car1_->Move(40, 16);
    EXPECT_TRUE(car1_->VehicleContact());
    EXPECT_FALSE(car1_->PushedBack() || car1_->PushedForward() || car2_->PushedBack() || car2_->PushedForward());
}

TEST_F(TwoRacersTest, TheCopyTurnsWithTheOtherCoursesRoadOnlyWhileBothStandAtTheSameTile) {
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "the same tile" : "another tile");
        Build(kTwoPlayers);
        StandAt(*course1_, same ? kLeftTurn : kLeftTurn - 1, 0);
        StandAt(*course2_, kLeftTurn, 0);
        copy3_->PlaceAt(814 + 100, PieceCentreY(kPieces, kLeftTurn));
        copy3_->SetHeading(16);
        course2_->CurrentTile()->SetOtherVehicle(copy3_);
        PieceKind kind;
        int32_t px = 0;
        int32_t py = 0;
        ASSERT_TRUE(course2_->AdvanceCurve(kind, px, py));
        // A left turn turns what lies on it clockwise: a step right.
        const TurnedPoint turned = TurnAbout(px, py, 914, PieceCentreY(kPieces, kLeftTurn), 1);
        EXPECT_EQ(copy3_->Heading(), same ? 17 : 16);
        EXPECT_EQ(copy3_->CentreX(), same ? turned.x : 914);
        EXPECT_EQ(copy3_->CentreY(), same ? turned.y : PieceCentreY(kPieces, kLeftTurn));
    }
    // The right turn the other way.
    Build(kTwoPlayers);
    StandAt(*course1_, kRightTurn, 0);
    StandAt(*course2_, kRightTurn, 0);
    copy3_->PlaceAt(814, PieceCentreY(kPieces, kRightTurn) + 100);
    course2_->CurrentTile()->SetOtherVehicle(copy3_);
    PieceKind kind;
    int32_t px = 0;
    int32_t py = 0;
    ASSERT_TRUE(course2_->AdvanceCurve(kind, px, py));
    const TurnedPoint turned = TurnAbout(px, py, 814, PieceCentreY(kPieces, kRightTurn) + 100, -1);
    EXPECT_EQ(copy3_->Heading(), 15);
    EXPECT_EQ(copy3_->CentreX(), turned.x);
    EXPECT_EQ(copy3_->CentreY(), turned.y);
}

TEST_F(TwoRacersTest, ACarBehindAcceleratesFasterAndGoesFurther) {
    struct Case {
        const char* what;
        int16_t car1_laps;  // laps done more than car 2's
        int32_t car1_tile;
        int32_t car2_tile;
        bool behind;
    };
    const Case cases[] = {
        {"a lap behind, further up", -1, 6, 2, true},
        {"a lap ahead, further down", 1, 2, 6, false},
        {"the same lap, a lower tile", 0, 2, 3, true},
        {"the same lap and tile", 0, 3, 3, false},
        {"the same lap, a higher tile", 0, 4, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(kTwoPlayers);
        Vehicle* ahead = c.car1_laps < 0 ? car2_ : car1_;
        for (int i = 0; i < (c.car1_laps < 0 ? -c.car1_laps : c.car1_laps); ++i) ahead->CountLap();
        course1_->Tiles().SetCursor(static_cast<int16_t>(c.car1_tile));
        course2_->Tiles().SetCursor(static_cast<int16_t>(c.car2_tile));
        EXPECT_EQ(car1_->Behind(), c.behind);
    }

    // Behind, above half the top speed: + 2 a tick while below 99, then
    // + 1; and each tick goes 0.3 of the speed further.
    Build(kTwoPlayers, {80, 100, 60, 100});
    car2_->CountLap();
    car1_->Update();  // the first update, without a flying start
    car1_->SetSpeed(95);
    StageKey w;
    w.character = 'W';
    input_.KeyPressed(w);
    std::vector<int> speeds;
    std::vector<int> distances;
    for (int i = 0; i < 4; ++i) {
        const int32_t y = car1_->CentreY();
        car1_->Update();
        speeds.push_back(car1_->Speed());
        distances.push_back(y - car1_->CentreY());
    }
    input_.KeyReleased(w);
    EXPECT_EQ(speeds, (std::vector<int>{97, 99, 100, 100}));
    std::vector<int> expected;
    for (const int speed : speeds) expected.push_back((speed + speed * 3 / 10) * 3 / 4);
    EXPECT_EQ(distances, expected);
}

}  // namespace
}  // namespace vardo
