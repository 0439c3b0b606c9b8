// The launcher program run as a black box, with SDL's dummy drivers and the
// private folders of each run, beside the player where a test needs one.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "platform/single_instance.h"
#include "sample/sample_title.h"
#include "tests/support/install_log_builder.h"
#include "tests/support/prebuilt_sample.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ProgramRun;

// Every program a test starts gets the environment of the same folders_, and requests to a running
// instance go through their private folder. That is how a second start finds the first, so a
// program started with another environment would not be met. Tests that need the launcher to end
// by itself go through RunToEnd; those that keep a program running hold their own ProgramRun and
// end it with SIGTERM.
class SetupBlackBoxTest : public ::testing::Test {
protected:
    // The checks are EXPECT because gtest's ASSERT macros can't be used in a function that returns
    // a value. A failed run is therefore recorded and its output still returned, and the caller
    // goes on.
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
        // The whole output is compared, so one extra line or a changed space fails, for either
        // spelling of the switch.
        EXPECT_EQ(RunToEnd({argument}), "Autoplay info:: Volume label:  VARDO_SL\n");
    }
}

TEST_F(SetupBlackBoxTest, StartedWhileThePlayerRunsItBringsThePlayerForwardAndEnds) {
    platform::PathMapper mapper(folders_.UserRoot().string());
    // WriteInstallSetting below is handed only the title's path, not the user root, so the mapping
    // has to be in place before it is called.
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
    // The deadline is looked at only between requests, so a request under way may run past it.
    while (!answers && std::chrono::steady_clock::now() < deadline) {
        answers = platform::AskRunningInstanceToRaise(folders_.PrivateFolder().string(), platform::kPlayerInstance,
                                                      10000);
        if (!answers) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(answers) << "the player did not come up";

    // RunToEnd checks the exit code as well, so a launcher that failed silently would not pass on
    // its empty output.
    EXPECT_EQ(RunToEnd({}), "") << "no machine check, so no box";

    // Exit code 0 after SIGTERM means the player caught the signal and left in order; a process
    // killed by it does not exit normally.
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
    // A launcher that has ended can't answer any more, so HasEnded stops the wait early and the
    // assertion below shows its output.
    while (!answers && !launcher.HasEnded() && std::chrono::steady_clock::now() < deadline) {
        answers = platform::AskRunningInstanceToRaise(folders_.PrivateFolder().string(), platform::kLauncherInstance,
                                                      10000);
        if (!answers) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(answers) << "the launcher's dialog did not come up; it said:\n" << launcher.Output();
    // Leaves time for a launcher that would wrongly end after answering, which a check made at
    // once could miss.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(launcher.HasEnded()) << "the dialog stays open; it said:\n" << launcher.Output();

    // Given the same disc as the first, this process must end while the first goes on, which the
    // next check confirms.
    EXPECT_EQ(RunToEnd({disc.string()}), "") << "a second start raises the first and ends";
    EXPECT_FALSE(launcher.HasEnded());

    launcher.Signal(SIGTERM);
    ASSERT_TRUE(launcher.Wait()) << launcher.Output();
    EXPECT_EQ(launcher.ExitCode(), 0) << launcher.Output();
}

// The uninstaller from a folder of its own: a link of the built program,
// so that it finds itself there.
class UninstallerBlackBoxTest : public SetupBlackBoxTest {
protected:
    // A hard link can't cross file systems, so its error is taken in `error` and a copy is made
    // instead. A failing copy throws and fails the test. Removing either leaves the built program
    // in place.
    fs::path Uninstaller(const fs::path& folder) {
        fs::create_directories(folder);
        const fs::path program = folder / "Uninstall_Vardo_Speedline";
        std::error_code error;
        fs::create_hard_link(VARDO_UNINSTALLER_PATH, program, error);
        if (error) fs::copy_file(VARDO_UNINSTALLER_PATH, program);
        return program;
    }
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete when the next step reads it.
    static void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Run(const fs::path& program) {
        std::vector<std::string> environment = folders_.Environment();
        // Keeps the configuration folder under the test's root, away from that of the user who
        // runs the tests.
        environment.push_back("XDG_CONFIG_HOME=" + (folders_.Root() / "config").string());
        ProgramRun run(program.c_str(), {}, environment);
        EXPECT_TRUE(run.Started());
        EXPECT_TRUE(run.Wait()) << "the uninstaller did not end by itself; it said:\n" << run.Output();
        EXPECT_EQ(run.ExitCode(), 0) << run.Output();
        return run.Output();
    }
};

TEST_F(UninstallerBlackBoxTest, FromACopyOfAnInstallItRemovesItAndFromAFolderWithoutALogNothing) {
    const fs::path drive = folders_.UserRoot() / "drive_c";
    const fs::path folder = drive / "PELLAM/VARDO_SPEEDLINE";
    const fs::path program = Uninstaller(folder);
    Write(folder / "Vardo_Speedline.CXT", "stream");
    Write(folder / "Models/A.DAT", "a");
    Write(drive / "WINDOWS/Vardo_Speedline.INI", "[Vardo Speedline]\r\nInstall=C:\\PELLAM\\VARDO_SPEEDLINE\\Vardo_Speedline.CXT\r\n");
    test_support::InstallLogBuilder log;
    log.Parents(1).Folder(".").Folder("Models");
    // These files, the uninstaller among them, have to be on disk before they are logged. The log
    // is written last and does not list itself.
    for (const char* file : {"Models/A.DAT", "Uninstall_Vardo_Speedline", "Vardo_Speedline.CXT"}) {
        log.FileAsOnDisk(folder / file, file);
    }
    log.WriteTo(folder / "Uninstall_Vardo_Speedline.log");

    const std::string said = Run(program);
    EXPECT_NE(said.find("Vardo Speedline: \"Vardo Speedline\" has been removed.\n"), std::string::npos) << said;
    // Checked one level above the install folder: a run that left the log, the uninstaller or an
    // empty parent behind would fail.
    EXPECT_FALSE(fs::exists(drive / "PELLAM"));
    EXPECT_TRUE(fs::exists(VARDO_UNINSTALLER_PATH)) << "only its own link went";
    // Only the Install line goes; the file and its section header stay.
    EXPECT_EQ(test_support::TempRoot::Read(drive / "WINDOWS/Vardo_Speedline.INI"), "[Vardo Speedline]\r\n");

    const fs::path loose = folders_.Root() / "loose";
    const fs::path other = Uninstaller(loose);
    Write(loose / "Vardo_Speedline.CXT", "stream");
    // The same program with a stream beside it but no log must refuse, still with exit code 0, and
    // leave both files as they were.
    EXPECT_EQ(Run(other), "Vardo Speedline: \"Vardo Speedline\" is not installed in " + loose.string() + ".\n");
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(test_support::TempRoot::Read(loose / "Vardo_Speedline.CXT"), "stream");
}

}  // namespace
}  // namespace vardo
