// A two-player race saved on its final lap and resumed after the interlude,
// on a short jungle track, on the headless screen and the kit's clock.
// The race of one lap runs from its start line: a car knocks over the palm
// tree in its lane, the cars drive over the lap line of the last lap (the
// snapshot, once), and through the turn and the pit stop both cars finish.
// The test then loads the interlude's context over the race: the intro
// plays, a click on its movie ends it, and the race mode is 3. Away to the
// hub and back, the race screen resumes the saved race at once: the cars
// and the courses where they were, the obstacle still down. Esc does
// nothing in it; the cars drive on from the lap line to the finish, which
// records nothing, and the end of its celebration leaves for the hub. The
// intro mid-see-saw, the resumed start and its finish have golden hashes.
//
// Both cars drive from recorded controls, in each race.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/shell/player_app.h"
#include "sample/screen_assets.h"
#include "tests/support/golden_frames.h"
#include "tests/support/playback_words.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/track_file_image.h"
#include "tests/support/title_run.h"
#include "title/race/control/race_controller.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tile.h"
#include "title/race/objects/race_object.h"
#include "title/race/screen/race_intro.h"
#include "title/race/screen/race_screen.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;

constexpr const char* kCredits = "scr_8xc1";
constexpr const char* kHub = "scr_8xn1";
constexpr const char* kRace = "scr_8x10";

// Start/finish, two straights, the right turn that carries the lap line,
// start/finish; a palm tree in the cars' lanes on the first straight.
const std::vector<int32_t> kShortPath = {0, 1, 1, 4, 0};
constexpr int32_t kJunglePalmTree = 4;
// The line lies at the turn's foot, which a car reaches from the straight.
constexpr int16_t kLapLineTile = 3;

std::vector<uint8_t> ShortTrack() {
    test_support::TrackFileImage image;
    image.Name("Short").Terrain(0).Path(kShortPath).Obstacle(120, 55, 108, 43, kJunglePalmTree);
    return image.Bytes();
}

// A word a tick (a busy tick takes two). The flying start, which the cars
// keep up the straights and over the lap line; through the turn nothing is
// held, which brings them into the pit lane; after the pit stop they
// accelerate to the line.
const std::vector<int32_t> kFirstDrive = test_support::PlaybackWords(
    {{1, test_support::kAccelerateWord}, {75, test_support::kNoKeyWord}, {300, test_support::kAccelerateWord}});
// The resumed race from the lap line on.
const std::vector<int32_t> kResumedDrive = test_support::PlaybackWords(
    {{40, test_support::kNoKeyWord}, {300, test_support::kAccelerateWord}});

// Where an obstacle of course 1 lies: its tile and its place on it.
struct ObstacleAt {
    int16_t tile = -1;
    int16_t object = -1;
};

RaceObject* ObstacleOf(RaceCourse& course, ObstacleAt at) {
    TrackTile* tile = course.Tiles().ItemAt(at.tile);
    return tile != nullptr ? tile->RaceObjects().ItemAt(at.object) : nullptr;
}

// The first obstacle of the course (kinds 0 to 31).
ObstacleAt FirstObstacle(RaceCourse& course) {
    for (int16_t t = 0; t < course.Tiles().Count(); ++t) {
        ShortPtrList<RaceObject>& objects = course.Tiles().ItemAt(t)->RaceObjects();
        for (int16_t o = 0; o < objects.Count(); ++o) {
            if (objects.ItemAt(o)->Kind() < race_kinds::kNitro) return {t, o};
        }
    }
    return {};
}

struct Resume {
    RaceSnapshot saved;
    // The courses as the snapshot found them.
    std::array<CourseSnapshot, 2> live_courses{};
    std::array<int16_t, 2> laps{};
    bool saved_once = true;
    ObstacleAt obstacle;
    bool first_race_recorded = false;
    int32_t mode_after_intro = -1;
    bool intro_dropped = false;
    // The resumed race as it was built.
    bool resuming = false;
    RaceMode mode = kTimeTrial;
    std::array<Point, 2> cars{};
    // Each car's copy, on the other course.
    std::array<Point, 2> copies{};
    std::array<RacerSnapshot, 2> restored{};
    std::array<CourseSnapshot, 2> restored_courses{};
    int32_t obstacle_state = -1;
    uint32_t clock = 0;
    bool started_flag = true;
    bool left_by_esc = true;
    std::array<bool, 2> finished{};
    bool resumed_recorded = true;
    RecordedFrame intro_frame, resumed_frame, finish_frame;
};

