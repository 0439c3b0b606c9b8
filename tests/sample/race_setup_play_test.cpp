// The sample's race setup played end to end through the end-to-end kit:
// from the hub's race button, a time trial chosen and confirmed, the track
// phase over the three stock tracks, a double click on the first window,
// the racers, the thumb, and the race at its start line under the arch. No
// proxy of the screen is unbound. Then the race each other start builds
// from what the setup left: versus with an opponent stepped to, two players
// with a typed name, and a player's own car without pictures, rendered
// before the race.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/actors/stage/spatial_actor.h"
#include "engine/runtime/shell/player_app.h"
#include "platform/paths.h"
#include "sample/cars.h"
#include "tests/support/golden_frames.h"
#include "tests/support/held_sound_channel.h"
#include "tests/support/title_run.h"
#include "title/framework/screens/root_document.h"
#include "title/race/base/race_kinds.h"
#include "title/race/screen/race_screen.h"
#include "title/tracks/race_setup_screen.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;
using S = RaceSetupScreen;

constexpr const char* kHub = "scr_8xn1";

class RaceSetupPlayTest : public test_support::TitleRun {
protected:
    // What the race screen holds once it stands at its start line.
    struct AtTheStart {
        bool ready = false;
        int32_t mode = -1;
        int16_t laps = 0;
        int16_t track = -2;
        bool second_racer = false;
        std::string portrait;
        std::string second_name;
        int32_t second_car = -1;
    };

    // From the hub's race button to the racers' phase: the mode's button,
    // then `commit` (a click on OK, or a typed name); the laps one up and a
    // double click on the second window.
    std::vector<Step> ToTheRacers(const char* mode_button, std::function<void()> commit) {
        std::vector<Step> steps;
        steps.push_back({"the greeting", ClipEnded("mov_8xn1_Opening2"), [this] { Click("hsp_8xn1_race"); }});
        steps.push_back({"its welcome", ClipEnded(S::kWelcomeName), [this, mode_button] { Click(mode_button); }});
        steps.push_back({"the mode", SecondsLater(0.1), std::move(commit)});
        steps.push_back({"the track phase", ClipEnded(S::kTrackIntroName), [this] { Click("hsp_8x12stp_lapPlus"); }});
        steps.push_back({"the second window", SecondsLater(0.2), [this] { Click("hsp_8x12stp_track2"); }});
        steps.push_back({"a second click", SecondsLater(0.3), [this] { Click("hsp_8x12stp_track2"); }});
        return steps;
    }
    // The race at its start line, read into `at`.
    Step AtTheStartLine(AtTheStart& at) {
        return {"at the start line",
                [this] {
                    auto* race = dynamic_cast<RaceScreen*>(DocumentScreen());
                    return race != nullptr && race->IsReady();
                },
                [this, &at] {
                    auto* race = dynamic_cast<RaceScreen*>(DocumentScreen());
                    at = {true, race->Mode(), race->LapTotal(), Document()->current_track_index,
                          race->Player(2) != nullptr, race->Portrait() != nullptr ? race->Portrait()->Name() : "",
                          Document()->race_player_names[1], Document()->second_car.catalogue_index};
                    Quit();
                }};
    }
};

