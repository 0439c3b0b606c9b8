// A two-lap time trial on a short course, on the headless screen and the
// kit's clock, with player 1's heads-up display and the minimap: a playback
// list written by hand drives both laps, through the pit stop between them.
// The lap line of the second lap's turn waves the flag and asks for the
// snapshot; the car's end of its second lap is the finish: the race stops,
// the car stands at the winner's place, the screen is told the winner once
// and the time goes to Awards.ini. Frames of the display at 2.0 s and at the
// finish have their golden hashes. The course has no jump and no bridge,
// whose climbs follow the kit's clock rather than the race's ticks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/io/file_system.h"
#include "platform/paths.h"
#include "tests/support/playback_words.h"
#include "tests/support/golden_frames.h"
#include "tests/support/race_builder.h"
#include "tests/support/race_rig_run.h"
#include "title/race/course/race_course.h"
#include "title/records/awards.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::RaceRig;
using test_support::Step;

// The start/finish, two straights, and the right turn that carries the lap
// line before the last start/finish's pit lane.
const std::vector<PieceKind> kCourse = {
    PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kStraight, PieceKind::kRightTurn, PieceKind::kStartFinish,
};
constexpr int16_t kLaps = 2;
// 2.0 s on the race clock: a tenth every second tick.
constexpr int kTwoSeconds = 40;

constexpr int32_t kNone = test_support::kNoKeyWord;
constexpr int32_t kRight = test_support::kRightWord;
constexpr int32_t kAccelerate = test_support::kAccelerateWord;
constexpr int32_t kLeft = test_support::kLeftWord;

// The flying start gives 75; with nothing held the road's edges take the
// car through the turn and into the pit lane. Lap 2 starts from standing
// in the pit lane (after a wait that the pit stop's length may shorten),
// which the car leaves turning right: four steps on the spot, then eleven
// ticks of accelerate (45, then 3 more a tick, up to 75), the last three
// turning it back left with the next five, onto the road; then as lap 1.
const std::vector<int32_t> kWords = test_support::PlaybackWords({
    {1, kAccelerate},
    {114, kNone},  // the turn, the pit stop, a wait
    {8, kRight},   // out of the pit lane
    {8, kAccelerate},
    {3, kAccelerate | kLeft},
    {5, kLeft},
    {300, kNone},  // the turn, the lap line, the pit stop
});

struct TickState {
    int32_t x, y, speed, heading, tile, step, lap, word;
    bool busy, finished;
};

struct Shot {
    int tick;
    RecordedFrame frame;
};

