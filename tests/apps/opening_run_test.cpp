// The opening played by the real player in a window on an X server of the
// test's own (the black-box harness, tests/support/player_black_box.h): by
// itself it shows the publisher's bumper, the maker's bumper, the title
// movie and the sign-in in turn, each told by its probe; closing the window
// ends it normally.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/player_black_box.h"

namespace vardo {
namespace {

using test_support::PlayerRun;

class OpeningRunTest : public test_support::PlayerBlackBox {};

TEST_F(OpeningRunTest, TheOpeningShowsItsScreensInTurnAndClosingTheWindowEndsThePlayer) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    WriteSampleTitle();
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    test_support::XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen()) << "no connection to " << server.DisplayName();
    const std::optional<test_support::XWindowPlace> window = stage.WaitForWindow();
    ASSERT_TRUE(window.has_value()) << "no window shown; the player said:\n" << run.Output();
    EXPECT_EQ(window->width, 640);
    EXPECT_EQ(window->height, 480);

    for (const char* screen : {"scr_8xb1", "scr_8xb2", "scr_8xt1", "scr_8xp1"}) {
        ASSERT_TRUE(stage.WaitForProbe(screen, run)) << screen << " did not show; the player said:\n" << run.Output();
    }
    EXPECT_EQ(stage.ProbesSeen(), (std::vector<std::string>{"scr_8xb1", "scr_8xb2", "scr_8xt1", "scr_8xp1"}));

    ASSERT_TRUE(stage.CloseWindow());
    ASSERT_TRUE(run.Wait()) << "closing the window did not end the player; it said:\n" << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
    // The sign-in is the title's own screen: nothing stands in.
    EXPECT_EQ(run.Output(), "");
}

}  // namespace
}  // namespace vardo
