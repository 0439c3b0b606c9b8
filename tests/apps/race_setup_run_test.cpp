// The race setup played by the real player in a window on an X server of
// the test's own: from a boot at the sign-in through the hub's race button
// to the setup; time trial, OK, the first stock track chosen by a double
// click, and the thumb into the race, whose probe shows.
#include <gtest/gtest.h>

#include "sample/title_builder.h"
#include "tests/support/player_black_box.h"
#include "tests/support/race_setup_route.h"

namespace vardo {
namespace {

using test_support::PlayerRun;
using test_support::XStage;

class RaceSetupRunTest : public test_support::PlayerBlackBox {};

TEST_F(RaceSetupRunTest, ATimeTrialFromTheHubIntoTheRace) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    sample::SampleTitleOptions options;
    options.first_screen_name = "scr_8xp1";
    WriteSampleTitle(options);
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(test_support::GoIntoTimeTrial(stage, run));

    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

}  // namespace
}  // namespace vardo
