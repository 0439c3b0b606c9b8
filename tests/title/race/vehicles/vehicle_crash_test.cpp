// A car's crash and wreck: a hard edge hit that reads the rotating counter
// at 0 makes a crash pending, the next tick spins the car out through its
// crash view's sixteen pictures with a crash sound, the end-of-crash puff
// brings it back on the road's centre line, standing and more damaged;
// damage past the durability wrecks it until the repair movie ends. A
// movie or puff the title lacks, or one that fails, never leaves the car
// waiting. And the wheels' rate by speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/core/chance_generator.h"
#include "tests/title/race/vehicles/car_world.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

using test_support::Lines;

struct Centre {
    int32_t x;
    int32_t y;
    bool operator==(const Centre&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Centre& c) { return out << "(" << c.x << ", " << c.y << ")"; }

class VehicleCrashTest : public test_support::CarWorld {
protected:
    Centre CrashCentre(Vehicle& car) { return {car.Crash().CentreX(), car.Crash().CentreY()}; }
    // The clock on by that many crash steps, one at a time.
    void Steps(int steps) {
        for (int i = 0; i < steps; ++i) world_.host.Pass(CrashView::kStepSeconds);
    }
    bool CanvasShows(HitMaskCanvas* canvas) { return canvas != nullptr && canvas->IsVisible(); }
};

TEST_F(VehicleCrashTest, AfterTheCountersResetTheFirstOfFourHardHitsCrashesTheCarAndTheRestDoNot) {
    Vehicle& car = Car();
    // Counted on by an earlier race, then reset as a race starts.
    world_.files.NextRotation();
    world_.files.NextRotation();
    world_.files.ResetRotation();
    std::vector<bool> crashes;
    for (int hit = 0; hit < 4; ++hit) {
        car.Reset();
        edge_at_ = {collide_calls_};
        // Speed 80: a distance of 60, more than half the top speed.
        car.Move(80, 16);
        crashes.push_back(car.CrashPending());
    }
    EXPECT_EQ(crashes, (std::vector<bool>{true, false, false, false}));
}

TEST_F(VehicleCrashTest, ACrashSpinsTheCarOutAlongItsHeadingAndPutsItBackOnTheCentreLineMoreDamaged) {
    Vehicle& car = Car({60, 100, 60, 100});
    world_.document->crash_count = 2;
    car.AddDamage(10);
    car.SetHeading(18);
    car.MoveBy(-100, 0);
    // Speed 90: a distance of 67, more than half the top speed.
    car.SetSpeed(90);
    Words(std::vector<int32_t>(40, 0));
    // The crash sound is the bank's draw.
    chance_.Seed(11);
    ChanceGenerator draws(11);
    const std::string crash_sound = "snd_Crash" + std::to_string(draws.UpTo(2) + 1);
    const Centre start{car.CentreX(), car.CentreY()};
    ASSERT_EQ(start, (Centre{714, 8630}));

    edge_at_ = {collide_calls_};
    const int16_t first = WordCursor();
    car.Update();
    ASSERT_TRUE(car.CrashPending());
    EXPECT_EQ(WordCursor(), first + 1);
    world_.host.ClearLog();
    EXPECT_TRUE(car.Update());
    EXPECT_EQ(WordCursor(), first + 3) << "the crash's tick takes two words";
    EXPECT_FALSE(car.CrashPending());
    EXPECT_TRUE(car.IsBusy());
    EXPECT_EQ(world_.document->crash_count, 3);
    EXPECT_EQ(Started(), Lines{crash_sound});
    EXPECT_FALSE(CanvasShows(car.Steering().CurrentCanvas()));
    EXPECT_TRUE(CanvasShows(car.Crash().Canvas(25, 0)));
    EXPECT_EQ(CrashCentre(car), start);
    EXPECT_FALSE(car.ShadowShown());

    // Every 0.05 s the next picture, a third of the speed (30) on along
    // heading 18: (11, -27) a step, in whole units. A busy tick takes two
    // words and moves nothing.
    for (int step = 1; step <= 15; ++step) {
        SCOPED_TRACE(step);
        world_.host.Pass(0.049);
        EXPECT_EQ(car.Crash().Frame(), 25 + step - 1) << "not before its time";
        world_.host.Pass(0.001);
        EXPECT_EQ(car.Crash().Frame(), 25 + step);
        EXPECT_EQ(CrashCentre(car), (Centre{start.x + 11 * step, start.y - 27 * step}));
        EXPECT_TRUE(CanvasShows(car.Crash().CurrentCanvas()));
        EXPECT_FALSE(CanvasShows(car.Crash().Canvas(static_cast<int16_t>(24 + step), 0)));
        const int16_t before = WordCursor();
        EXPECT_FALSE(car.Update());
        EXPECT_EQ(WordCursor(), before + 2);
        EXPECT_EQ(car.CentreX(), start.x) << "the car itself waits";
    }
    // At the last picture: the puff where the spin ended, with its sound;
    // 0.3 s later the crash picture hides.
    world_.host.ClearLog();
    world_.host.Pass(0.05);
    const Centre end{start.x + 11 * 15, start.y - 27 * 15};
    EXPECT_EQ(CrashCentre(car), end);
    EXPECT_EQ(LogOf("spr_8x10_1endOfCrash"),
              (Lines{"spr_8x10_1endOfCrash: 204(float " + std::to_string(end.x) + ", float " + std::to_string(end.y) +
                         ")",
                     "spr_8x10_1endOfCrash: 202()", "spr_8x10_1endOfCrash: 206()"}));
    EXPECT_EQ(Started(), (Lines{"snd_8x10_endOfCrash", "spr_8x10_1endOfCrash"}));
    EXPECT_TRUE(CanvasShows(car.Crash().Canvas(40, 0)));
    world_.host.Pass(0.299);
    EXPECT_TRUE(CanvasShows(car.Crash().Canvas(40, 0)));
    world_.host.Pass(0.001);
    EXPECT_FALSE(CanvasShows(car.Crash().Canvas(40, 0)));
    EXPECT_TRUE(car.IsBusy());

    // The puff's end: straight up on x 814, standing, the steering view
    // shown, damage + a fifth of the durability.
    world_.host.ClearLog();
    End("spr_8x10_1endOfCrash");
    EXPECT_EQ(LogOf("spr_8x10_1endOfCrash"), (Lines{"spr_8x10_1endOfCrash: 203()", "spr_8x10_1endOfCrash: 219()"}));
    EXPECT_FALSE(car.IsBusy());
    EXPECT_EQ(car.Heading(), 16);
    EXPECT_EQ(car.CentreX(), Vehicle::kRoadCentreX);
    EXPECT_EQ(car.CentreY(), start.y);
    EXPECT_EQ(course_->StageX(), -494) << "the course follows the car back";
    EXPECT_EQ(car.Speed(), 0);
    EXPECT_EQ(car.Damage(), 10 + 20);
    EXPECT_EQ(car.Steering().Frame(), 16);
    EXPECT_TRUE(CanvasShows(car.Steering().CurrentCanvas()));
    EXPECT_TRUE(car.ShadowShown());
    EXPECT_EQ(car.Crash().Frame(), 25);
    EXPECT_TRUE(car.Update());
}

TEST_F(VehicleCrashTest, DamagePastTheDurabilityWrecksTheCarUntilTheRepairMovieEnds) {
    Vehicle& car = Car({60, 100, 60, 50});
    car.SetCrashMovie("fixit1");
    car.SetSpeed(40);
    car.AddDamage(51);
    EXPECT_EQ(car.Speed(), 0);
    EXPECT_TRUE(car.Crashed());
    EXPECT_FALSE(car.IsBusy());
    world_.host.ClearLog();
    car.Update();
    EXPECT_TRUE(car.IsBusy());
    EXPECT_EQ(LogOf("fixit1"), (Lines{"fixit1: 204(float 494, float 8310)", "fixit1: 202()", "fixit1: 206()"}))
        << "at the centre less (320, 320)";
    EXPECT_FALSE(car.Update());
    End("fixit1");
    EXPECT_FALSE(car.IsBusy());
    EXPECT_FALSE(car.Crashed());
    EXPECT_EQ(car.Damage(), 20) << "0.4 of the durability";
}

// The title may lack a movie or a puff, or one may fail: the car never
// waits for ever.
TEST_F(VehicleCrashTest, AMovieOrPuffThatIsMissingOrFailsNeverLeavesTheCarWaiting) {
    struct Case {
        const char* what;
        const char* movie;  // none: no movie set
        bool fails;
    };
    const Case cases[] = {
        {"no repair movie", nullptr, false},
        {"a repair movie the title lacks", "mov_8x10_missing", false},
        {"a repair movie that fails to start", "fixit1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle& car = Car({60, 100, 60, 50});
        if (c.movie != nullptr) car.SetCrashMovie(c.movie);
        car.AddDamage(60);
        car.Update();
        EXPECT_TRUE(car.IsBusy());
        if (c.fails) {
            world_.host.SendActorEvent(Actor("fixit1"), 23);
        } else {
            // A movie that cannot end keeps the car one tick.
            car.Update();
        }
        EXPECT_FALSE(car.IsBusy());
        EXPECT_EQ(car.Damage(), 20);
    }

    // The pit stop without its movie holds the car for its tick.
    Vehicle& car = Car();
    car.StartLapWrap();
    EXPECT_TRUE(car.IsBusy());
    EXPECT_TRUE(car.LapWrapStarted());
    car.Update();
    EXPECT_FALSE(car.IsBusy());
    EXPECT_FALSE(car.LapWrapStarted());

    // Player 2's car has no puff in this title: its crash ends with its
    // spin.
    Vehicle& second = Car({60, 100, 60, 100}, 2);
    second.StartCrash();
    EXPECT_TRUE(second.IsBusy());
    Steps(15);
    EXPECT_TRUE(second.IsBusy());
    Steps(1);
    EXPECT_FALSE(second.IsBusy());
    EXPECT_EQ(second.Heading(), 16);
}

// A copy shows its primary's crash: both spin, the crash counts once.
TEST_F(VehicleCrashTest, ACrashCountsOnceThoughTheCopySpinsToo) {
    car_.reset();
    auto copy = std::make_unique<Vehicle>(3, &referee_, course_.get(), nullptr, nullptr, nullptr, nullptr,
                                          VehicleStats{60, 100, 60, 100}, DrivingKeys{});
    Vehicle* shown = copy.get();
    Vehicle car(1, &referee_, course_.get(), std::move(copy), nullptr, nullptr, nullptr,
                VehicleStats{60, 100, 60, 100}, DrivingKeys{});
    world_.document->crash_count = 0;
    car.StartCrash();
    EXPECT_TRUE(car.IsBusy());
    EXPECT_TRUE(shown->IsBusy());
    EXPECT_EQ(world_.document->crash_count, 1);
    // Both come back, the copy where its primary puts it.
    Steps(16);
    End("spr_8x10_1endOfCrash");
    EXPECT_FALSE(car.IsBusy());
    EXPECT_FALSE(shown->IsBusy()) << "its own puff is missing in this title";
    EXPECT_EQ(car.Damage(), 20);
}

// The race pauses and resumes, or starts again, while the car spins: the
// steering picture stays hidden under the spin, a crash that ends in the
// pause leaves the car standing, and a reset ends the crash at once, so
// that its end never reaches the new race's car.
TEST_F(VehicleCrashTest, APauseOrAResetMidCrashLeavesTheCarAsItsRaceWants) {
    {
        SCOPED_TRACE("resumed mid-spin");
        Vehicle& car = Car();
        car.SetSpeed(60);
        car.Start();
        car.StartCrash();
        Steps(3);
        car.Pause();
        car.Resume();
        for (int step = 0; step < 8; ++step) {
            Steps(1);
            EXPECT_FALSE(CanvasShows(car.Steering().CurrentCanvas())) << step;
        }
        Steps(5);
        End("spr_8x10_1endOfCrash");
        EXPECT_FALSE(car.IsBusy());
        EXPECT_TRUE(CanvasShows(car.Steering().CurrentCanvas()));
    }
    {
        SCOPED_TRACE("the crash ends in the pause");
        Vehicle& car = Car();
        car.SetSpeed(60);
        car.Start();
        car.StartCrash();
        Steps(3);
        car.Pause();
        Steps(13);
        End("spr_8x10_1endOfCrash");
        EXPECT_FALSE(car.IsBusy());
        car.Resume();
        EXPECT_EQ(car.Speed(), 0) << "standing, as after any crash";
    }
    {
        SCOPED_TRACE("reset mid-spin");
        Vehicle& car = Car();
        car.SetSpeed(60);
        car.StartCrash();
        Steps(3);
        car.Reset();
        EXPECT_FALSE(car.IsBusy());
        EXPECT_EQ(car.Crash().Frame(), 25);
        for (int16_t frame = 25; frame <= 40; ++frame) EXPECT_FALSE(CanvasShows(car.Crash().Canvas(frame, 0))) << frame;
        world_.host.ClearLog();
        Steps(20);
        End("spr_8x10_1endOfCrash");
        EXPECT_EQ(car.Damage(), 0) << "the old crash's end does not reach the new race";
        EXPECT_EQ(car.Crash().Frame(), 25);
        EXPECT_TRUE(LogOf("snd_8x10_endOfCrash").empty());
    }
    {
        SCOPED_TRACE("reset during the puff");
        Vehicle& car = Car();
        car.SetSpeed(60);
        car.StartCrash();
        Steps(16);
        world_.host.ClearLog();
        car.Reset();
        const Lines puff = LogOf("spr_8x10_1endOfCrash");
        EXPECT_NE(std::find(puff.begin(), puff.end(), "spr_8x10_1endOfCrash: 203()"), puff.end()) << "hidden";
        EXPECT_FALSE(car.IsBusy());
        world_.host.Pass(0.5);
        End("spr_8x10_1endOfCrash");
        EXPECT_EQ(car.Damage(), 0);
    }
}

TEST_F(VehicleCrashTest, ACrashAtSpeedTwoSpinsOnTheSpot) {
    Vehicle& car = Car();
    car.SetSpeed(2);
    car.StartCrash();
    const Centre start = CrashCentre(car);
    Steps(15);
    EXPECT_EQ(car.Crash().Frame(), 40);
    EXPECT_EQ(CrashCentre(car), start);
}

// The wheels turn every 0.4 s at speeds 0 to 9, then each ten faster, and
// every 0.08 s from 40 on: 40 to 49 share the fastest rate with 50 and up.
TEST_F(VehicleCrashTest, TheWheelsRateBySpeed) {
    Vehicle& car = Car();
    const std::pair<uint16_t, double> cases[] = {{0, 0.4},   {9, 0.4},   {10, 0.32}, {29, 0.24}, {39, 0.16},
                                                 {40, 0.08}, {45, 0.08}, {49, 0.08}, {50, 0.08}, {200, 0.08}};
    for (const auto& [speed, period] : cases) {
        car.SetSpeed(speed);
        EXPECT_EQ(SteeringView::kPeriods[car.Steering().RunningTimer()], period) << speed;
    }
}

}  // namespace
}  // namespace vardo
