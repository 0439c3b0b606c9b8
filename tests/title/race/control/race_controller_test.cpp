// The race controller: the clock, a tenth every second tick; ticks while
// paused; the race timer as the race starts, stops, pauses and resumes; the
// speed logs; the laps that go on while the race runs; and the finish: the
// lap line, the final lap's snapshot, the winner, the end timer, the results
// and another race.
#include "title/race/control/race_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/race_test_world.h"
#include "tests/support/temp_root.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/race/display/race_hud.h"
#include "title/race/display/race_minimap.h"
#include "title/race/objects/track_zones.h"
#include "title/race/control/race_screen_side.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tiles.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

using test_support::Lines;
using test_support::RaceTestWorld;

// Logs only the race timer's calls, which is what these tests compare; the other calls keep the
// behaviour of RaceScreenSide.
class FakeScreen final : public RaceScreenSide {
public:
    void PlayRaceTimer() override { calls.push_back("play"); }
    void StopRaceTimer() override { calls.push_back("stop"); }
    int16_t LapTotal() const override { return 3; }
    std::vector<std::string> calls;
};

// One car on one course of ten straight tiles, in a time trial. The race is left unstarted so that
// each test can choose when Start comes.
class RaceControllerTest : public ::testing::Test {
protected:
    RaceControllerTest() {
        // The stage and the car's canvas exist before the course and the car are made; the course
        // is given its stage by name.
        world_.AddStage("stg_8x10_Stage", Rect(0, 0, 1764, 9500));
        world_.AddCanvas("cvs_8x10_1car16_0", Rect(0, 0, 180, 180));
        // Made with new and handed to the controller by AddCourse. The fixture keeps no pointer to
        // it and does not delete it.
        auto* course = new RaceCourse(&controller_, "stg_8x10_Stage");
        for (int i = 0; i < 10; ++i) course->AddTile(new StraightTile(814, PieceCentreY(10, i)));
        controller_.AddCourse(course);
        car_ = new Vehicle(1, &controller_, course, nullptr, nullptr, nullptr, nullptr, {60, 100, 60, 50},
                           DrivingKeys{});
        course->SetDrivingVehicle(car_);
        course->PlaceAtStart(1);
        controller_.AddRacer(car_);
    }

    // The casts match the %u conversions, because a variable argument list is not converted to the
    // format's types. A time such as 01:00.1 takes 8 of the 16 bytes with its terminator, and
    // snprintf cuts anything longer.
    static std::string Shown(const RaceController::Clock& clock) {
        char text[16];
        std::snprintf(text, sizeof text, "%02u:%02u.%u", static_cast<unsigned>(clock.minutes),
                      static_cast<unsigned>(clock.seconds), static_cast<unsigned>(clock.tenths));
        return text;
    }

    // The order of these members matters: the world is built first and destroyed last, and the
    // screen exists before the controller that is given its address.
    RaceTestWorld world_;
    FakeScreen screen_;
    RaceController controller_{kTimeTrial, &screen_};
    Vehicle* car_ = nullptr;
};

TEST_F(RaceControllerTest, TheClockCountsATenthEverySecondTick) {
    controller_.Start();
    EXPECT_EQ(controller_.LapTotal(), 3);
    // Odd ticks must leave the reading alone: 2 and 3 both show one tenth. At 1200 ticks there are
    // 600 tenths, so the seconds roll over into a minute, and the next tenth comes at 1202.
    const std::pair<int, const char*> reads[] = {{1, "00:00.0"}, {2, "00:00.1"}, {3, "00:00.1"}, {20, "00:01.0"},
                                                 {1200, "01:00.0"}, {1201, "01:00.0"}, {1202, "01:00.1"}};
    int ticks = 0;
    for (const auto& [after, shown] : reads) {
        // The count carries on from the previous row, so the rows have to stand in rising order of
        // ticks.
        while (ticks < after) {
            controller_.Tick();
            ++ticks;
        }
        EXPECT_EQ(Shown(controller_.GetClock()), shown) << after << " ticks";
    }
    // The plain count of tenths does not roll over: 1202 ticks are 601.
    EXPECT_EQ(controller_.ClockTenths(), 601u);
}

