// The race screen over the sample title, end to end: the test sets the
// document's race fields as the race setup leaves them and switches to the
// race. The jungle's stock track is read, the jungle's context comes (event
// 13), the courses, the racers and their frame sets are built and the
// terrain's palette is set; the race stands at its start line with every
// proxy of the screen bound. The cars' frame sets are found in the sample's
// own folder, which the player counts as the title's disc since the command
// line names it. A track index with no file leaves for the hub.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/title/title_dictionary.h"
#include "sample/cars.h"
#include "tests/support/golden_frames.h"
#include "tests/support/race_builder.h"
#include "tests/support/race_hand_over.h"
#include "tests/support/title_run.h"
#include "title/race/collision/hit_mask_canvas.h"
#include "title/race/control/race_controller.h"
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
constexpr const char* kJungle = "cxt_8x10_Jungle";

class RaceScreenPlayTest : public test_support::TitleRun {
protected:
    RaceScreen* Race() const { return dynamic_cast<RaceScreen*>(DocumentScreen()); }

    // The race setup's hand-over, and the switch to the race.
    void ChooseRace(RaceMode mode, int16_t track) {
        test_support::HandOverRace(*Document(), mode, track);
        DocumentScreen()->SwitchScreen(kRace, TitleDocument::kFreezeRedraw);
    }
    // Built, faded in and drawn.
    std::function<bool()> AtTheStartLine() {
        return [this, in = ProbeShows(kRace)] {
            return Race() != nullptr && Race()->IsReady() && in() && !StageRefresher::Instance()->HasDirty();
        };
    }
};

struct StartLine {
    Names unbound{"not looked at"};
    RecordedFrame frame;
    bool palette_set = false;
    int racers = 0;
    int32_t steering_width = 0;
    int32_t second_steering_width = 0;
    // The colour of a body pixel of frame 16 in each player's car.
    int16_t body = -1;
    int16_t second_body = -1;
    // Where stock car 0's frame 16 was found, and the title's folder.
    std::string frame_path;
    std::string title_folder;
};

// A pixel of the car's body in frame 16.
Point BodyPixel() {
    const PixelGrid car = test_support::CarPicture(16, 0);
    for (int32_t y = 0; y < car.height; ++y) {
        for (int32_t x = 0; x < car.width; ++x) {
            if (car.At(x, y) == test_support::race_colours::kBody) return Point(x, y);
        }
    }
    return Point();
}

class StartLineRun final : public RaceScreenPlayTest {
public:
    void TestBody() override {}

    StartLine Run(RaceMode mode) {
        // Another player's car comes before the opponents in the catalogue.
        sample::SampleTitleOptions options;
        options.user_files = {{"USER1\\1.car", "car"}};
        BootAt(kCredits, options);
        StartLine line;
        std::vector<Step> steps;
        steps.push_back({"the credits", Displayed(kCredits), [&] { ChooseRace(mode, 0); }});
        steps.push_back({"the start line", AtTheStartLine(), [&] {
                             RaceScreen& race = *Race();
                             line.unbound = UnboundProxies();
                             line.frame = Snapshot();
                             line.palette_set = race.TerrainPalette() != nullptr;
                             line.racers = race.Controller()->RacerCount();
                             // Frame 16's first picture, read from the car's set.
                             line.frame_path = Document()->player_files.RaceCarPicturePath(0, ".028");
                             line.title_folder = TitleFolder().string();
                             const Point body = BodyPixel();
                             HitMaskCanvas* first = race.Player(1)->Steering().Canvas(16, 0);
                             line.steering_width = first->GetWidth();
                             line.body = first->GetPixel(body.x, body.y);
                             if (Vehicle* second = race.Player(2)) {
                                 HitMaskCanvas* canvas = second->Steering().Canvas(16, 0);
                                 line.second_steering_width = canvas->GetWidth();
                                 line.second_body = canvas->GetPixel(body.x, body.y);
                             }
                             Quit();
                         }});
        EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
        EXPECT_TRUE(boxes_.Shown().empty());
        EXPECT_EQ(ScreensShown(), (Names{kCredits, kRace}));
        return line;
    }
};

