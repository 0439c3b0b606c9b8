// The launcher program run as a black box, with SDL's dummy drivers and the
// private folders of each run, beside the player where a test needs one.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "platform/single_instance.h"
#include "sample/sample_title.h"
#include "tests/support/prebuilt_sample.h"
#include "tests/support/program_run.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ProgramRun;

class SetupBlackBoxTest : public ::testing::Test {
protected:
    std::string RunToEnd(const std::vector<std::string>& arguments) {
        ProgramRun run(VARDO_SETUP_PATH, arguments, folders_.Environment());
        EXPECT_TRUE(run.Started());
        EXPECT_TRUE(run.Wait()) << "the launcher did not end by itself; it said:\n" << run.Output();
        EXPECT_EQ(run.ExitCode(), 0) << run.Output();
        return run.Output();
    }

    test_support::ProgramRunFolders folders_;
};

TEST_F(SetupBlackBoxTest, InfoShowsTheVolumeLabelAndEnds) {
    for (const char* argument : {"/INFO", "/info"}) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(RunToEnd({argument}), "Autoplay info:: Volume label:  VARDO_SL\n");
    }
}

TEST_F(SetupBlackBoxTest, StartedWhileThePlayerRunsItBringsThePlayerForwardAndEnds) {
    platform::PathMapper mapper(folders_.UserRoot().string());
    platform::ScopedPaths paths(mapper);
    const fs::path title = folders_.Root() / "title";
    sample::WriteSampleTitle(title, test_support::WithPrebuiltSample());
    sample::WriteInstallSetting((title / sample::kContextFileName).string());

    ProgramRun player(VARDO_PLAYER_PATH, {(title / sample::kBootFileName).string()}, folders_.Environment());
    ASSERT_TRUE(player.Started());
    // Once the player answers from its main loop, the launcher's one
    // request will be answered too.
    const auto deadline = std::chrono::steady_clock::now() + test_support::kProgramTimeLimit;
    bool answers = false;
    while (!answers && std::chrono::steady_clock::now() < deadline) {
        answers = platform::AskRunningInstanceToRaise(folders_.PrivateFolder().string(), platform::kPlayerInstance,
                                                      10000);
        if (!answers) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(answers) << "the player did not come up";

    EXPECT_EQ(RunToEnd({}), "") << "no machine check, so no box";

    player.Signal(SIGTERM);
    ASSERT_TRUE(player.Wait()) << player.Output();
    EXPECT_EQ(player.ExitCode(), 0) << player.Output();
}

TEST_F(SetupBlackBoxTest, OnTheDiscItStaysOpenASecondStartRaisesItAndSigtermEndsIt) {
    const fs::path disc = folders_.Root() / "disc";
    sample::WriteSampleDisc(disc, test_support::WithPrebuiltSample());
    ProgramRun launcher(VARDO_SETUP_PATH, {disc.string()}, folders_.Environment());
    ASSERT_TRUE(launcher.Started());
    // Up once it answers a second start's request from its dialog's loop.
    const auto deadline = std::chrono::steady_clock::now() + test_support::kProgramTimeLimit;
    bool answers = false;
    while (!answers && !launcher.HasEnded() && std::chrono::steady_clock::now() < deadline) {
        answers = platform::AskRunningInstanceToRaise(folders_.PrivateFolder().string(), platform::kLauncherInstance,
                                                      10000);
        if (!answers) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(answers) << "the launcher's dialog did not come up; it said:\n" << launcher.Output();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(launcher.HasEnded()) << "the dialog stays open; it said:\n" << launcher.Output();

    EXPECT_EQ(RunToEnd({disc.string()}), "") << "a second start raises the first and ends";
    EXPECT_FALSE(launcher.HasEnded());

    launcher.Signal(SIGTERM);
    ASSERT_TRUE(launcher.Wait()) << launcher.Output();
    EXPECT_EQ(launcher.ExitCode(), 0) << launcher.Output();
}

}  // namespace
}  // namespace vardo