class ResumeRun final : public test_support::TitleRun {
public:
    void TestBody() override {}

    RaceScreen* Race() const { return dynamic_cast<RaceScreen*>(DocumentScreen()); }
    bool Drawn() const { return !StageRefresher::Instance()->HasDirty(); }

    // The race setup's hand-over: two players, one lap, stock track 0 (made
    // short), the stock cars, the keys explained already.
    void ChooseRace() {
        RootDocument& document = *Document();
        PlayerFiles& files = document.player_files;
        WriteBytesToFile(TitleFolder() / "models" / "jungle1.dat", ShortTrack());
        files.ScanCars();
        files.ScanTracks();
        document.race_mode = kTwoPlayers;
        document.lap_count = 1;
        document.current_track_index = 0;
        document.race_player_names = {"ANA", "BEN"};
        document.keys_explained = {true, true, true};
        ASSERT_TRUE(document.player_car.ReadFile(files.CarFilePath(0, ".car")));
        document.player_car.FindCatalogueIndex(files);
        ASSERT_TRUE(document.second_car.ReadFile(files.CarFilePath(1, ".car")));
        document.second_car.FindCatalogueIndex(files);
        DocumentScreen()->SwitchScreen(kRace, TitleDocument::kFreezeRedraw);
    }
    // Both cars from the same words.
    void Drive(const std::vector<int32_t>& words) {
        for (ShortPtrList<int32_t>& list : Document()->input_lists) {
            list.ClearOwned();
            for (const int32_t word : words) list.Append(new int32_t(word));
        }
        Race()->Controller()->SetInputMode(RaceReferee::InputMode::kPlayback);
    }

    Resume Run() {
        BootAt(kCredits);
        Resume resume;
        std::vector<Step> steps;
        steps.push_back({"the credits", Displayed(kCredits), [&] { ChooseRace(); }});
        steps.push_back({"the start", [&] { return Race() != nullptr && Race()->RaceStarted(); },
                         [&] { Drive(kFirstDrive); }});
        steps.push_back({"the palm tree down", [&] {
                             RaceCourse& course = *Race()->Course(1);
                             resume.obstacle = FirstObstacle(course);
                             RaceObject* obstacle = ObstacleOf(course, resume.obstacle);
                             return obstacle != nullptr && obstacle->GetHitState() == RaceObject::kHit;
                         },
                         [] {}});
        // Lap 1 of 1: the lap line is the final lap's.
        steps.push_back({"the snapshot", [&] { return Document()->tile_states[0].Count() > 0; }, [&] {
                             resume.saved = Document()->race_snapshot;
                             for (int c = 1; c <= 2; ++c) {
                                 Race()->Course(c)->SaveSnapshot(resume.live_courses[c - 1]);
                                 resume.laps[c - 1] = Race()->Player(c)->Lap();
                             }
                         }});
        steps.push_back({"the first finish", [&] { return !Race()->Controller()->IsRunning(); }, [&] {
                             resume.saved_once = Document()->race_snapshot == resume.saved;
                             resume.first_race_recorded = Race()->Controller()->RecordedResults().has_value();
                             Document()->RequestContext(sample::kRaceInterludeContextName,
                                                        TitleDocument::kFreezeRedraw);
                         }});
        steps.push_back({"the intro", [&] { return Race()->Intro() != nullptr; }, [] {}});
        steps.push_back({"mid-see-saw", SecondsLater(0.5), [] {}});
        steps.push_back({"drawn", [&] { return Drawn(); }, [&] {
                             resume.intro_frame = Snapshot();
                             ClickAt(Point(320, 230));
                         }});
        steps.push_back({"the intro's end", [&] { return Race()->Intro() == nullptr; }, [&] {
                             resume.mode_after_intro = Document()->race_mode;
                             resume.intro_dropped = true;
                             Race()->SwitchScreen(kHub, TitleDocument::kFreezeRedraw);
                         }});
        steps.push_back({"the hub", Displayed(kHub),
                         [&] { DocumentScreen()->SwitchScreen(kRace, TitleDocument::kFreezeRedraw); }});
        steps.push_back({"the resumed race", [&] { return Race() != nullptr && Race()->IsReady(); }, [&] {
                             RaceScreen& race = *Race();
                             resume.resuming = race.IsResuming();
                             resume.mode = race.Mode();
                             for (int p = 1; p <= 2; ++p) {
                                 Vehicle& car = *race.Player(p);
                                 resume.cars[p - 1] = Point(car.CentreX(), car.CentreY());
                                 if (Vehicle* copy = car.Copy()) {
                                     resume.copies[p - 1] = Point(copy->CentreX(), copy->CentreY());
                                 }
                                 RaceSnapshot now;
                                 car.SaveSnapshot(now);
                                 resume.restored[p - 1] = now.racers[p - 1];
                             }
                             for (int c = 1; c <= 2; ++c) race.Course(c)->SaveSnapshot(resume.restored_courses[c - 1]);
                             resume.obstacle_state = ObstacleOf(*race.Course(1), resume.obstacle)->GetHitState();
                             resume.clock = race.Controller()->ClockTenths();
                         }});
        steps.push_back({"started at once",
                         [&] { return Race()->Controller()->IsRunning() && ProbeShows(kRace)() && Drawn(); }, [&] {
                             resume.resumed_frame = Snapshot();
                             resume.started_flag = Race()->RaceStarted();
                             Key(27);
                         }});
        steps.push_back({"Esc", After(5), [&] {
                             resume.left_by_esc = DocumentScreen()->Name() != kRace || Race()->IsReady() == false;
                             Drive(kResumedDrive);
                         }});
        steps.push_back({"the finish", [&] { return !Race()->Controller()->IsRunning(); }, [&] {
                             for (int p = 1; p <= 2; ++p) resume.finished[p - 1] = Race()->Player(p)->IsFinished();
                             resume.resumed_recorded = Race()->Controller()->RecordedResults().has_value();
                         }});
        steps.push_back({"the celebration", SecondsLater(0.3), [] {}});
        steps.push_back({"its frame", [&] { return Drawn(); }, [&] { resume.finish_frame = Snapshot(); }});
        steps.push_back({"back to the hub", Displayed(kHub), [&] { Quit(); }});
        EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
        EXPECT_TRUE(boxes_.Shown().empty());
        EXPECT_EQ(ScreensShown(), (Names{kCredits, kRace, kHub, kRace, kHub}));
        return resume;
    }
};

