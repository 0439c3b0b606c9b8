// A race played by the real player in a window on an X server of the
// test's own: from a boot at the sign-in through the hub and the race setup
// into a time trial on the first stock track. Enter presses the keys' OK;
// once the race has started P shows "img_paused" and P again hides it; Esc
// leaves for the hub.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "sample/title_builder.h"
#include "tests/support/player_black_box.h"
#include "tests/support/race_builder.h"
#include "tests/support/race_setup_route.h"

namespace vardo {
namespace {

using test_support::ActUntilProbe;
using test_support::InsideRect;
using test_support::PlayerRun;
using test_support::RepeatUntil;
using test_support::WaitUntil;
using test_support::XColour;
using test_support::XStage;

constexpr const char* kHub = "scr_8xn1";
// Where the race's pictures lie.
constexpr Rect kKeysRect{140, 110, 360, 200};
constexpr Rect kPausedRect{220, 210, 200, 60};

// The race's pictures show in the terrain's palette.
XColour RaceColour(std::string_view picture) {
    static const std::vector<uint8_t> colours = test_support::RaceColours();
    return test_support::PlaceholderColourIn(colours, picture);
}

class RaceRunTest : public test_support::PlayerBlackBox {};

TEST_F(RaceRunTest, EnterStartsTheTimeTrialWherePPausesAndEscLeavesForTheHub) {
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

    const auto shows = [&](const Rect& rect, std::string_view picture) {
        return stage.ColourAt(InsideRect(rect)) == RaceColour(picture);
    };
    // The first time trial since the player started explains its keys.
    ASSERT_TRUE(WaitUntil([&] { return shows(kKeysRect, "img_8x10_keys1") || run.HasEnded(); }) &&
                shows(kKeysRect, "img_8x10_keys1"))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(RepeatUntil([&] { stage.PressKey("Return"); }, [&] { return !shows(kKeysRect, "img_8x10_keys1"); }))
        << "the player said:\n" << run.Output();
    // P does nothing until the start, 2.0 s after the opening sound.
    ASSERT_TRUE(RepeatUntil([&] { stage.PressKey("p"); }, [&] { return shows(kPausedRect, "img_paused"); }))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(RepeatUntil([&] { stage.PressKey("p"); }, [&] { return !shows(kPausedRect, "img_paused"); }))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(ActUntilProbe(kHub, stage, run, [&] { stage.PressKey("Escape"); }) && stage.ProbedScreen() == kHub)
        << "the player said:\n" << run.Output();

    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

}  // namespace
}  // namespace vardo
