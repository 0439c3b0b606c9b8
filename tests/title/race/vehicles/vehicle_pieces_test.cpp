// The vehicle on the pieces that change its move: a turn turns it with the
// road a step a tick, a jump stops it at the band and lifts it through the
// tilt view's seven steps, a bridge's ramps raise it (straight ahead, in the
// ramp's pictures, without steering), and the pit lane's lap wrap stops it
// for the pit stop, which repairs it before the next move carries it to
// tile 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/core/chance_generator.h"
#include "tests/support/race_test_world.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tile.h"
#include "title/race/objects/race_referee.h"
#include "title/race/sounds/race_sound_bank.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

using test_support::HostActor;
using test_support::Lines;
using test_support::RaceTestWorld;

constexpr const char* kStageName = "stg_8x10_Stage";

class FakeReferee final : public RaceReferee {
public:
    RaceMode Mode() const override { return kTimeTrial; }
    InputMode Input() const override { return input; }
    void LogSpeeds() override {}
    bool OnFinish(Racer*) override { return false; }
    InputMode input = InputMode::kPlayback;
};

struct Centre {
    int32_t x;
    int32_t y;
    bool operator==(const Centre&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Centre& c) { return out << "(" << c.x << ", " << c.y << ")"; }

// The sounds and movies a log started.
Lines Started(const Lines& log) {
    Lines started;
    for (const std::string& line : log) {
        const size_t colon = line.find(": 206(");
        if (colon != std::string::npos) started.push_back(line.substr(0, colon));
    }
    return started;
}

class VehiclePiecesTest : public ::testing::Test {
protected:
    VehiclePiecesTest() {
        const Rect picture(0, 0, 180, 180);
        for (int16_t frame = 12; frame <= 20; ++frame) {
            for (int sub = 0; sub < 3; ++sub) {
                world_.AddCanvas("cvs_8x10_1car" + std::to_string(frame) + "_" + std::to_string(sub), picture);
            }
        }
        for (const char* tilt : {"up1", "up2", "down1", "down2", "level"}) {
            world_.AddCanvas(std::string("cvs_8x10_1") + tilt, picture);
        }
        stage_ = &world_.AddStage(kStageName, Rect(0, 0, 1764, 9500));
        RaceSoundBank::SetCurrent(&bank_);
        for (const char* turn : {"left", "right"}) {
            for (int step = 1; step <= 5; ++step) {
                const std::string name = std::string("img_") + turn + std::to_string(step);
                world_.AddImage(name, Rect(0, 0, 900, 900));
                curves_.push_back(std::make_unique<ImageProxy>(name, nullptr, nullptr));
            }
        }
        for (size_t k = 0; k < 5; ++k) {
            set_.left_curves[k] = curves_[k].get();
            set_.right_curves[k] = curves_[5 + k].get();
        }
        // The start/finish picture is wider, with its pit lane.
        world_.AddImage("img_finish", Rect(0, 0, 1264, 900));
        finish_ = std::make_unique<ImageProxy>("img_finish", nullptr, nullptr);
        set_.finish = finish_.get();
    }
    ~VehiclePiecesTest() override { RaceSoundBank::SetCurrent(nullptr); }

    // The pieces laid as the race lays them, pictures only for the turns
    // and the start/finish,
    // and the car with its centre at (x, y) of tile `tile` (its left and
    // top), that tile current; the car runs at the speed given.
    Vehicle& Drive(std::vector<PieceKind> pieces, int16_t tile, int32_t x, int32_t y, uint16_t speed,
                   int16_t player = 1) {
        car_.reset();
        // No words for the first update: no flying start.
        Words({});
        course_ = std::make_unique<RaceCourse>(&referee_, kStageName);
        LayCourse(*course_, pieces, set_, set_, nullptr);
        car_ = std::make_unique<Vehicle>(player, &referee_, course_.get(), nullptr, nullptr, nullptr, nullptr,
                                         VehicleStats{60, 100, 60, 50}, DrivingKeys{});
        course_->SetDrivingVehicle(car_.get());
        TrackTile& on = *course_->Tiles().ItemAt(tile);
        car_->PlaceAt(on.Left() + x, on.Top() + y);
        for (int16_t i = 0; i < tile; ++i) course_->ScrollCheck(car_->CentreY());
        car_->Update();  // the first update, without its flying start
        car_->SetSpeed(speed);
        world_.host.ClearLog();
        return *car_;
    }
    Centre CentreOf(Vehicle& car) { return {car.CentreX(), car.CentreY()}; }
    // The played-back words, as many as the test needs.
    void Words(std::vector<int32_t> words) {
        ShortPtrList<int32_t>& list = world_.document->input_lists[0];
        list.ClearOwned();
        for (const int32_t word : words) list.Append(new int32_t(word));
        list.ResetCursor();
    }
    int16_t WordCursor() { return world_.document->input_lists[0].Cursor(); }

