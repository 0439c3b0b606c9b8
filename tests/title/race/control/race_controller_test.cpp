// The race controller: the clock, a tenth every second tick; ticks while
// paused; the race timer as the race starts, stops, pauses and resumes; the
// speed logs; and the laps that go on while the race runs.
#include "title/race/control/race_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/race_test_world.h"
#include "title/race/control/race_screen_side.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tiles.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

using test_support::RaceTestWorld;

class FakeScreen final : public RaceScreenSide {
public:
    void PlayRaceTimer() override { calls.push_back("play"); }
    void StopRaceTimer() override { calls.push_back("stop"); }
    int16_t LapTotal() const override { return 3; }
    std::vector<std::string> calls;
};

class RaceControllerTest : public ::testing::Test {
protected:
    RaceControllerTest() {
        world_.AddStage("stg_8x10_Stage", Rect(0, 0, 1764, 9500));
        world_.AddCanvas("cvs_8x10_1car16_0", Rect(0, 0, 180, 180));
        auto* course = new RaceCourse(&controller_, "stg_8x10_Stage");
        for (int i = 0; i < 10; ++i) course->AddTile(new StraightTile(814, PieceCentreY(10, i)));
        controller_.AddCourse(course);
        car_ = new Vehicle(1, &controller_, course, nullptr, nullptr, nullptr, nullptr, {60, 100, 60, 50},
                           DrivingKeys{});
        course->SetDrivingVehicle(car_);
        course->PlaceAtStart(1);
        controller_.AddRacer(car_);
    }

    static std::string Shown(const RaceController::Clock& clock) {
        char text[16];
        std::snprintf(text, sizeof text, "%02u:%02u.%u", static_cast<unsigned>(clock.minutes),
                      static_cast<unsigned>(clock.seconds), static_cast<unsigned>(clock.tenths));
        return text;
    }

    RaceTestWorld world_;
    FakeScreen screen_;
    RaceController controller_{kTimeTrial, &screen_};
    Vehicle* car_ = nullptr;
};

TEST_F(RaceControllerTest, TheClockCountsATenthEverySecondTick) {
    controller_.Start();
    EXPECT_EQ(controller_.LapTotal(), 3);
    const std::pair<int, const char*> reads[] = {{1, "00:00.0"}, {2, "00:00.1"}, {3, "00:00.1"}, {20, "00:01.0"},
                                                 {1200, "01:00.0"}, {1201, "01:00.0"}, {1202, "01:00.1"}};
    int ticks = 0;
    for (const auto& [after, shown] : reads) {
        while (ticks < after) {
            controller_.Tick();
            ++ticks;
        }
        EXPECT_EQ(Shown(controller_.GetClock()), shown) << after << " ticks";
    }
    EXPECT_EQ(controller_.ClockTenths(), 601u);
}

TEST_F(RaceControllerTest, PausedTicksMoveNothingAndTheTimerFollowsTheRace) {
    controller_.Start();
    car_->SetSpeed(40);
    controller_.Tick();
    controller_.Tick();
    const int32_t y = car_->CentreY();
    controller_.Pause();
    EXPECT_EQ(car_->Speed(), 0);
    for (int i = 0; i < 5; ++i) controller_.Tick();
    EXPECT_EQ(car_->CentreY(), y);
    EXPECT_EQ(Shown(controller_.GetClock()), "00:00.1");
    controller_.Resume();
    EXPECT_EQ(car_->Speed(), 40) << "the speed kept for the resume";
    controller_.Tick();
    EXPECT_EQ(car_->CentreY(), y - 30);
    controller_.Stop();
    EXPECT_FALSE(controller_.IsRunning());
    EXPECT_EQ(car_->Speed(), 0);
    EXPECT_EQ(screen_.calls, (std::vector<std::string>{"play", "stop", "play", "stop"}));
    EXPECT_EQ(controller_.RacerCount(), 1);
}

TEST_F(RaceControllerTest, SpeedsAreLoggedForTheirPlayersAndLapsGoOnWhileTheRaceRuns) {
    EXPECT_TRUE(controller_.OnFinish(car_)) << "not running: a racer stops at its lap's end";
    controller_.Start();
    EXPECT_FALSE(controller_.OnFinish(car_));
    car_->SetSpeed(37);
    controller_.LogSpeeds();
    car_->SetSpeed(12);
    controller_.LogSpeeds();
    ShortPtrList<int16_t>& log = world_.document->speed_logs[0];
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(*log.ItemAt(0), 37);
    EXPECT_EQ(*log.ItemAt(1), 12);
    EXPECT_EQ(world_.document->speed_logs[1].Count(), 0);

    // Playback starts from each list's first word.
    ShortPtrList<int32_t>& words = world_.document->input_lists[0];
    words.Append(new int32_t(2));
    words.Append(new int32_t(1));
    controller_.SetInputMode(RaceReferee::InputMode::kPlayback);
    EXPECT_EQ(words.Cursor(), 0);
    EXPECT_EQ(controller_.Input(), RaceReferee::InputMode::kPlayback);
}

}  // namespace
}  // namespace vardo