TEST_F(RaceSetupPlayTest, ATimeTrialFromTheHubToTheStartLine) {
    BootAt(kHub);
    Names unbound{"not looked at"};
    int tracks = 0;
    int32_t transition = RootDocument::kNoTransition;
    int16_t track = -2;
    bool ready = false;
    RecordedFrame mode_board, first_page, racers;
    std::vector<Step> steps;
    steps.push_back({"the greeting", ClipEnded("mov_8xn1_Opening2"), [&] { Click("hsp_8xn1_race"); }});
    steps.push_back({"the race setup", Displayed(S::kScreenName), [&] { unbound = UnboundProxies(); }});
    steps.push_back({"its welcome", ClipEnded(S::kWelcomeName), [&] {
                         mode_board = Snapshot();
                         Click("hsp_8x12stp_timeTrial");
                     }});
    steps.push_back({"time trial", SecondsLater(0.1), [&] { Click("hsp_8x12stp_ok"); }});
    steps.push_back({"the track phase", ClipEnded(S::kTrackIntroName), [&] {
                         tracks = Document()->player_files.TrackCount();
                         first_page = Snapshot();
                         Click("hsp_8x12stp_track1");
                     }});
    steps.push_back({"a second click", SecondsLater(0.3), [&] { Click("hsp_8x12stp_track1"); }});
    steps.push_back({"the racers", ClipEnded(S::kRacersIntroName), [&] {
                         track = Document()->current_track_index;
                         racers = Snapshot();
                         Click("hsp_8x12stp_lapThumb");
                     }});
    steps.push_back({"under the arch", [&] { return Document()->GetTransitionMode() == RootDocument::kArch; },
                     [&] { transition = Document()->GetTransitionMode(); }});
    steps.push_back({"the race", ProbeShows(S::kRaceScreenName), [&] {}});
    steps.push_back({"at the start line",
                     [&] {
                         auto* race = dynamic_cast<RaceScreen*>(DocumentScreen());
                         return race != nullptr && race->IsReady();
                     },
                     [&] {
                         ready = true;
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kHub, S::kScreenName, S::kRaceScreenName}));
    EXPECT_EQ(unbound, Names{});
    EXPECT_EQ(tracks, 3);
    EXPECT_EQ(track, 0);
    EXPECT_EQ(transition, RootDocument::kArch);
    EXPECT_TRUE(ready);
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->race_mode, kTimeTrial);
    EXPECT_EQ(Document()->lap_count, 3);
    EXPECT_EQ(Document()->editor_mode, 11);

    // The mode board, the first page of the three stock tracks, and the
    // racers with the first car's picture and its stats.
    const GoldenFrame golden[] = {
        {"mode board", 0x3c164e8767e73bdcull},
        {"first track page", 0x6bd92c8d94cd7712ull},
        {"racers", 0x346bdb65b48185bcull},
    };
    test_support::ExpectGoldenFrame(mode_board, golden[0]);
    test_support::ExpectGoldenFrame(first_page, golden[1]);
    test_support::ExpectGoldenFrame(racers, golden[2]);
}


TEST_F(RaceSetupPlayTest, AVersusRaceMeetsTheOpponentChosen) {
    BootAt(kHub);
    int16_t driver = -1;
    AtTheStart at;
    std::vector<Step> steps = ToTheRacers("hsp_8x12stp_Versus", [this] { Click("hsp_8x12stp_ok"); });
    steps.push_back({"the racers", ClipEnded(S::kRacersIntroName), [&] { Click("hsp_8x12stp_2right"); }});
    steps.push_back({"the next opponent", SecondsLater(0.5), [&] { Click("hsp_8x12stp_2right"); }});
    steps.push_back({"the thumb", SecondsLater(0.5), [&] {
                         driver = dynamic_cast<S*>(DocumentScreen())->Racers().DriverIndex();
                         Click("hsp_8x12stp_lapThumb");
                     }});
    steps.push_back(AtTheStartLine(at));
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    ASSERT_TRUE(at.ready);
    EXPECT_EQ(at.mode, kVersus);
    EXPECT_EQ(at.laps, 4);
    EXPECT_EQ(at.track, 1);
    EXPECT_TRUE(at.second_racer);
    EXPECT_EQ(driver, 2);
    EXPECT_EQ(at.second_car, driver);
    EXPECT_EQ(at.portrait, RaceScreen::PortraitName(driver));
}

TEST_F(RaceSetupPlayTest, ATwoPlayerRaceCarriesTheTypedName) {
    BootAt(kHub);
    AtTheStart at;
    std::vector<Step> steps = ToTheRacers("hsp_8x12stp_2Player", [this] {
        Type("Bo");
        Key('\r');
    });
    steps.push_back({"the racers", ClipEnded(S::kRacersIntroName), [&] { Click("hsp_8x12stp_lapThumb"); }});
    steps.push_back(AtTheStartLine(at));
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    ASSERT_TRUE(at.ready);
    EXPECT_EQ(at.mode, kTwoPlayers);
    EXPECT_EQ(at.laps, 4);
    EXPECT_EQ(at.track, 1);
    EXPECT_TRUE(at.second_racer);
    EXPECT_EQ(at.second_name, "Bo");
    EXPECT_EQ(at.portrait, "");
}

