// The hub played by the real player in a window on an X server of the
// test's own: from the boot through the sign-in to the hub; the layout
// button leads, after its movie, to the track layouts, whose return button
// comes back; the hub's return button leads back to the sign-in.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>
#include <thread>

#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "tests/support/player_black_box.h"

namespace vardo {
namespace {

using test_support::ActUntilProbe;
using test_support::PlayerRun;
using test_support::XStage;

constexpr const char* kSignIn = "scr_8xp1";
constexpr const char* kHub = "scr_8xn1";
constexpr const char* kLoadTrack = "scr_8x11";

Point CentreOf(const Rect& rect) { return Point(rect.x + rect.width / 2, rect.y + rect.height / 2); }

class HubRunTest : public test_support::PlayerBlackBox {};

TEST_F(HubRunTest, FromTheSignInToTheHubAndOnToTheTrackLayoutsAndBack) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    WriteSampleTitle();
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(stage.WaitForProbe("scr_8xb1", run)) << run.Output();
    stage.PressKey("space");
    ASSERT_TRUE(stage.WaitForProbe(kSignIn, run)) << run.Output();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stage.Type("Ana");
    ASSERT_TRUE(ActUntilProbe(kHub, stage, run, [&] { stage.PressKey("Return"); }, std::chrono::milliseconds(500)))
        << "the player said:\n" << run.Output();

    // The first click cuts the greeting short, a later one presses the
    // button; its movie leads on. Clicks while the movie plays or the
    // screens change are not taken, so they may come often.
    ASSERT_TRUE(ActUntilProbe(kLoadTrack, stage, run, [&] { stage.ClickAt(CentreOf(sample::kHubLayoutRect)); },
                              std::chrono::milliseconds(600)))
        << "the player said:\n" << run.Output();
    const Point on_return = CentreOf(titles::kReturnSpriteRect);
    ASSERT_TRUE(ActUntilProbe(kHub, stage, run, [&] { stage.ClickAt(on_return); }))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(ActUntilProbe(kSignIn, stage, run, [&] { stage.ClickAt(on_return); }))
        << "the player said:\n" << run.Output();

    ASSERT_TRUE(stage.CloseWindow());
    ASSERT_TRUE(run.Wait()) << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
}

}  // namespace
}  // namespace vardo