TEST(RaceResumeTest, ARaceSavedOnItsFinalLapResumesAfterTheIntro) {
    Resume resume;
    {
        ResumeRun run;
        resume = run.Run();
    }
    // The first race: saved once, on its final lap, and recorded.
    EXPECT_TRUE(resume.saved_once);
    EXPECT_EQ(resume.saved.saved_mode, kTwoPlayers);
    EXPECT_EQ(resume.obstacle.tile, 1);
    // Saved by the car that drove onto the lap line, at the tick it did.
    EXPECT_GE(resume.saved.courses[0].tile_index, kLapLineTile - 1);
    EXPECT_EQ(resume.live_courses[0], resume.saved.courses[0]);
    EXPECT_EQ(resume.laps, (std::array<int16_t, 2>{1, 1}));
    EXPECT_TRUE(resume.first_race_recorded);
    // The intro sets mode 3 and goes.
    EXPECT_EQ(resume.mode_after_intro, kResumedRace);
    EXPECT_TRUE(resume.intro_dropped);
    // The resume: the mode, the cars where the snapshot has them, busy
    // cleared, the obstacle still down, the clock.
    EXPECT_TRUE(resume.resuming);
    EXPECT_EQ(resume.mode, kTwoPlayers);
    for (size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(resume.cars[p], Point(resume.saved.racers[p].x, resume.saved.racers[p].y));
        EXPECT_EQ(resume.copies[p], resume.cars[p]);
        RacerSnapshot want = resume.saved.racers[p];
        want.busy = false;
        EXPECT_EQ(resume.restored[p], want);
    }
    EXPECT_EQ(resume.restored_courses, resume.saved.courses);
    EXPECT_EQ(resume.obstacle_state, RaceObject::kHit);
    EXPECT_EQ(resume.clock, static_cast<uint32_t>(resume.saved.clock));
    // Started at once without the started flag: Esc stays; no result.
    EXPECT_FALSE(resume.started_flag);
    EXPECT_FALSE(resume.left_by_esc);
    EXPECT_EQ(resume.finished, (std::array<bool, 2>{true, true}));
    EXPECT_FALSE(resume.resumed_recorded);

    test_support::ExpectGoldenFrame(resume.intro_frame, GoldenFrame{"the intro mid-see-saw", 0x886ef221091210e3ull});
    test_support::ExpectGoldenFrame(resume.resumed_frame, GoldenFrame{"the resumed start", 0x11ff7f68e2469212ull});
    test_support::ExpectGoldenFrame(resume.finish_frame, GoldenFrame{"the resumed finish", 0x4bdee81f2e867641ull});
}

}  // namespace
}  // namespace vardo