// No sound can have the sound channel from the hub's race button on: every
// narration of the setup fails to start, and the setup moves on at each
// failure as at the narration's end, through to the race.
TEST_F(RaceSetupPlayTest, NarrationsThatCannotPlayDoNotHoldTheSetupUp) {
    test_support::HeldSoundChannel channel;
    BootAt(kHub);
    // Each phase waits for its narration's end before its buttons count.
    const auto narrated_and_taking = [this](const char* button) {
        return [this, button] {
            auto* setup = dynamic_cast<S*>(DocumentScreen());
            const auto* hotspot = dynamic_cast<const SpatialActor*>(ActorNamed(button));
            return setup != nullptr && !KeyboardCoverOn() && !setup->IsNarrating() && hotspot != nullptr &&
                   hotspot->IsMouseEnabled();
        };
    };
    AtTheStart at;
    std::vector<Step> steps = ToTheRacers("hsp_8x12stp_timeTrial", [this] { Click("hsp_8x12stp_ok"); });
    steps[0].act = [&] {
        ASSERT_TRUE(channel.Take());
        Click("hsp_8xn1_race");
    };
    steps[1].ready = narrated_and_taking("hsp_8x12stp_timeTrial");
    steps[3].ready = narrated_and_taking("hsp_8x12stp_lapPlus");
    steps.push_back({"the racers", narrated_and_taking("hsp_8x12stp_lapThumb"), [&] { Click("hsp_8x12stp_lapThumb"); }});
    steps.push_back(AtTheStartLine(at));
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(at.ready);
    EXPECT_EQ(at.mode, kTimeTrial);
}

// The player's own car, the last of the catalogue, has no frame set: it is
// rendered under the black picture, which still covers the stage as the
// closing narration ends, and the race starts over it.
TEST_F(RaceSetupPlayTest, APlayersCarWithoutPicturesIsRenderedBeforeTheRace) {
    sample::SampleTitleOptions options;
    options.user_files = {{"USER0\\INFO", std::string(PlayerFiles::kUserInfoBytes, '\0')}};
    BootAt(kHub, options);
    int16_t car = -1;
    bool black = false;
    RecordedFrame render;
    AtTheStart at;
    std::vector<Step> steps = ToTheRacers("hsp_8x12stp_timeTrial", [this] { Click("hsp_8x12stp_ok"); });
    steps.front().act = [this] {
        Document()->player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
        ASSERT_TRUE(sample::PlayerCar().WriteFile(PlayerFiles::PlayerSlotFolder(0) + "1.car"));
        Click("hsp_8xn1_race");
    };
    steps.push_back({"the racers", ClipEnded(S::kRacersIntroName), [&] { Click("hsp_8x12stp_1left"); }});
    steps.push_back({"the own car", SecondsLater(0.5), [&] {
                         car = dynamic_cast<S*>(DocumentScreen())->Racers().CarIndex(0);
                         Click("hsp_8x12stp_lapThumb");
                     }});
    steps.push_back({"the render", ClipEnded(S::kRenderEndName), [&] {
                         const auto* cover = dynamic_cast<const SpatialActor*>(ActorNamed(S::kBlackBackgroundName));
                         black = cover != nullptr && cover->IsVisible();
                         render = Snapshot();
                     }});
    steps.push_back(AtTheStartLine(at));
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    ASSERT_TRUE(at.ready);
    EXPECT_EQ(at.mode, kTimeTrial);
    ASSERT_NE(Document(), nullptr);
    const PlayerFiles& files = Document()->player_files;
    EXPECT_EQ(car, files.CarCount() - 1);
    EXPECT_EQ(files.CarFilePath(car, ".car"), PlayerFiles::PlayerSlotFolder(0) + "1.car");
    EXPECT_TRUE(black);
    EXPECT_TRUE(std::filesystem::exists(*platform::Paths().ToHost(files.CarPicturePath(car, ".075"))));
    test_support::ExpectGoldenFrame(render, {"render", 0x4204a5f69aa87cc3ull});
}

}  // namespace
}  // namespace vardo
