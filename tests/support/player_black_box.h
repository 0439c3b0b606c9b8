#pragma once
// The black-box harness: the real player program run as a user runs it,
// on SDL's dummy drivers or on an X server of the test's own. Each test
// gets its private folders (program_run.h), the path mapping of the
// player's drive C: under them (so the sample's install setting lands where
// the player looks), and the title folder; a run is a ProgramRun of the
// built player, its output read as it goes, ended by itself or after the
// time limit.
//
// On an X server (XStage): Xvfb on a free display with no window manager
// (xvfb_server.h), input through the server with XTest and the screen's
// pixels read back (x_display_client.h), the player's window found by its
// name and stage points mapped onto the screen, and the probe of the screen
// showing read from its colour (screen_probe.h):
//
//   class MyScreenRunTest : public test_support::PlayerBlackBox {};
//   TEST_F(MyScreenRunTest, ...) {
//       test_support::XvfbServer server(800, 600);
//       if (!server.Started()) GTEST_SKIP() << server.WhyNot();
//       WriteSampleTitle();
//       SetWindowed();
//       PlayerRun run({BootStream()}, Environment(server.DisplayName()));
//       test_support::XStage stage(server.DisplayName());
//       ASSERT_TRUE(stage.WaitForProbe("scr_8xb1", run));
//       stage.ClickAt(Point(320, 240));
//       ...
//   }
//
// The player's own code is untouched: a windowed run is its ordinary
// setting (Windowed=1 in its ylmplay.ini), its input what the X server
// delivers.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/stage_letterbox.h"
#include "sample/sample_title.h"
#include "tests/support/prebuilt_sample.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_probe.h"
#include "tests/support/x_display_client.h"
#include "tests/support/xvfb_server.h"

namespace vardo::test_support {

// The name of the player's window, which the X server shows.
inline constexpr std::string_view kPlayerWindowName = "Vardo Speedline";

// Whether the condition came true before the time limit, asking it again
// every few milliseconds.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::steady_clock::duration limit = kProgramTimeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

#ifdef VARDO_PLAYER_PATH
// One run of the built player.
class PlayerRun : public ProgramRun {
public:
    PlayerRun(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
              std::optional<uid_t> user = std::nullopt)
        : ProgramRun(VARDO_PLAYER_PATH, arguments, environment, user) {}
};
#endif

class PlayerBlackBox : public ::testing::Test {
protected:
    PlayerBlackBox() : mapper_(folders_.UserRoot().string()), paths_(mapper_) {}

    std::filesystem::path TitleFolder() const { return folders_.Root() / "title"; }
    std::string BootStream() const { return (TitleFolder() / sample::kBootFileName).string(); }
    std::filesystem::path PrivateFolder() const { return folders_.PrivateFolder(); }
    // The sample title, installed as the setup launcher would leave it.
    void WriteSampleTitle(const sample::SampleTitleOptions& options = {}, bool installed = true) {
        sample::WriteSampleTitle(TitleFolder(), WithPrebuiltSample(options));
        if (installed) sample::WriteInstallSetting((TitleFolder() / sample::kContextFileName).string());
    }
    // The player's window of the stage's size, in its settings.
    void SetWindowed() const { platform::WriteProfileString("ylmplay.ini", "Zot", "Windowed", "1"); }
    std::vector<std::string> Environment(const std::string& x_display = {}) const {
        return folders_.Environment(x_display);
    }

    ProgramRunFolders folders_;
    platform::PathMapper mapper_;
    platform::ScopedPaths paths_;
};

// The player's stage as an X server shows it.
class XStage {
public:
    explicit XStage(const std::string& display_name) : display_(display_name) {}

    bool IsOpen() const { return display_.IsOpen(); }
    XDisplayClient& Display() { return display_; }