struct Race {
    std::vector<TickState> ticks;
    std::vector<Shot> shots;
    int lap_2 = 0;
    int first_flag = 0;
    int finish = 0;
    bool running_after = true;
    uint32_t clock = 0;
    uint32_t finish_time = 0;
    int16_t winner = 0;
    int flag_waves = 0;
    std::vector<int> snapshot_ticks;
    std::vector<int16_t> winners_shown;
    std::vector<std::string> winner_pictures;
    int ambient_stops = 0;
    std::optional<RaceResult> results;
    int32_t winner_x = 0, winner_y = 0, winner_heading = 0;
    std::string awards;
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FinishRun final : public test_support::RaceRigRun {
public:
    void TestBody() override {}

    Race Drive() {
        BootAtTheRaceStandIn();
        Race race;
        std::optional<RaceRig> rig;
        const auto after = [&](int tick) {
            Vehicle& car = rig->Car();
            const RaceCourse::Position at = rig->Course().GetPosition();
            race.ticks.push_back({car.CentreX(), car.CentreY(), car.Speed(), car.Heading(), at.index, at.step,
                                  car.Lap(), Document()->input_lists[0].Cursor(), car.IsBusy(), car.IsFinished()});
            const TickState& s = race.ticks.back();
            if (race.lap_2 == 0 && s.lap == 2) race.lap_2 = tick;
            if (race.first_flag == 0 && rig->FlagWaves() > 0) race.first_flag = tick;
            if (race.finish == 0 && rig->Controller().Winner() != 0) race.finish = tick;
        };
        const auto drawn = [] { return !StageRefresher::Instance()->HasDirty(); };

        std::vector<Step> steps;
        AddRigSteps(steps, rig, nullptr, after, [&] {
            RaceRig::Options options;
            options.pieces = kCourse;
            options.input = RaceReferee::InputMode::kPlayback;
            options.recorded = kWords;
            options.laps = kLaps;
            options.displays = true;
            rig->Build(options);
        });
        steps.push_back({"the start", drawn, [&] { rig->Start(); }});
        steps.push_back({"2.0 s", [&] { return rig->Ticks() >= kTwoSeconds && drawn(); },
                         [&] { race.shots.push_back({rig->Ticks(), Snapshot()}); }});
        PlayRigRace(std::move(steps), rig, {"the finish", [&] { return race.finish > 0 && drawn(); }, [&] {
            race.shots.push_back({rig->Ticks(), Snapshot()});
            RaceController& controller = rig->Controller();
            race.clock = controller.ClockTenths();
            race.finish_time = controller.FinishTime(0);
            race.winner = controller.Winner();
            race.results = controller.RecordedResults();
            race.flag_waves = rig->FlagWaves();
            race.snapshot_ticks = rig->SnapshotTicks();
            race.winners_shown = rig->WinnersShown();
            race.winner_pictures = rig->WinnerPictures();
            race.ambient_stops = rig->AmbientStops();
            race.winner_x = rig->Car().CentreX();
            race.winner_y = rig->Car().CentreY();
            race.winner_heading = rig->Car().Heading();
            race.running_after = controller.IsRunning();
            race.awards = ReadAll(*platform::Paths().ToHost(TitleFolderPath(kAwardsFileName).View()));
        }});
        return race;
    }
};

TEST(RaceTimeTrialTest, ATwoLapTimeTrialEndsAtItsLastPitStopWithTheTimeInTheAwards) {
    Race race;
    {
        FinishRun run;
        race = run.Drive();
    }
    ASSERT_GT(race.lap_2, 0) << "lap 1 ends";
    ASSERT_GT(race.finish, race.lap_2) << "lap 2 ends";
    const std::vector<TickState>& ticks = race.ticks;
    ASSERT_EQ(ticks.size(), static_cast<size_t>(race.finish));

    // The lap line of lap 2's last turn waves the flag (at each sub-step on
    // it), and the snapshot is asked once, at the end of that tick; lap 1's
    // line waves nothing.
    ASSERT_GT(race.first_flag, race.lap_2);
    EXPECT_EQ(ticks[race.first_flag - 1].tile, 3);
    EXPECT_GE(race.flag_waves, 1);
    EXPECT_EQ(race.snapshot_ticks, std::vector<int>{race.first_flag});

    // The finish, at the end of lap 2's pit stop: the race stops, and the
    // time is the clock in tenths.
    const TickState& last = ticks.back();
    EXPECT_TRUE(last.finished);
    EXPECT_TRUE(ticks[race.finish - 2].busy) << "out of the pit stop";
    EXPECT_FALSE(race.running_after);
    EXPECT_EQ(race.winner, 1);
    EXPECT_EQ(race.clock, static_cast<uint32_t>(race.finish / 2));
    EXPECT_EQ(race.finish_time, race.clock);
    ASSERT_TRUE(race.results.has_value());
    EXPECT_TRUE(race.results->player1_finished);
    EXPECT_TRUE(race.results->second_finished);
    EXPECT_EQ(race.results->player1_time, race.clock);
    EXPECT_EQ(race.results->second_time, race.clock + 1000);
    // The winner stands at (813, 340), straight up; the screen shows the
    // winner once and stops its ambient sound; a time trial shows no
    // winner's picture.
    EXPECT_EQ(race.winner_x, 813);
    EXPECT_EQ(race.winner_y, 340);
    EXPECT_EQ(race.winner_heading, 16);
    EXPECT_EQ(race.winners_shown, std::vector<int16_t>{1});
    EXPECT_EQ(race.ambient_stops, 1);
    EXPECT_TRUE(race.winner_pictures.empty());
    // The fastest finish of Awards.ini: the default holder's 600 tenths
    // beaten.
    const std::string record = "[FF]\nT=" + std::to_string(race.clock) + "\n";
    EXPECT_NE(race.awards.find(record), std::string::npos) << race.awards;

    ASSERT_EQ(race.shots.size(), 2u);
    EXPECT_EQ(race.shots[0].tick, kTwoSeconds);
    EXPECT_EQ(race.shots[1].tick, race.finish);
    const GoldenFrame golden[] = {
        {"time trial at 2.0 s", 0x67b86acdf88c0ff9ull},
        {"time trial at the finish", 0x8a61e1608fa6d9ebull},
    };
    for (size_t i = 0; i < 2; ++i) test_support::ExpectGoldenFrame(race.shots[i].frame, golden[i]);
}

}  // namespace
}  // namespace vardo
