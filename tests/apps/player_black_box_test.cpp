// The player program run as a black box, with SDL's dummy drivers or on an
// X server of the test's own: it is started on a title folder written by the
// sample title's writer, and what it says on standard error, what it shows
// and its exit code are checked. Each run has its own
// private folders (XDG_RUNTIME_DIR, XDG_DATA_HOME), so runs never meet, and
// each ends by itself or is stopped after a time limit.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/player/player_engine_services.h"
#include "platform/paths.h"
#include "platform/single_instance.h"
#include "platform/stage_letterbox.h"
#include "tests/support/fixture_titles/stand_in_title.h"
#include "tests/support/player_black_box.h"
#include "tests/support/program_run.h"
#include "tests/support/unprivileged.h"
#include "tests/support/x_display_client.h"
#include "tests/support/xvfb_server.h"

extern char** environ;

namespace vardo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kTimeLimit = test_support::kProgramTimeLimit;
// The stand-in title's first two screens, as the runs name them.
constexpr const char* kFirstStandIn = "scr_8x12";
constexpr const char* kSecondStandIn = "scr_8x21";
// What the player says as it makes each of them.
const std::string kFirstStandInLine = std::string("screen ") + kFirstStandIn + ": stand-in\n";
const std::string kSecondStandInLine = std::string("screen ") + kSecondStandIn + ": stand-in\n";

constexpr Point Centre(const Rect& rect) { return Point(rect.x + rect.width / 2, rect.y + rect.height / 2); }

using test_support::PlayerRun;

// The player with every screen a stand-in: the title's own screens would
// not show the stand-in title's Go and Back.
class StandInPlayerRun : public test_support::ProgramRun {
public:
    StandInPlayerRun(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
        : ProgramRun(VARDO_STAND_IN_PLAYER_PATH, arguments, environment) {}
};
using test_support::WaitUntil;

// The harness (tests/support/player_black_box.h), over the stand-in
// screens' fixture title.
class PlayerBlackBoxTest : public test_support::PlayerBlackBox {
protected:
    // The stand-in title, installed as the setup launcher would leave it.
    void WriteTitle(const stand_in_title::SampleTitleOptions& options = {}, bool installed = true) {
        stand_in_title::WriteSampleTitle(TitleFolder(), options);
        if (installed) stand_in_title::WriteInstallSetting((TitleFolder() / stand_in_title::kContextFileName).string());
    }
    // The same, its first two screens named after screens whose own code
    // comes last, so the player makes stand-ins of them. (A screen issue
    // that registers one of them moves these runs to another name.)
    void WriteStandInTitle() {
        stand_in_title::SampleTitleOptions options;
        options.first_screen_name = kFirstStandIn;
        options.second_screen_name = kSecondStandIn;
        WriteTitle(options);
    }

    // Runs the player to its end.
    void RunToEnd(const std::vector<std::string>& arguments, int expected_code, const std::string& expected_line) {
        PlayerRun run(arguments, Environment());
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.Wait()) << "the player did not end by itself; it said:\n" << run.Output();
        EXPECT_EQ(run.ExitCode(), expected_code) << run.Output();
        EXPECT_NE(run.Output().find(expected_line + "\n"), std::string::npos) << run.Output();
    }

};

TEST_F(PlayerBlackBoxTest, InfoShowsTheVolumeLabelAndEnds) {
    for (const char* argument : {"/INFO", "/info"}) {
        SCOPED_TRACE(argument);
        RunToEnd({argument}, 0, "Engine Info:: Volume Label:  VARDO_SL");
    }
}

TEST_F(PlayerBlackBoxTest, AStreamFileWithABadHeaderEndsWithItsMessage) {
    stand_in_title::SampleTitleOptions options;
    options.damaged_boot_header = true;
    WriteTitle(options);
    RunToEnd({BootStream()}, 255, "Vardo Speedline: An error occurred interpreting the data read from the CD.");
}

TEST_F(PlayerBlackBoxTest, ABootStreamThatIsNotThereEnds) {
    RunToEnd({BootStream()}, 255, "Vardo_Speedline: the title's boot stream was not found at " + BootStream());
}

// A user whose home folder does not exist, with no HOME: the player's
// files have nowhere of the user's own to go, and never go to a shared folder.
TEST_F(PlayerBlackBoxTest, WithoutAHomeFolderItSaysSoAndStopsTouchingNothingUnderTmp) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the player as a user without a home folder";
    const passwd* user = ::getpwuid(test_support::kUnprivilegedId);
    if (user == nullptr || fs::exists(user->pw_dir)) GTEST_SKIP() << "the unprivileged user has a home folder";
    WriteTitle();
    fs::permissions(folders_.Root(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const bool shared_tree_there = fs::exists("/tmp/.local");
    std::vector<std::string> environment;
    for (const std::string& variable : Environment()) {
        if (!variable.starts_with("HOME=") && !variable.starts_with("XDG_")) environment.push_back(variable);
    }
    PlayerRun run({BootStream()}, environment, test_support::kUnprivilegedId);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Wait()) << "the player did not end by itself; it said:\n" << run.Output();
    EXPECT_EQ(run.ExitCode(), 255) << run.Output();
    EXPECT_NE(run.Output().find("Vardo Speedline: The player cannot start: the folder for the player's files " +
                                std::string(user->pw_dir) + "/.local/share/vardo-speedline: cannot be created"),
              std::string::npos)
        << run.Output();
    if (!shared_tree_there) EXPECT_FALSE(fs::exists("/tmp/.local"));
}

