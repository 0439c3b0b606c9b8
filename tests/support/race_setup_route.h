#pragma once
// The way a player goes from the sign-in into a race, for the black-box
// runs of the real player over the sample (booted at the sign-in): a name
// typed and Enter, the hub's race button, time trial and OK in the race
// setup, the first stock track chosen by a double click and the thumb. It
// ends when the race's probe shows.

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include "sample/screen_assets.h"
#include "tests/support/placeholder_screen.h"
#include "tests/support/player_black_box.h"
#include "title/tracks/race_setup_screen.h"

namespace vardo::test_support {

inline Point CentreOfRect(const Rect& rect) { return Point(rect.x + rect.width / 2, rect.y + rect.height / 2); }
// A point inside a placeholder's frame, clear of its lettering.
inline Point InsideRect(const Rect& rect) { return Point(rect.x + 8, rect.y + 8); }

// The colour a placeholder picture shows in, in the palette's colours.
inline XColour PlaceholderColourIn(const std::vector<uint8_t>& colours, std::string_view picture) {
    const size_t entry = PlaceholderColourEntry(picture);
    return XColour{colours[3 * entry], colours[3 * entry + 1], colours[3 * entry + 2]};
}
inline XColour PlaceholderColour(std::string_view picture) {
    static const std::vector<uint8_t> colours = PlaceholderColours();
    return PlaceholderColourIn(colours, picture);
}

inline ::testing::AssertionResult GoIntoTimeTrial(XStage& stage, PlayerRun& run) {
    constexpr const char* kSignIn = "scr_8xp1";
    constexpr const char* kHub = "scr_8xn1";
    constexpr const char* kRaceSetup = RaceSetupScreen::kScreenName;
    constexpr const char* kRace = RaceSetupScreen::kRaceScreenName;
    const auto failed = [&run](const char* where) {
        return ::testing::AssertionFailure() << where << "; the player said:\n" << run.Output();
    };
    if (!stage.WaitForProbe(kSignIn, run)) return failed("no sign-in");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stage.Type("Ana");
    if (!ActUntilProbe(kHub, stage, run, [&] { stage.PressKey("Return"); }, std::chrono::milliseconds(500))) {
        return failed("no hub");
    }
    // The first click cuts the hub's greeting short, a later one presses
    // the race button.
    if (!ActUntilProbe(kRaceSetup, stage, run, [&] { stage.ClickAt(CentreOfRect(sample::kHubRaceRect)); },
                       std::chrono::milliseconds(600))) {
        return failed("no race setup");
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