TEST_F(RaceControllerTest, PausedTicksMoveNothingAndTheTimerFollowsTheRace) {
    controller_.Start();
    car_->SetSpeed(40);
    controller_.Tick();
    controller_.Tick();
    // Taken after two ticks of driving, so that it marks where the pause catches the car.
    const int32_t y = car_->CentreY();
    controller_.Pause();
    // Pausing shows a speed of zero, but the 40 is kept aside and comes back with Resume.
    EXPECT_EQ(car_->Speed(), 0);
    for (int i = 0; i < 5; ++i) controller_.Tick();
    EXPECT_EQ(car_->CentreY(), y);
    EXPECT_EQ(Shown(controller_.GetClock()), "00:00.1");
    controller_.Resume();
    EXPECT_EQ(car_->Speed(), 40) << "the speed kept for the resume";
    controller_.Tick();
    // Driving forward lowers y. A single tick at speed 40 moves the car 30 up the stage, counted
    // from where it was paused, so the five paused ticks left nothing to catch up on.
    EXPECT_EQ(car_->CentreY(), y - 30);
    controller_.Stop();
    EXPECT_FALSE(controller_.IsRunning());
    EXPECT_EQ(car_->Speed(), 0);
    // One call for each of Start, Pause, Resume and Stop, in that order. The ticks in between,
    // paused or not, add none.
    EXPECT_EQ(screen_.calls, (std::vector<std::string>{"play", "stop", "play", "stop"}));
    EXPECT_EQ(controller_.RacerCount(), 1);
}

TEST_F(RaceControllerTest, SpeedsAreLoggedForTheirPlayersAndLapsGoOnWhileTheRaceRuns) {
    EXPECT_TRUE(controller_.OnFinish(car_)) << "not running: a racer stops at its lap's end";
    controller_.Start();
    // The same call now answers false, which lets the car drive on: the race runs and no lap has
    // been counted yet.
    EXPECT_FALSE(controller_.OnFinish(car_));
    car_->SetSpeed(37);
    controller_.LogSpeeds();
    car_->SetSpeed(12);
    controller_.LogSpeeds();
    // The list's index is the player's number less one, so player 1 logs to list 0. Each LogSpeeds
    // call adds the speed of that moment, and list 1 stays empty because there is no second racer.
    ShortPtrList<int16_t>& log = world_.document->speed_logs[0];
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(*log.ItemAt(0), 37);
    EXPECT_EQ(*log.ItemAt(1), 12);
    EXPECT_EQ(world_.document->speed_logs[1].Count(), 0);

    // Playback starts from each list's first word.
    ShortPtrList<int32_t>& words = world_.document->input_lists[0];
    words.Append(new int32_t(2));
    words.Append(new int32_t(1));
    // Switching to playback puts the cursor on the first word, so the words must be in the list
    // before the mode is set.
    controller_.SetInputMode(RaceReferee::InputMode::kPlayback);
    EXPECT_EQ(words.Cursor(), 0);
    EXPECT_EQ(controller_.Input(), RaceReferee::InputMode::kPlayback);
}

// The screen's side of the finish, as calls.
class FinishScreen final : public RaceScreenSide {
public:
    // The timer's calls are left out of the log here, so the expected lists below hold nothing but
    // the finish.
    void PlayRaceTimer() override {}
    void StopRaceTimer() override {}
    int16_t LapTotal() const override { return 3; }
    void PlayFlagWaver(int16_t course) override { calls.push_back("flag " + std::to_string(course)); }
    void ShowWinnerPicture(std::string_view name) override { calls.push_back(std::string(name)); }
    void ClearRaceStarted() override { calls.push_back("not started"); }
    void StopAmbientSound() override { calls.push_back("ambient off"); }
    void ShowWinner(int16_t winner) override { calls.push_back("winner " + std::to_string(winner)); }
    void SaveSnapshot() override { calls.push_back("snapshot"); }
    std::vector<std::string> calls;
};

