// The sample's race setup played end to end through the end-to-end kit:
// from the hub's race button, a time trial chosen and confirmed, the track
// phase over the three stock tracks, a double click on the first window,
// the racers, the thumb, and the race at its start line under the arch. No
// proxy of the screen is unbound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "tests/support/title_run.h"
#include "title/framework/screens/root_document.h"
#include "title/race/base/race_kinds.h"
#include "title/race/screen/race_screen.h"
#include "title/tracks/race_setup_screen.h"

namespace vardo {
namespace {

using test_support::Step;
using Names = std::vector<std::string>;
using S = RaceSetupScreen;

constexpr const char* kHub = "scr_8xn1";

class RaceSetupPlayTest : public test_support::TitleRun {};

TEST_F(RaceSetupPlayTest, ATimeTrialFromTheHubToTheStartLine) {
    BootAt(kHub);
    Names unbound{"not looked at"};
    int tracks = 0;
    int32_t transition = RootDocument::kNoTransition;
    int16_t track = -2;
    bool ready = false;
    std::vector<Step> steps;
    steps.push_back({"the greeting", ClipEnded("mov_8xn1_Opening2"), [&] { Click("hsp_8xn1_race"); }});
    steps.push_back({"the race setup", Displayed(S::kScreenName), [&] { unbound = UnboundProxies(); }});
    steps.push_back({"its welcome", ClipEnded(S::kWelcomeName), [&] { Click("hsp_8x12stp_timeTrial"); }});
    steps.push_back({"time trial", SecondsLater(0.1), [&] { Click("hsp_8x12stp_ok"); }});
    steps.push_back({"the track phase", ClipEnded(S::kTrackIntroName), [&] {
                         tracks = Document()->player_files.TrackCount();
                         Click("hsp_8x12stp_track1");
                     }});
    steps.push_back({"a second click", SecondsLater(0.3), [&] { Click("hsp_8x12stp_track1"); }});
    steps.push_back({"the racers", ClipEnded(S::kRacersIntroName), [&] {
                         track = Document()->current_track_index;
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
}

}  // namespace
}  // namespace vardo
