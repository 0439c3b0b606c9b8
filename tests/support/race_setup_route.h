#pragma once
// The way a player goes from the sign-in into a race, for the black-box
// runs of the real player over the sample (booted at the sign-in): a name
// typed and Enter, the hub's race button, time trial and OK in the race
// setup, the first stock track chosen by a double click and the thumb. It
// ends when the race's probe shows.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sample/screen_assets.h"
#include "tests/support/player_route.h"
#include "title/tracks/race_setup_screen.h"

namespace vardo::test_support {

inline ::testing::AssertionResult GoIntoTimeTrial(XStage& stage, PlayerRun& run) {
    constexpr const char* kRaceSetup = RaceSetupScreen::kScreenName;
    constexpr const char* kRace = RaceSetupScreen::kRaceScreenName;
    const auto failed = [&run](const char* where) { return RouteFailed(run, where); };
    if (::testing::AssertionResult hub = SignInToTheHub(stage, run); !hub) return hub;
    if (::testing::AssertionResult setup =
            EnterFromTheHub(stage, run, kRaceSetup, sample::kHubRaceRect, std::chrono::milliseconds(600));
        !setup) {
        return setup;
    }
    // The welcome takes the first click, a later one time trial, which
    // brings the OK sign up.
    if (!RepeatUntil([&] { stage.ClickAt(CentreOfRect(sample::kRaceSetupTimeTrialRect)); },
                     [&] {
                         return stage.ColourAt(InsideRect(sample::kRaceSetupOkSignRect)) ==
                                PlaceholderColour(RaceSetupScreen::kOkSignName);
                     })) {
        return failed("no OK sign");
    }
    // OK turns to the track board; its introduction takes a click, a later
    // one on the first window chooses the first track, whose highlight
    // shows round it. The highlight lies behind the window, a little
    // larger than it.
    const Rect window = sample::kRaceSetupWindowRects[0];
    const Point round_the_window(window.x - 2, window.y + window.height / 2);
    if (!RepeatUntil(
            [&] {
                stage.ClickAt(CentreOfRect(sample::kRaceSetupOkRect));
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                stage.ClickAt(CentreOfRect(sample::kRaceSetupWindowRects[0]));
            },
            [&] {
                return stage.ColourAt(round_the_window) == PlaceholderColour(RaceSetupScreen::kTrackHighlightNames[0]);
            },
            std::chrono::milliseconds(1000))) {
        return failed("no track chosen");
    }
    // A second click on the window accepts the track; the racers'
    // introduction takes a click, a later one on the thumb starts the race.
    // A click that comes too late after the first only chooses the window
    // again, and the next accepts it.
    if (!ActUntilProbe(kRace, stage, run, [&] {
            stage.ClickAt(CentreOfRect(sample::kRaceSetupWindowRects[0]));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stage.ClickAt(CentreOfRect(sample::kRaceSetupThumbRect));
        })) {
        return failed("no race");
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vardo::test_support