    RaceTestWorld world_;
    // There before the bank and the car bind them.
    bool recordings_ = [this] {
        for (const char* name : {"snd_JumpStart", "snd_JumpLand", "pitstop1", "fixit1"}) world_.AddRecording(name);
        return true;
    }();
    StageActor* stage_ = nullptr;
    FakeReferee referee_;
    ContextHolder holder_{"scr_8x10"};
    ChanceGenerator chance_;
    RaceSoundBank bank_{nullptr, &holder_, chance_};
    std::vector<std::unique_ptr<ImageProxy>> curves_;
    std::unique_ptr<ImageProxy> finish_;
    TileImageSet set_;
    std::unique_ptr<RaceCourse> course_;
    std::unique_ptr<Vehicle> car_;
};

TEST_F(VehiclePiecesTest, ThroughATurnTheCarTurnsWithTheRoadAStepATick) {
    struct Case {
        PieceKind turn;
        std::vector<uint16_t> headings;
        std::vector<Centre> centres;
    };
    // Tile 1 of 4 is centred at (814, 2250), each picture too: the pivot.
    // At speed 40 (30 a tick) the car's front corners enter the band (y 375
    // to 524 of the tile) on the first tick; its move is then turned a step
    // about the pivot, four ticks, and the fifth finds no step left.
    const Case cases[] = {
        {PieceKind::kLeftTurn,
         {17, 18, 19, 20, 20},
         {{790, 2378}, {777, 2343}, {777, 2310}, {787, 2281}, {808, 2260}}},
        {PieceKind::kRightTurn,
         {15, 14, 13, 12, 12},
         {{839, 2378}, {853, 2343}, {854, 2309}, {844, 2280}, {823, 2259}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.turn));
        // No words: no controls, and no straightening.
        Vehicle& car = Drive({PieceKind::kStraight, c.turn, PieceKind::kStraight, PieceKind::kStraight}, 1, 450,
                             610, 40);
        std::vector<uint16_t> headings;
        std::vector<Centre> centres;
        std::vector<bool> turning;
        for (int tick = 0; tick < 5; ++tick) {
            car.Update();
            headings.push_back(car.Heading());
            centres.push_back(CentreOf(car));
            turning.push_back(car.IsTurning());
        }
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(centres, c.centres);
        EXPECT_EQ(turning, (std::vector<bool>{true, true, true, true, false}));
        EXPECT_EQ(course_->GetPosition().step, 4);
        EXPECT_EQ(car.Speed(), 40);
        EXPECT_FALSE(car.Bounced());
    }
}

TEST_F(VehiclePiecesTest, AJumpStopsTheCarAtItsBandAndLiftsItThroughSevenStepsToItsLanding) {
    // The band is y 500 to 599 of tile 1; the front corners, 56 above the
    // centre, start at 615. At speed 40 the sub-step to 595 touches it: the
    // car stops at the one before, 10 up.
    Vehicle& car = Drive({PieceKind::kStraight, PieceKind::kJump, PieceKind::kStraight, PieceKind::kStraight}, 1,
                         450, 671, 40);
    Words(std::vector<int32_t>(40, 0));
    const int32_t start_y = car.CentreY();
    const int16_t cursor = WordCursor();
    car.Update();
    EXPECT_EQ(CentreOf(car), (Centre{814, start_y - 10}));
    EXPECT_TRUE(car.JumpPending());
    EXPECT_FALSE(car.IsBusy());
    EXPECT_EQ(WordCursor(), cursor + 1);

    // The next tick takes off, two words of a playback.
    car.SetHeading(17);
    car.Update();
    EXPECT_TRUE(car.IsBusy());
    EXPECT_EQ(WordCursor(), cursor + 3);
    EXPECT_EQ(car.Heading(), 16);
    EXPECT_FALSE(car.Steering().CurrentCanvas()->IsVisible());
    EXPECT_TRUE(car.Tilt().CurrentCanvas()->IsVisible());
    EXPECT_EQ(car.Tilt().CentreY(), start_y - 10);
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{"snd_JumpStart"});