TEST(RaceStartLineTest, EachModeBuildsItsRaceOverTheSampleAtItsStartLine) {
    struct Case {
        RaceMode mode;
        int racers;
        std::optional<GoldenFrame> golden;
    };
    const Case cases[] = {
        {kTimeTrial, 1, GoldenFrame{"time trial start line", 0x9c68b6bbdd09cd31ull}},
        {kVersus, 2, GoldenFrame{"versus start line", 0x2a90b98d616576d2ull}},
        {kTwoPlayers, 2, GoldenFrame{"two-player start line", 0xfc94232ed7ca06f4ull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        StartLine line;
        {
            StartLineRun run;
            line = run.Run(c.mode);
        }
        EXPECT_EQ(line.unbound, Names{});
        EXPECT_TRUE(line.palette_set);
        EXPECT_EQ(line.racers, c.racers);
        // Stock car 0 is red; stock car 1 and the opponent gold, where the
        // computer's record index counted without the cars before the
        // opponents would find opponent 8, red.
        EXPECT_TRUE(line.frame_path.starts_with(line.title_folder) &&
                    line.frame_path.ends_with("cars/dasher/dasher.028"))
            << line.frame_path << ": the folder named on the command line is the title's disc";
        EXPECT_EQ(line.steering_width, test_support::kCarPictureSize);
        EXPECT_EQ(line.body, test_support::race_colours::kBody);
        if (c.racers == 2) {
            EXPECT_EQ(line.second_steering_width, test_support::kCarPictureSize);
            EXPECT_EQ(line.second_body, test_support::race_colours::kRamp);
        }
        if (c.golden) test_support::ExpectGoldenFrame(line.frame, *c.golden);
    }
}

TEST_F(RaceScreenPlayTest, ATrackIndexWithNoFileLeavesForTheHub) {
    BootAt(kCredits);
    bool built = true;
    std::vector<Step> steps;
    steps.push_back({"the credits", Displayed(kCredits), [&] { ChooseRace(kTimeTrial, 7); }});
    steps.push_back({"the race", ScreenIs(kRace), [&] { built = Race()->TrackOpened() || Race()->Controller() != nullptr; }});
    steps.push_back({"the hub", Displayed(kHub), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_FALSE(built);
    EXPECT_EQ(ScreensShown(), (Names{kCredits, kRace, kHub}));
}


// Left before its terrain came, the race stops the terrain's load rather
// than leave it loaded behind it under the hub; the next race loads it again
// and is built and drawn all the same.
TEST_F(RaceScreenPlayTest, ARaceLeftWhileItsTerrainLoadsLeavesNothingLoaded) {
    BootAt(kCredits);
    bool ready_when_left = true;
    bool terrain_loaded_at_hub = true;
    std::vector<Step> steps;
    steps.push_back({"the credits", Displayed(kCredits), [&] { ChooseRace(kTimeTrial, 0); }});
    steps.push_back({"the race", ScreenIs(kRace), [&] {
                         ready_when_left = Race()->IsReady();
                         Race()->SwitchScreen(kHub, TitleDocument::kFreezeRedraw);
                     }});
    steps.push_back({"the hub", Displayed(kHub), [] {}});
    steps.push_back({"the hub a while on", SecondsLater(2), [&] {
                         TitleDictionary* dictionary = TitleDictionary::Instance();
                         const ContextDeclaration* jungle = dictionary->FindContextDeclaration(String(kJungle));
                         terrain_loaded_at_hub = jungle == nullptr || dictionary->GetLoadedContext(jungle->context_id) != nullptr;
                         ChooseRace(kTimeTrial, 0);
                     }});
    steps.push_back({"the start line", AtTheStartLine(), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_FALSE(ready_when_left);
    EXPECT_FALSE(terrain_loaded_at_hub);
    EXPECT_EQ(ScreensShown(), (Names{kCredits, kRace, kHub, kRace}));
}

}  // namespace
}  // namespace vardo