// These endings come from the title dictionary's reading of the title
// header: they wait for it to be bound in the player.
TEST_F(PlayerBlackBoxTest, TheTitleHeadersCheckEndsWithItsMessage) {
    {
        SCOPED_TRACE("version 3.7.1");
        stand_in_title::SampleTitleOptions options;
        options.version.patch = 1;
        WriteTitle(options);
        RunToEnd({BootStream()}, 255, "Vardo Speedline: Data has wrong version and/or name.");
    }
    {
        SCOPED_TRACE("not installed");
        fs::remove_all(folders_.Root() / "data");
        WriteTitle({}, false);
        RunToEnd({BootStream()}, 255, "Vardo Speedline: Install is required.");
    }
}

TEST_F(PlayerBlackBoxTest, TheTitleRunsUntilItIsToldToQuitAndASecondStartRaisesIt) {
    WriteStandInTitle();
    StandInPlayerRun first({BootStream()}, Environment());
    ASSERT_TRUE(first.Started());
    // The socket is there once the first copy holds the lock.
    const fs::path socket = PrivateFolder() / "player.socket";
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (!fs::exists(socket) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fs::exists(socket)) << "the player did not take its lock";

    StandInPlayerRun second({BootStream()}, Environment());
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.Wait()) << second.Output();
    EXPECT_EQ(second.ExitCode(), 0) << second.Output();

    // The first copy answers from its main loop: it is running the title.
    const platform::InstanceClaim probe = platform::ClaimSingleInstance(PrivateFolder().string(), 10000);
    EXPECT_EQ(probe.outcome, platform::InstanceClaim::Outcome::kAnotherCopyRuns);
    EXPECT_TRUE(probe.raise_answered);

    // Told to quit (as closing the window does): a normal end.
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.Wait()) << first.Output();
    EXPECT_EQ(first.ExitCode(), 0) << first.Output();
    // Its display came up on the dummy video driver and presented its
    // frames without a complaint; its one line says what became of the
    // first screen.
    EXPECT_EQ(first.Output(), kFirstStandInLine);
}

// The sample played for a few seconds on the dummy drivers: its screen
// wipes in, its sounds play into the dummy audio device, and a quit request
// (as closing the window makes) ends it cleanly.
TEST_F(PlayerBlackBoxTest, TheSamplePlaysForAFewSecondsAndEndsOnAQuitRequest) {
    WriteStandInTitle();
    StandInPlayerRun run({BootStream()}, Environment());
    ASSERT_TRUE(run.Started());
    EXPECT_FALSE(run.Wait(3s)) << "the player ended by itself; it said:\n" << run.Output();
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.Wait()) << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
    // The first screen's own code is still to come: it stands in.
    EXPECT_EQ(run.Output(), kFirstStandInLine);
}

// Full screen on an X server with no window manager (Xvfb alone), played as
// a user would: the window covers the screen with the stage letterboxed in
// it, Go brings in the second screen, Back the first again, Escape ends.
TEST_F(PlayerBlackBoxTest, FullScreenOnAnXServerWithoutAWindowManagerPlaysTheSampleThrough) {
    test_support::XvfbServer server(1024, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    test_support::XDisplayClient display(server.DisplayName());
    ASSERT_TRUE(display.IsOpen()) << "no connection to " << server.DisplayName();
    WriteStandInTitle();
    StandInPlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForOutput(kFirstStandInLine)) << run.Output();

    const std::optional<test_support::XWindowPlace> window = display.ShownWindow("Vardo Speedline");
    ASSERT_TRUE(window.has_value()) << "no window shown";
    ASSERT_EQ(*window, (test_support::XWindowPlace{0, 0, server.Width(), server.Height()}))
        << "the window covers the screen; it is " << window->width << "x" << window->height << " at " << window->x
        << "," << window->y;
    const platform::StageLetterbox letterbox(window->width, window->height);
    const auto screen_point = [&](Point stage) {
        const platform::WindowPoint point = letterbox.StageToWindow({stage.x, stage.y});
        return Point(window->x + point.x, window->y + point.y);
    };
    const auto colour_at = [&](Point stage) {
        const Point point = screen_point(stage);
        return display.PixelAt(point.x, point.y);
    };
    // Clicked again until the player says it was taken.
    const auto click_until = [&](Point stage, const std::string& said) {
        const size_t from = run.Output().size();
        const Point point = screen_point(stage);
        return WaitUntil([&] {
            display.ClickAt(point.x, point.y);
            return run.WaitForOutput(said, from, 2s);
        });
    };

    // The first screen's top band in the stage, black in the bar beside it.
    const test_support::XColour band{21, 31, 159};
    const test_support::XColour black{};
    EXPECT_TRUE(WaitUntil([&] { return colour_at(Point(5, 5)) == band; })) << "the first screen is shown";
    EXPECT_EQ(display.PixelAt(letterbox.StageInWindow().x / 2, window->height / 2), black) << "the bar";

    ASSERT_TRUE(click_until(Centre(stand_in_title::kGoRect), kSecondStandInLine)) << run.Output();
    EXPECT_TRUE(WaitUntil([&] {
        const test_support::XColour corner = colour_at(Point(5, 5));
        return corner != band && corner != black;
    })) << "the second screen is shown";

    ASSERT_TRUE(click_until(Centre(stand_in_title::kBackRect), kFirstStandInLine)) << run.Output();
    EXPECT_TRUE(WaitUntil([&] { return colour_at(Point(5, 5)) == band; })) << "the first screen is shown again";

    display.PressKey("Escape");
    ASSERT_TRUE(run.Wait()) << "Escape did not end the player; it said:\n" << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
}

}  // namespace
}  // namespace vardo