    // Every 0.15 s a step: up1, up2, level, level, up1, up2, down1, 30 up
    // each (the tick's distance), the course scrolling with the car; a busy
    // tick between them takes two words and moves nothing.
    const int32_t screen_y = car.CentreY() + course_->StageY();
    std::vector<int16_t> frames;
    for (int step = 1; step <= 7; ++step) {
        SCOPED_TRACE(step);
        world_.host.Pass(0.149);
        EXPECT_EQ(car.Tilt().StepCount(), step - 1) << "not before its time";
        world_.host.Pass(0.001);
        frames.push_back(car.Tilt().Frame());
        EXPECT_EQ(car.CentreY(), start_y - 10 - 30 * step);
        EXPECT_EQ(car.Tilt().CentreY(), car.CentreY());
        EXPECT_EQ(car.CentreY() + course_->StageY(), screen_y);
        EXPECT_TRUE(car.Tilt().CurrentCanvas()->IsVisible());
        const int16_t before = WordCursor();
        EXPECT_FALSE(car.Update());
        EXPECT_EQ(WordCursor(), before + 2);
    }
    EXPECT_EQ(frames, (std::vector<int16_t>{0, 1, 4, 4, 0, 1, 2}));
    EXPECT_EQ(car.CentreY(), start_y - 220);
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{});

    // The landing: the steering view where the jump ended, its wheels
    // turning, the car free to drive on.
    world_.host.Pass(0.15);
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{"snd_JumpLand"});
    EXPECT_FALSE(car.IsBusy());
    EXPECT_FALSE(car.JumpPending());
    EXPECT_FALSE(car.Tilt().CurrentCanvas()->IsVisible());
    EXPECT_TRUE(car.Steering().CurrentCanvas()->IsVisible());
    EXPECT_EQ(CentreOf(car), (Centre{814, start_y - 220}));
    EXPECT_EQ(car.Steering().StoredY(), start_y - 220);
    EXPECT_TRUE(car.Steering().IsRunning());
    EXPECT_EQ(car.Tilt().Frame(), 0);
    EXPECT_EQ(car.Tilt().StepCount(), 0);
    EXPECT_TRUE(car.Update());
    EXPECT_EQ(car.CentreY(), start_y - 250) << "on at its speed";
}

TEST_F(VehiclePiecesTest, AJumpClimbsAtLeastTwentyAStep) {
    const std::pair<uint16_t, int32_t> cases[] = {{10, -20}, {26, -20}, {27, -20}, {60, -45}};
    for (const auto& [speed, offset] : cases) {
        SCOPED_TRACE(speed);
        Vehicle& car = Drive({PieceKind::kStraight, PieceKind::kStraight, PieceKind::kStraight}, 0, 450, 800, speed);
        car.SetJumpPending();
        car.Update();
        ASSERT_TRUE(car.IsBusy());
        for (int step = 1; step <= 7; ++step) {
            const int32_t y = car.CentreY();
            world_.host.Pass(0.15);
            EXPECT_EQ(car.CentreY() - y, offset) << step;
        }
        world_.host.Pass(0.15);
        EXPECT_FALSE(car.IsBusy());
    }
}