// Two cars on two courses (one in a time trial), on their last lap.
class RaceFinish {
public:
    explicit RaceFinish(RaceMode mode) : controller(mode, &screen) {
        world.AddStage("stg_8x10_Stage", Rect(0, 0, 1764, 9500));
        world.AddStage("stg_8x10_Stage2", Rect(0, 0, 1764, 9500));
        world.AddCanvas("cvs_8x10_1car16_0", Rect(0, 0, 180, 180));
        world.AddCanvas("cvs_8x10_2car16_0", Rect(0, 0, 180, 180));
        world.AddCanvas("cvs_8x10_1car14_0", Rect(0, 0, 180, 180));
        world.AddCanvas("cvs_8x10_2car14_0", Rect(0, 0, 180, 180));
        world.AddRecording("vehicleShadow1_09");
        world.AddRecording("vehicleShadow2_09");
        // A time trial has one car and so one course; the other modes give each of two players a
        // course and stage of their own.
        const int racers = mode == kTimeTrial ? 1 : 2;
        // Players count from 1 while the cars list counts from 0, which is why the winner is
        // looked up later as cars[winner - 1].
        for (int16_t player = 1; player <= racers; ++player) {
            auto* course = new RaceCourse(&controller, player == 1 ? "stg_8x10_Stage" : "stg_8x10_Stage2");
            for (int i = 0; i < 10; ++i) course->AddTile(new StraightTile(814, PieceCentreY(10, i)));
            controller.AddCourse(course);
            auto* car = new Vehicle(player, &controller, course, nullptr, nullptr, nullptr, nullptr,
                                    {60, 100, 60, 50}, DrivingKeys{});
            course->SetDrivingVehicle(car);
            controller.AddRacer(car);
            cars.push_back(car);
        }
        // Reset comes before the laps are counted because it puts a car back on lap 1.
        controller.Reset();
        controller.Start();
        // Two counted laps take each car from lap 1 to lap 3, the screen's LapTotal, so its next
        // finish ends its race.
        for (Vehicle* car : cars) {
            car->CountLap();
            car->CountLap();
        }
    }
    // Two ticks make a tenth on the race clock: Ticks(40) is 2.0 seconds.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) controller.Tick();
    }

    // The members are destroyed from the bottom up, so the controller goes before the screen and
    // the world it works with, and the root goes last.
    test_support::TempRoot root;
    RaceTestWorld world;
    FinishScreen screen;
    RaceController controller;
    // Plain pointers for the tests to reach the cars through; the list does not delete them.
    std::vector<Vehicle*> cars;
};

