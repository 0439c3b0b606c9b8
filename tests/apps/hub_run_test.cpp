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
#include "tests/support/player_route.h"

namespace vardo {
namespace {

using test_support::ActUntilProbe;
using test_support::PlayerRun;
using test_support::XStage;
using test_support::CentreOfRect;

constexpr const char* kSignIn = test_support::kSignInScreen;
constexpr const char* kHub = test_support::kHubScreen;
constexpr const char* kLoadTrack = "scr_8x11";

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
    ASSERT_TRUE(test_support::PassTheOpening(stage, run));
    ASSERT_TRUE(test_support::SignInToTheHub(stage, run));

    // The first click cuts the greeting short, a later one presses the
    // button; its movie leads on. Clicks while the movie plays or the
    // screens change are not taken, so they may come often.
    ASSERT_TRUE(
        test_support::EnterFromTheHub(stage, run, kLoadTrack, sample::kHubLayoutRect, std::chrono::milliseconds(600)));
    const Point on_return = CentreOfRect(titles::kReturnSpriteRect);
    ASSERT_TRUE(ActUntilProbe(kHub, stage, run, [&] { stage.ClickAt(on_return); }))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(ActUntilProbe(kSignIn, stage, run, [&] { stage.ClickAt(on_return); }))
        << "the player said:\n" << run.Output();

    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

}  // namespace
}  // namespace vardo