TEST_F(VehiclePiecesTest, OnABridgesRampsTheCarIsRaisedStraightAheadInTheRampsPicturesWithoutSteering) {
    // The ramps are bands of 100 from y 632 of tile 1 up: 0, 1, 2, then 3,
    // which lets the car down. Its front corners start at 640 and climb 30
    // a tick, with the left key held all the way.
    Vehicle& car = Drive({PieceKind::kStraight, PieceKind::kBridgeCrossing, PieceKind::kStraight,
                          PieceKind::kStraight},
                         1, 450, 696, 40);
    Words(std::vector<int32_t>(11, 8));
    TiltView& tilt = car.Tilt();
    HitMaskCanvas* const up1 = tilt.Canvas(TiltView::kUp1, 0);
    HitMaskCanvas* const level = tilt.Canvas(TiltView::kLevel, 0);
    HitMaskCanvas* const down1 = tilt.Canvas(TiltView::kDown1, 0);
    struct Tick {
        bool raised;
        int16_t ramp;
        int16_t frame;
        HitMaskCanvas* shown;
        bool wheels_turn;
    };
    HitMaskCanvas* const straight = car.Steering().Canvas(16, 0);
    // The picture of a tick is the ramp its last move reached.
    const Tick ticks[] = {
        {true, 0, 16, straight, true}, {true, 0, 0, up1, false},   {true, 0, 0, up1, false},
        {true, 1, 0, up1, false},      {true, 1, 1, level, false}, {true, 1, 1, level, false},
        {true, 2, 1, level, false},    {true, 2, 2, down1, false}, {true, 2, 2, down1, false},
        {true, 2, 2, down1, false},    {false, 3, 16, straight, true},
    };
    for (size_t k = 0; k < std::size(ticks); ++k) {
        SCOPED_TRACE(k + 1);
        car.Update();
        EXPECT_EQ(car.IsRaised(), ticks[k].raised);
        EXPECT_EQ(car.RampStep(), ticks[k].ramp);
        EXPECT_EQ(car.Steering().Frame(), ticks[k].frame);
        EXPECT_EQ(car.Steering().CurrentCanvas(), ticks[k].shown);
        EXPECT_TRUE(ticks[k].shown->IsVisible());
        EXPECT_EQ(car.Steering().IsRunning(), ticks[k].wheels_turn);
        EXPECT_EQ(car.Heading(), 16) << "no steering on the ramps";
        EXPECT_EQ(car.CentreX(), 814);
    }
    // Raised from step 3 on: the straight-up picture (standing, off the
    // ramps).
    car.SetSpeed(0);
    car.SetRamp(true, 3);
    car.Update();
    EXPECT_EQ(car.Steering().Frame(), 16);
    EXPECT_FALSE(car.Steering().IsRunning());
    // The ramps' pictures are the tilt view's: up1, level and down1.
    EXPECT_EQ(car.Steering().Canvas(0, 0), up1);
    EXPECT_EQ(car.Steering().Canvas(1, 0), level);
    EXPECT_EQ(car.Steering().Canvas(2, 0), down1);
}

TEST_F(VehiclePiecesTest, TheLapWrapStopsTheCarInThePitWhileThePitStopPlaysAndTheNextMoveCountsTheLap) {
    // The last start/finish tile (2 of 3): its centre (632, 450), its left
    // and top 0. The pit lane's band is x 308 to 607, y 450 to 549 of it;
    // the front corners start at 560.
    Vehicle& car = Drive({PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kStartFinish}, 2, 450, 616, 40);
    Words(std::vector<int32_t>(20, 0));
    car.SetWrapMovie("pitstop1");
    car.SetCrashMovie("fixit1");
    EXPECT_EQ(world_.host.TakeLog(), (Lines{"pitstop1: 216(float 27980)", "fixit1: 216(float 27980)"}));
    const std::vector<SpatialActor*>& on_stage = stage_->Children();
    for (const char* name : {"pitstop1", "fixit1"}) {
        HostActor* movie = world_.host.FindActor(name);
        EXPECT_NE(std::find(on_stage.begin(), on_stage.end(), movie), on_stage.end()) << name << " on the course";
        // The recording actor leaves the engine's stage before it goes.
        stage_->RemoveChild(movie);
    }
    car.AddDamage(30);
    car.Update();
    // Player 1 stops in the left lane: the centre 211 left of the tile's
    // and 1 above, standing straight up.
    EXPECT_EQ(CentreOf(car), (Centre{421, 449}));
    EXPECT_EQ(car.Speed(), 0);
    EXPECT_EQ(car.Heading(), 16);
    EXPECT_TRUE(car.IsBusy());
    EXPECT_TRUE(car.LapWrapStarted());
    Lines movie;
    for (const std::string& line : world_.host.TakeLog()) {
        if (line.rfind("pitstop1", 0) == 0) movie.push_back(line);
    }
    EXPECT_EQ(movie, (Lines{"pitstop1: 204(float 101, float 129)", "pitstop1: 202()", "pitstop1: 206()"}))
        << "at the centre less (320, 320)";
    // While it plays the car waits, two words a tick.
    const int16_t cursor = WordCursor();
    EXPECT_FALSE(car.Update());
    EXPECT_EQ(WordCursor(), cursor + 2);
    EXPECT_EQ(CentreOf(car), (Centre{421, 449}));
    EXPECT_EQ(course_->GetPosition().index, 2);

    world_.host.MediaClock(*world_.host.FindActor("pitstop1"), 1.0, 3);
    EXPECT_FALSE(car.IsBusy());
    EXPECT_FALSE(car.Crashed());
    EXPECT_FALSE(car.LapWrapStarted());
    EXPECT_EQ(car.Damage(), 0) << "repaired";
    EXPECT_EQ(world_.host.TakeLog(), Lines{"pitstop1: 203()"});
    // The next move, standing still: back on tile 0 at the same place in
    // it, lap 2.
    EXPECT_EQ(car.Lap(), 1);
    car.Update();
    EXPECT_EQ(course_->GetPosition().index, 0);
    EXPECT_EQ(car.Lap(), 2);
    EXPECT_EQ(car.CentreX(), 421);
    EXPECT_EQ(car.CentreY(), 449 + 1800) << "tile 0's top less the last tile's, standing";

    // The end of the repair movie, which the car is not waiting for, changes
    // nothing.
    world_.host.MediaClock(*world_.host.FindActor("fixit1"), 1.0, 3);
    EXPECT_EQ(car.Damage(), 0);
    EXPECT_FALSE(car.IsBusy());
}