TEST(RaceFinishTest, TheFinishOfEachKindOfRace) {
    struct Scenario {
        const char* what;
        RaceMode mode;
        bool resuming;
        // These are indexes into the cars list, in the order of finishing, not player numbers.
        std::vector<int> finishers;  // cars that reach the end of their last lap, 10 ticks apart
        bool end_timer_runs_out;
        // Expected: the results (none when not recorded), the winner and the
        // screen's calls from the first finish on.
        bool recorded;
        bool first_finished, second_finished;
        // Times are in tenths of a second. The first finish comes after 40 ticks, at 20, and a
        // second one 10 ticks later, at 25.
        uint32_t first_time, second_time;
        int16_t winner;
        std::vector<std::string> calls;
    };
    // In each row "not started" appears once more than there are finishers: once for each finish
    // and once as the race ends. In a time trial the absent second racer gets the player's time
    // plus 1000, hence 20 and 1020. When the end timer runs out, the other car's time is the clock
    // at that moment: 40 + 10 + 100 ticks are 150, or 75 tenths.
    const Scenario scenarios[] = {
        {"time trial", kTimeTrial, false, {0}, false, true, true, true, 20, 1020, 1,
         {"not started", "not started", "winner 1", "ambient off"}},
        {"versus, one finisher", kVersus, false, {0}, true, true, true, false, 20, 75, 1,
         {"not started", "not started", "img_winner_p1", "winner 1", "ambient off"}},
        {"versus, the computer first", kVersus, false, {1, 0}, false, true, true, true, 25, 20, 2,
         {"not started", "not started", "not started", "img_winner_tt", "winner 2", "ambient off"}},
        {"two players, both finish", kTwoPlayers, false, {1, 0}, false, true, true, true, 25, 20, 2,
         {"not started", "not started", "not started", "img_winner_p2", "winner 2", "ambient off"}},
        {"two players, resumed", kTwoPlayers, true, {0, 1}, false, false, true, true, 20, 25, 1,
         {"not started", "not started", "not started", "img_winner_p1", "winner 1", "ambient off"}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        RaceFinish race(s.mode);
        race.controller.SetResuming(s.resuming);
        race.Ticks(40);
        // Drops what the start logged, so the comparison covers the calls from the first finish
        // on.
        race.screen.calls.clear();
        for (const int finisher : s.finishers) {
            // Steering as it reaches the end of its lap.
            race.cars[finisher]->SetHeading(14);
            EXPECT_TRUE(race.controller.OnFinish(race.cars[finisher]));
            EXPECT_TRUE(race.cars[finisher]->IsFinished());
            EXPECT_EQ(race.cars[finisher]->Speed(), 0);
            race.Ticks(10);
        }
        // The end timer is made only when a second car may still be driving. It exists even where
        // both cars finished and it was not needed.
        EXPECT_EQ(race.controller.EndTimer() != nullptr, s.mode != kTimeTrial);
        if (s.end_timer_runs_out) {
            EXPECT_TRUE(race.controller.IsRunning()) << "the other car has its 5.0 s";
            // Ticks move the race clock but not the end timer, which runs on the host's time. The
            // 100 ticks add 50 tenths to the race, while only the 4.9 and 0.2 seconds passed below
            // carry the timer beyond 5.0.
            race.Ticks(100);
            race.world.host.Pass(4.9);
            EXPECT_TRUE(race.controller.IsRunning());
            race.world.host.Pass(0.2);
        }
        EXPECT_FALSE(race.controller.IsRunning());
        EXPECT_EQ(race.controller.Winner(), s.winner);
        // A car that did not reach its line before the timer ran out is marked finished as well,
        // although the results still record it as not having finished.
        for (Vehicle* car : race.cars) EXPECT_TRUE(car->IsFinished());
        EXPECT_EQ(race.screen.calls, s.calls);
        const std::optional<RaceResult>& results = race.controller.RecordedResults();
        // Ends the test on a mismatch, because the results are read through the optional below.
        ASSERT_EQ(results.has_value(), s.recorded);
        if (s.recorded) {
            EXPECT_EQ(results->player1_finished, s.first_finished);
            EXPECT_EQ(results->second_finished, s.second_finished);
            EXPECT_EQ(results->player1_time, s.first_time);
            EXPECT_EQ(results->second_time, s.second_time);
            EXPECT_EQ(results->race_mode, s.mode);
        }
        // The winner stands straight up at (813, 340) of its course, over
        // its shadow, and is drawn so.
        Vehicle& winner = *race.cars[s.winner - 1];
        // The car was steering at heading 14 when it finished, so 16 shows that the finish
        // straightened it, and the steering's frame followed.
        EXPECT_EQ(winner.Heading(), 16);
        EXPECT_EQ(winner.Steering().Frame(), 16);
        EXPECT_EQ(winner.CentreX(), 813);
        EXPECT_EQ(winner.CentreY(), 340);
        EXPECT_TRUE(winner.ShadowShown());
        // Nothing more finishes once the race is over.
        EXPECT_TRUE(race.controller.OnFinish(race.cars[0]));
        // The repeated finish answers true, as for any racer of a stopped race, but adds no call
        // to the screen.
        EXPECT_EQ(race.screen.calls.size(), s.calls.size());
    }
}

TEST(RaceFinishTest, ALapBeforeTheLastDrivesOnAndTheEndTimerStopsInItsOwnCallback) {
    RaceFinish race(kVersus);
    race.cars[0]->Reset();  // back to lap 1
    race.controller.Start();
    // Car 0 is on lap 1 of 3 again while car 1 is still on its last, so the same call sends one
    // car on and stops the other.
    EXPECT_FALSE(race.controller.OnFinish(race.cars[0]));
    EXPECT_FALSE(race.cars[0]->IsFinished());
    // Finishing an earlier lap does not start the timer; the first car to end its last lap does.
    EXPECT_EQ(race.controller.EndTimer(), nullptr);
    EXPECT_TRUE(race.controller.OnFinish(race.cars[1]));
    ASSERT_NE(race.controller.EndTimer(), nullptr);
    // Passes the timer's 5.0 seconds, so its callback ends the race with car 0 still out on the
    // course.
    race.world.host.Pass(5.1);
    // The timer has stopped but still exists, which is why it can be asked here.
    EXPECT_FALSE(race.controller.EndTimer()->IsPlaying());
    EXPECT_FALSE(race.controller.IsRunning());
    EXPECT_EQ(race.controller.Winner(), 2);
    // Calls the callback a second time by hand. With the race already over it must not announce
    // the winner or stop the sounds again.
    race.controller.OnEndTimer();
    EXPECT_EQ(race.screen.calls.back(), "ambient off") << "the race ends once";
    EXPECT_EQ(std::count(race.screen.calls.begin(), race.screen.calls.end(), "winner 2"), 1);
}

TEST(RaceFinishTest, TheLapLineOfTheLastLapWavesTheFlagsAndAsksForOneSnapshotAfterTheTick) {
    struct Case {
        RaceMode mode;
        bool resuming;
        std::vector<std::string> calls;
    };
    // Each hit waves at once, on both courses with two players and on course 1 alone against the
    // computer. The two hits before the first tick share one snapshot, taken as that tick ends;
    // the hit after it waves again but asks for no second one. A resumed race waves without a
    // snapshot.
    const Case cases[] = {
        {kTwoPlayers, false, {"flag 1", "flag 2", "flag 1", "flag 2", "snapshot", "flag 1", "flag 2"}},
        {kVersus, false, {"flag 1", "flag 1", "snapshot", "flag 1"}},
        {kTwoPlayers, true, {"flag 1", "flag 2", "flag 1", "flag 2", "flag 1", "flag 2"}},
    };
    for (const Case& c : cases) {
        RaceFinish race(c.mode);
        race.controller.SetResuming(c.resuming);
        LapLine line(&race.controller);
        // Lap 3 of 3 waves; an earlier lap does not.
        race.cars[0]->Reset();
        // On lap 1 of 3 the line must stay quiet, so the log is still empty.
        line.OnHit(race.cars[0]);
        EXPECT_TRUE(race.screen.calls.empty());
        race.cars[0]->CountLap();
        race.cars[0]->CountLap();
        race.controller.Start();
        // Two sub-steps on the line, then the tick ends: one snapshot.
        line.OnHit(race.cars[0]);
        line.OnHit(race.cars[0]);
        // The hit on the last lap sets this mark, but not in a resumed race, which goes together
        // with its missing snapshot.
        EXPECT_EQ(race.controller.FinalLap(), !c.resuming);
        race.controller.Tick();
        line.OnHit(race.cars[0]);
        race.controller.Tick();
        EXPECT_EQ(race.screen.calls, c.calls) << c.mode << c.resuming;
    }
}

TEST(RaceFinishTest, AnotherRaceAfterAResumedOneRecordsItsResults) {
    RaceFinish race(kTimeTrial);
    race.controller.SetResuming(true);
    race.Ticks(10);
    EXPECT_TRUE(race.controller.OnFinish(race.cars[0]));
    // A resumed race ends as usual but leaves no results behind.
    EXPECT_FALSE(race.controller.RecordedResults().has_value());

    // Clears the winner, the clock, the car's finish, its lap and its place. It also ends the
    // resumed state, since the race that follows records its results without another SetResuming
    // call.
    race.controller.Reset();
    EXPECT_EQ(race.controller.Winner(), 0);
    EXPECT_EQ(race.controller.ClockTenths(), 0u);
    EXPECT_FALSE(race.cars[0]->IsFinished());
    EXPECT_EQ(race.cars[0]->Lap(), 1);
    EXPECT_EQ(race.cars[0]->CentreY(), PieceCentreY(10, 0) + RaceCourse::kStartBelowCentre);
    race.controller.Start();
    // Reset left the car on lap 1, so two counted laps bring it to the last one again.
    race.cars[0]->CountLap();
    race.cars[0]->CountLap();
    race.Ticks(6);
    EXPECT_TRUE(race.controller.OnFinish(race.cars[0]));
    ASSERT_TRUE(race.controller.RecordedResults().has_value());
    // Six ticks since the start are 3 tenths, and the absent second racer again gets 1000 more.
    EXPECT_EQ(race.controller.RecordedResults()->player1_time, 3u);
    EXPECT_EQ(race.controller.RecordedResults()->second_time, 1003u);
}

// The minimap is the screen's: a second one set leaves the first alone, and
// the racers' markers follow the one set last. A racer's HUD shows its tick,
// and a lap's end shows the lap that ends.
TEST(RaceFinishTest, TheRacersDisplaysAreRefreshedAndTheMinimapStaysTheScreens) {
    RaceFinish race(kTimeTrial);
    // These actors are set up as recordings so that the calls they receive appear in the host's
    // log, which the checks below search.
    for (const char* name : {"overlay_lapText", "overlay_timeText", "img_bluMini", "minimapCanvas"}) {
        race.world.AddRecording(name);
    }
    const PieceKind pieces[] = {PieceKind::kStartFinish, PieceKind::kStraight};
    // Held by pointer so that it can be destroyed in the middle of the test, while the second one
    // stays in use.
    auto first = std::make_unique<RaceMinimap>(pieces, &race.controller);
    RaceMinimap second(pieces, &race.controller);
    race.controller.SetMinimap(first.get());
    race.controller.SetMinimap(&second);
    // Being replaced must not harm the first minimap: it can still be shown, and destroying it
    // must leave the controller with the second.
    first->Show();
    first.reset();
    auto* hud = new RaceHud("overlay_");
    race.controller.AddHud(hud);
    race.cars[0]->SetHud(hud);
    race.Ticks(3);
    // Leaves only the next tick and the lap's end in the log, so the counts below are not mixed
    // with the first three ticks.
    race.world.host.ClearLog();
    race.controller.Tick();
    // The car is on lap 3, so the display shows 3 for the lap that ends, and only then does the
    // lap become 4.
    race.cars[0]->CountLap();
    const Lines log = race.world.host.Log();
    // Starts at the first lap text, so the time text must come after it. The fourth tick completes
    // the second tenth, hence 00:00.2.
    const Lines texts(std::find(log.begin(), log.end(), "overlay_lapText: 291(str 3)"), log.end());
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "overlay_timeText: 291(str 00:00.2)"), texts.end());
    EXPECT_EQ(race.cars[0]->Lap(), 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "overlay_lapText: 291(str 3)"), 3) << "the tick (standing, then moved), then the lap's end";
    // The first minimap is gone by now, so this marker's move comes through the second.
    EXPECT_NE(std::find(log.begin(), log.end(), "img_bluMini: 204(float 5, float 89)"), log.end());
}

}  // namespace
}  // namespace vardo
