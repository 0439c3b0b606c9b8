#pragma once
// The steps a player takes through the sample's first screens, for the
// black-box runs of the real player: past the opening's first bumper, the
// sign-in with a name typed, and a hub button into one of its screens.
// Each step fails with what the player said.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "tests/support/placeholder_screen.h"
#include "tests/support/player_black_box.h"

namespace vardo::test_support {

inline constexpr const char* kBumperScreen = "scr_8xb1";
inline constexpr const char* kSignInScreen = "scr_8xp1";
inline constexpr const char* kHubScreen = "scr_8xn1";

constexpr Point CentreOfRect(const Rect& rect) { return Point(rect.x + rect.width / 2, rect.y + rect.height / 2); }
// A point inside a placeholder's frame, clear of its lettering.
constexpr Point InsideRect(const Rect& rect) { return Point(rect.x + 8, rect.y + 8); }

// The colour a placeholder picture shows in, in the palette's colours.
inline XColour PlaceholderColourIn(const std::vector<uint8_t>& colours, std::string_view picture) {
    const size_t entry = PlaceholderColourEntry(picture);
    return XColour{colours[3 * entry], colours[3 * entry + 1], colours[3 * entry + 2]};
}
inline XColour PlaceholderColour(std::string_view picture) {
    static const std::vector<uint8_t> colours = PlaceholderColours();
    return PlaceholderColourIn(colours, picture);
}

inline ::testing::AssertionResult RouteFailed(ProgramRun& run, std::string_view where) {
    return ::testing::AssertionFailure() << where << "; the player said:\n" << run.Output();
}

// Space on the first bumper leads straight to the sign-in.
inline ::testing::AssertionResult PassTheOpening(XStage& stage, ProgramRun& run) {
    if (!stage.WaitForProbe(kBumperScreen, run)) return RouteFailed(run, "no bumper");
    stage.PressKey("space");
    return ::testing::AssertionSuccess();
}

// A new player signs in as "Ana" and reaches the hub.
inline ::testing::AssertionResult SignInToTheHub(XStage& stage, ProgramRun& run) {
    if (!stage.WaitForProbe(kSignInScreen, run)) return RouteFailed(run, "no sign-in");
    // Keys wait for the screen's first frame.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stage.Type("Ana");
    if (!ActUntilProbe(kHubScreen, stage, run, [&] { stage.PressKey("Return"); }, std::chrono::milliseconds(500))) {
        return RouteFailed(run, "no hub");
    }
    return ::testing::AssertionSuccess();
}

// Clicks the hub's button until the screen it leads to shows; the first
// click may only cut the hub's greeting short.
inline ::testing::AssertionResult EnterFromTheHub(XStage& stage, ProgramRun& run, std::string_view screen,
                                                  const Rect& button,
                                                  std::chrono::milliseconds patience = std::chrono::milliseconds(1500)) {
    if (!ActUntilProbe(screen, stage, run, [&] { stage.ClickAt(CentreOfRect(button)); }, patience)) {
        return RouteFailed(run, std::string("no ") + std::string(screen));
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vardo::test_support