    // The player's window, once it shows; none when it has not by the limit.
    std::optional<XWindowPlace> WaitForWindow(std::chrono::steady_clock::duration limit = kProgramTimeLimit) {
        WaitUntil([&] { return display_.ShownWindow(kPlayerWindowName).has_value(); }, limit);
        return display_.ShownWindow(kPlayerWindowName);
    }
    // Where a stage point shows on the screen, through the window's
    // letterbox; the stage's own place while no window shows.
    Point ScreenPoint(Point stage) const {
        const std::optional<XWindowPlace> window = display_.ShownWindow(kPlayerWindowName);
        if (!window) return stage;
        const platform::StageLetterbox letterbox(window->width, window->height);
        const platform::WindowPoint point = letterbox.StageToWindow({stage.x, stage.y});
        return Point(window->x + point.x, window->y + point.y);
    }
    XColour ColourAt(Point stage) const {
        const Point point = ScreenPoint(stage);
        return display_.PixelAt(point.x, point.y);
    }
    // The screen whose probe shows in its own colour; none otherwise.
    std::optional<std::string_view> ProbedScreen() const {
        const XColour colour = ColourAt(kProbeCentre);
        return ScreenOfProbeColour({colour.red, colour.green, colour.blue});
    }
    // Waits until the screen's probe shows; false when the run ended or
    // the time limit passed first. The screens seen on the way are noted.
    bool WaitForProbe(std::string_view screen, ProgramRun& run,
                      std::chrono::steady_clock::duration limit = kProgramTimeLimit) {
        return WaitUntil(
            [&] {
                const std::optional<std::string_view> shown = ProbedScreen();
                if (shown && (seen_.empty() || seen_.back() != *shown)) seen_.emplace_back(*shown);
                return shown == screen || run.HasEnded();
            },
            limit) &&
               ProbedScreen() == screen;
    }
    // The probes seen so far by WaitForProbe, each once in turn.
    const std::vector<std::string>& ProbesSeen() const { return seen_; }

    void ClickAt(Point stage) {
        const Point point = ScreenPoint(stage);
        display_.ClickAt(point.x, point.y);
    }
    void MovePointerTo(Point stage) {
        const Point point = ScreenPoint(stage);
        display_.MovePointerTo(point.x, point.y);
    }
    void RightClickAt(Point stage) {
        MovePointerTo(stage);
        display_.RightClick();
    }
    // A key as X names its symbol ("space", "Escape", "a").
    void PressKey(const char* key_name) { display_.PressKey(key_name); }
    // Letters and digits, capitals with Shift.
    void Type(std::string_view text) { display_.Type(text); }
    // The player's window asked to close, as a window manager's close
    // button does; false when no window shows.
    bool CloseWindow() { return display_.CloseWindow(kPlayerWindowName); }

private:
    XDisplayClient display_;
    std::vector<std::string> seen_;
};

// Closing the player's window ends the player, with no error.
inline ::testing::AssertionResult ClosingEndsThePlayer(XStage& stage, ProgramRun& run) {
    if (!stage.CloseWindow()) return ::testing::AssertionFailure() << "no window to close";
    if (!run.Wait()) return ::testing::AssertionFailure() << "the player did not end; it said:\n" << run.Output();
    if (run.ExitCode() != 0) {
        return ::testing::AssertionFailure() << "the player ended with " << run.ExitCode() << "; it said:\n"
                                             << run.Output();
    }
    return ::testing::AssertionSuccess();
}

// Does `act`, then again each time `shown` has not come true within
// `patience`: a click may meet a spoken hint, or a movie under the
// screen's cover.
inline bool RepeatUntil(const std::function<void()>& act, const std::function<bool()>& shown,
                        std::chrono::milliseconds patience = std::chrono::milliseconds(600)) {
    return WaitUntil([&] {
        act();
        return WaitUntil(shown, patience);
    });
}

// Does `act`, then again each time the screen's probe has not shown within
// `patience`; true once it shows or the run has ended.
inline bool ActUntilProbe(std::string_view screen, XStage& stage, ProgramRun& run, const std::function<void()>& act,
                          std::chrono::milliseconds patience = std::chrono::milliseconds(1500),
                          std::chrono::steady_clock::duration limit = kProgramTimeLimit) {
    return WaitUntil(
        [&] {
            if (stage.ProbedScreen() == screen || run.HasEnded()) return true;
            act();
            return stage.WaitForProbe(screen, run, patience);
        },
        limit);
}

}  // namespace vardo::test_support