TEST_F(VehiclePiecesTest, APitStopWhoseMovieIsMissingFailsOrIsStoppedStillEndsAndTheLapCounts) {
    struct Case {
        const char* what;
        const char* movie;  // none: no movie given
        uint32_t event;     // the movie's actor event after its play; 0 none
    };
    const Case cases[] = {
        {"no movie given", nullptr, 0},
        {"a name the title lacks", "pitstop_missing", 0},
        {"fails to start", "pitstop1", 23},
        {"stopped on request", "pitstop1", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle& car = Drive({PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kStartFinish}, 2, 450, 616, 40);
        Words(std::vector<int32_t>(20, 0));
        if (c.movie != nullptr) car.SetWrapMovie(c.movie);
        // The recording actor leaves the engine's stage before it goes.
        if (HostActor* movie = world_.host.FindActor("pitstop1")) stage_->RemoveChild(movie);
        car.AddDamage(30);
        car.Update();
        ASSERT_TRUE(car.LapWrapStarted());
        ASSERT_TRUE(car.IsBusy());
        if (c.event != 0) world_.host.SendActorEvent(*world_.host.FindActor(c.movie), c.event);
        // A movie that cannot end keeps the car one tick.
        car.Update();
        car.Update();
        EXPECT_FALSE(car.IsBusy());
        EXPECT_EQ(car.Damage(), 0) << "repaired";
        EXPECT_EQ(car.Lap(), 2);
        EXPECT_EQ(course_->GetPosition().index, 0);
    }
}


TEST_F(VehiclePiecesTest, AFastEntryIntoThePitParksTheCarStraightUpWithNothingElseOfTheStepMeetingIt) {
    // At speed 200 (150 a tick) from y 750 of the last tile only the final
    // step, 150 up, reaches the band. Parked at (421, 449), the car's left
    // corner at that offset would lie in the grass of the pit lane's edge.
    Vehicle& car = Drive({PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kStartFinish}, 2, 520, 750, 200);
    Words(std::vector<int32_t>(20, 0));
    car.Update();
    ASSERT_TRUE(car.LapWrapStarted());
    EXPECT_EQ(CentreOf(car), (Centre{421, 449}));
    EXPECT_EQ(car.Heading(), 16);
    EXPECT_EQ(car.Damage(), 0);
    EXPECT_FALSE(car.Bounced());
    EXPECT_FALSE(car.BounceRight());
    EXPECT_FALSE(car.BounceLeft());
}

}  // namespace
}  // namespace vardo
