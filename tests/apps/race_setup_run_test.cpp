// The race setup played by the real player in a window on an X server of
// the test's own: from a boot at the sign-in through the hub's race button
// to the setup; time trial, OK, the first stock track chosen by a double
// click, and the thumb into the race, whose probe shows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "tests/support/placeholder_screen.h"
#include "tests/support/player_black_box.h"
#include "title/tracks/race_setup_screen.h"

namespace vardo {
namespace {

using test_support::ActUntilProbe;
using test_support::RepeatUntil;
using test_support::PlayerRun;
using test_support::XColour;
using test_support::XStage;

constexpr const char* kSignIn = "scr_8xp1";
constexpr const char* kHub = "scr_8xn1";
constexpr const char* kRaceSetup = RaceSetupScreen::kScreenName;
constexpr const char* kRace = RaceSetupScreen::kRaceScreenName;

Point CentreOf(const Rect& rect) { return Point(rect.x + rect.width / 2, rect.y + rect.height / 2); }
// A point inside a placeholder's frame, clear of its lettering.
Point Inside(const Rect& rect) { return Point(rect.x + 8, rect.y + 8); }

XColour PlaceholderColour(std::string_view picture) {
    static const std::vector<uint8_t> colours = test_support::PlaceholderColours();
    const size_t entry = test_support::PlaceholderColourEntry(picture);
    return XColour{colours[3 * entry], colours[3 * entry + 1], colours[3 * entry + 2]};
}

class RaceSetupRunTest : public test_support::PlayerBlackBox {};

TEST_F(RaceSetupRunTest, ATimeTrialFromTheHubIntoTheRace) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    sample::SampleTitleOptions options;
    options.first_screen_name = kSignIn;
    WriteSampleTitle(options);
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(stage.WaitForProbe(kSignIn, run)) << run.Output();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stage.Type("Ana");
    ASSERT_TRUE(ActUntilProbe(kHub, stage, run, [&] { stage.PressKey("Return"); }, std::chrono::milliseconds(500)))
        << "the player said:\n" << run.Output();
    // The first click cuts the hub's greeting short, a later one presses
    // the race button.
    ASSERT_TRUE(ActUntilProbe(kRaceSetup, stage, run, [&] { stage.ClickAt(CentreOf(sample::kHubRaceRect)); },
                              std::chrono::milliseconds(600)))
        << "the player said:\n" << run.Output();

    // The welcome takes the first click, a later one time trial, which
    // brings the OK sign up.
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(CentreOf(sample::kRaceSetupTimeTrialRect)); },
                            [&] {
                           return stage.ColourAt(Inside(sample::kRaceSetupOkSignRect)) ==
                                  PlaceholderColour(RaceSetupScreen::kOkSignName);
                       }))
        << "the player said:\n" << run.Output();
    // OK turns to the track board; its introduction takes a click, a later
    // one on the first window chooses the first track, whose highlight
    // shows round it.
    // The highlight lies behind the window, a little larger than it.
    const Rect window = sample::kRaceSetupWindowRects[0];
    const Point round_the_window(window.x - 2, window.y + window.height / 2);
    ASSERT_TRUE(RepeatUntil(
        [&] {
            stage.ClickAt(CentreOf(sample::kRaceSetupOkRect));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stage.ClickAt(CentreOf(sample::kRaceSetupWindowRects[0]));
        },
        [&] { return stage.ColourAt(round_the_window) == PlaceholderColour(RaceSetupScreen::kTrackHighlightNames[0]); },
        std::chrono::milliseconds(1000)))
        << "the player said:\n" << run.Output();
    // A second click on the window accepts the track; the racers'
    // introduction takes a click, a later one on the thumb starts the race.
    // A click that comes too late after the first only chooses the window
    // again, and the next accepts it.
    ASSERT_TRUE(ActUntilProbe(kRace, stage, run,
                              [&] {
                          stage.ClickAt(CentreOf(sample::kRaceSetupWindowRects[0]));
                          std::this_thread::sleep_for(std::chrono::milliseconds(300));
                          stage.ClickAt(CentreOf(sample::kRaceSetupThumbRect));
                      }))
        << "the player said:\n" << run.Output();

    ASSERT_TRUE(stage.CloseWindow());
    ASSERT_TRUE(run.Wait()) << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
}

}  // namespace
}  // namespace vardo
