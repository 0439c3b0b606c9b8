// The launcher run end to end in the test's process, on SDL's dummy
// drivers: LauncherMain on the sample disc, with the scripted user at the
// autorun dialog, and the real player started by Play.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs/modal_dialog.h"
#include "platform/paths.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/single_instance.h"
#include "setup/autorun/autorun_controls.h"
#include "setup/install/custom_install_dialog.h"
#include "setup/install/license_dialog.h"
#include "setup/install/setup_dialog.h"
#include "setup/base/registered_program.h"
#include "setup/launcher_main.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/program_run.h"
#include "tests/support/scripted_user.h"

namespace vardo::setup {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace control = autorun_control;

// Starts programs for real and writes down what it started.
class RecordingSpawner final : public ProgramStarter {
public:
    // One call to Start; pid is empty when the program could not be started.
    struct Launch {
        std::vector<std::string> arguments;
        std::optional<pid_t> pid;
    };
    // Failed starts are recorded too, and the result goes back unchanged, so the launcher acts on
    // what really happened. The tests need the pid to end the player and collect its exit status.
    std::optional<pid_t> Start(const std::vector<std::string>& arguments) override {
        const std::optional<pid_t> pid = StartProgram(arguments);
        started.push_back({arguments, pid});
        return pid;
    }
    std::vector<Launch> started;
};

// The real dialog on SDL's dummy drivers, the machine said to be fit.
class DialogRunHost final : public LauncherHost {
public:
    // Keeps a reference, so the user must outlive the host; the fixture declares user_ before
    // host_ for that.
    explicit DialogRunHost(test_support::ScriptedUser& user) : user_(user) {}

    std::string SystemLanguageCode() override { return "ENU"; }
    ProgramStarter& Starter() override { return starter; }
    std::string OwnProgram() override { return own_program; }
    // Nothing is ever added to this mount table or to the labels. The tests give LauncherMain the
    // disc's folder as its argument instead.
    const platform::MountTable& Mounts() override { return mounts_; }
    const platform::VolumeLabels& Labels() override { return labels_; }
    std::string DeviceFolder() override { return "/nonexistent"; }
    // Says yes without taking any lock, so a launcher running elsewhere cannot stop the test.
    bool ClaimOneCopy() override { return true; }
    // Fixed values keep the result independent of the computer that runs the test. Only the CD-ROM
    // answer comes from the search passed in.
    MachineDescription DescribeMachine(const TitleDiscSearch& discs) override {
        return MachineDescription{true, 1024, 768, 1, 24, {WaveDevice{false, true}}, discs.HasCdRomDrive()};
    }
    // Opens SDL, attaches the scripted user to the dialog's loop and keeps the dialog's result. If
    // SDL does not open, ASSERT_NE leaves only this method, so dialog_code stays empty and the
    // tests that compare it fail as well.
    void RunAutorunDialog(LauncherSession& session) override {
        std::string why_not;
        const std::unique_ptr<platform::SdlDialogSystem> dialogs = platform::SdlDialogSystem::Open(&why_not);
        ASSERT_NE(dialogs, nullptr) << why_not;
        // Notes the folder and installs nothing, so the title still counts as not installed when
        // the dialog goes on. With real_install set, a null run is passed instead, and the
        // system's own is used.
        InstallRun recording = [this](AutorunDialog&, const std::string& folder) { installs.push_back(folder); };
        dialog_code = RunAutorunDialogOn(session, *dialogs, platform::DialogLoopSources{nullptr, &watch_, nullptr},
                                         [this](platform::DialogLoop& loop) { user_.Attach(loop); },
                                         real_install ? nullptr : recording);
    }

    RecordingSpawner starter;
    std::string own_program;
    // Empty until the dialog has returned; the tests see 0 after Exit and 1 after Play.
    std::optional<int> dialog_code;
    // The folders Setup handed to the install run, unless the run is the
    // system's.
    std::vector<std::string> installs;
    // Read when the dialog is opened, so a test sets it before calling LauncherMain.
    bool real_install = false;

private:
    test_support::ScriptedUser& user_;
    FakeMountTable mounts_;
    FakeVolumeLabels labels_;
    FakeMountWatch watch_;
};

// Gives each test its own user folder, environment and sample disc, then lets LauncherMain run in
// the test's process while host_ answers for the system. The player, by contrast, is a real child
// process that finds the same folders through the environment set here.
class AutorunRunTest : public ::testing::Test {
protected:
    AutorunRunTest() : mapper_(folders_.UserRoot().string()), paths_(mapper_) {
        for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(name);
            // Copies the value before setenv can replace it. An unset variable is kept as nullopt,
            // apart from an empty one, so the destructor can unset it again.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_DATA_HOME", (folders_.Root() / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folders_.Root() / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (folders_.Root() / "run").c_str(), 1);
        ::unsetenv(kHandedOverVariable);
        // Install opens the settings file with an ofstream, which creates no folders, so this one
        // has to exist first.
        fs::create_directories(folders_.UserRoot() / "drive_c/WINDOWS");
        fs::permissions(folders_.UserRoot(), fs::perms::owner_all);

        // A separate program writes the disc. The check is an EXPECT because GoogleTest's fatal
        // assertions cannot be used in a constructor; a writer that fails marks the test as
        // failed, but its body still runs.
        test_support::ProgramRun writer(VARDO_WRITE_SAMPLE_TITLE_PATH, {disc_.string(), "--disc"}, folders_.Environment());
        // Writing the whole disc under the sanitizers takes a while on a busy
        // machine; the limit is only there to stop a writer that hangs.
        constexpr auto kWriterTimeLimit = 6 * test_support::kProgramTimeLimit;
        EXPECT_TRUE(writer.Started() && writer.Wait(kWriterTimeLimit) && writer.ExitCode() == 0) << writer.Output();
        fs::create_directories(folders_.Root() / "launcher");
        host_.own_program = (folders_.Root() / "launcher/setup").string();
    }
    ~AutorunRunTest() override {
        // The environment belongs to the whole process, so without this the next test would
        // inherit paths into folders of this one.
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    // The install set a finished setup leaves, made by the test.
    fs::path Install() {
        // Covers each part that the setup state looks for: the stream, the uninstaller, the
        // player, a models file with bytes and the Install value. Without one of them the dialog
        // would not say Ready to Play!
        const fs::path folder = folders_.UserRoot() / "drive_c/PELLAM/VARDO_SPEEDLINE";
        fs::create_directories(folder / "Models");
        std::error_code error;
        // A link avoids copying the whole player. It fails across file systems, for example, and
        // the error_code form reports that without throwing, so the copy can take over.
        fs::create_hard_link(VARDO_PLAYER_PATH, folder / "Vardo_Speedline", error);
        if (error) fs::copy_file(VARDO_PLAYER_PATH, folder / "Vardo_Speedline");
        const fs::path uninstaller = folder / "Uninstall_Vardo_Speedline";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is made executable.
        std::ofstream(uninstaller) << "#!/bin/sh\nexit 0\n";
        fs::permissions(uninstaller, fs::perms::owner_all);
        // The disc calls the stream INSTALL.CXT; the installed copy bears the name that the
        // settings value below refers to.
        fs::copy_file(disc_ / "DATA/INSTALL.CXT", folder / "Vardo_Speedline.CXT");
        fs::copy_file(disc_ / "DATA/MODELS/JUNGLE1.DAT", folder / "Models/jungle1.dat");
        std::ofstream(folders_.UserRoot() / "drive_c/WINDOWS/Vardo_Speedline.INI")
            << "[Vardo Speedline]\r\nInstall=C:\\PELLAM\\VARDO_SPEEDLINE\\Vardo_Speedline.CXT\r\n";
        return folder;
    }

    // The build puts the player and the uninstaller beside the launcher.
    void PutProgramsBesideTheLauncher() {
        // The same folder as in host_.own_program, so a real setup run finds the programs next to
        // the launcher.
        const fs::path launcher = folders_.Root() / "launcher";
        for (const auto& [built, name] : {std::pair{VARDO_PLAYER_PATH, "Vardo_Speedline"},
                                          std::pair{VARDO_UNINSTALLER_PATH, "Uninstall_Vardo_Speedline"}}) {
            std::error_code error;
            fs::create_hard_link(built, launcher / name, error);
            if (error) fs::copy_file(built, launcher / name);
        }
    }

    // The player runs alone: it holds its lock and answers from its main
    // loop; SIGTERM ends it with 0.
    void ExpectPlayerRunsAndEndsOnSigterm(pid_t pid) {
        // The pid must be a child of this process that nobody has waited for yet, or waitpid
        // cannot report its end.
        const auto deadline = std::chrono::steady_clock::now() + test_support::kProgramTimeLimit;
        bool answers = false;
        while (!answers && std::chrono::steady_clock::now() < deadline) {
            // Asked again and again, since the player needs time to start before it can answer.
            answers = platform::AskRunningInstanceToRaise(folders_.PrivateFolder().string(), platform::kPlayerInstance,
                                                          10000);
            if (!answers) std::this_thread::sleep_for(50ms);
        }
        // Not an ASSERT: a player that never answered must still be ended and collected below.
        EXPECT_TRUE(answers) << "the player did not come up";

        ::kill(pid, SIGTERM);
        int status = 0;
        pid_t ended = 0;
        // Both waits count from the same start, so the player has at least one full time limit to
        // end, however long it took to come up. With WNOHANG, waitpid returns 0 while the player
        // runs, and -1 on an error also ends the loop.
        while (std::chrono::steady_clock::now() < deadline + test_support::kProgramTimeLimit &&
               (ended = ::waitpid(pid, &status, WNOHANG)) == 0) {
            std::this_thread::sleep_for(20ms);
        }
        // Kills and collects a player that hangs before failing, so that no process outlives the
        // test.
        if (ended == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "the player did not end on SIGTERM";
        }
        ASSERT_EQ(ended, pid);
        // A player that died of SIGTERM would not count as exited; it has to catch the signal and
        // return 0 by itself.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    // The order of these members matters. mapper_ and disc_ are built from folders_, paths_ from
    // mapper_ and host_ from user_, and destruction runs the other way round.
    test_support::ProgramRunFolders folders_;
    platform::PathMapper mapper_;
    platform::ScopedPaths paths_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    fs::path disc_ = folders_.Root() / "disc";
    test_support::ScriptedUser user_;
    DialogRunHost host_{user_};
};

TEST_F(AutorunRunTest, WithoutAnInstallSetupMustComeFirst) {
    // The steps are queued here and carried out in order once LauncherMain has the dialog open.
    user_.Check(kAutorunDialogId,
                [](platform::ModalDialog& open) {
                    const platform::Dialog& dialog = open.Contents();
                    EXPECT_EQ(dialog.Find(control::kStatus)->Text(), "Setup must be performed before playing.");
                    EXPECT_TRUE(dialog.Find(control::kStatus)->Visible());
                    EXPECT_FALSE(dialog.Find(control::kPlay)->Enabled());
                    EXPECT_EQ(dialog.Focus(), control::kSetup);
                })
        .Press(kAutorunDialogId, control::kExit);
    EXPECT_EQ(LauncherMain({disc_.string()}, host_), 0);
    EXPECT_EQ(host_.dialog_code, 0);
    // Shows that the whole script ran. Without it, a dialog that closed early would skip the
    // checks inside the steps unnoticed.
    EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
    EXPECT_TRUE(host_.starter.started.empty());
}

TEST_F(AutorunRunTest, SetupAsksForTheLicenseAndTheFolderAndHandsTheFolderChosenToTheInstall) {
    // The folder must be on the drive beforehand, since the custom install dialog is to list it as
    // [GAMES].
    fs::create_directories(folders_.UserRoot() / "drive_c/GAMES");
    user_.Press(kAutorunDialogId, control::kSetup)
        .Check(kLicenseDialogId,
               [](platform::ModalDialog& open) {
                   // The first line has 28 characters, and CR and LF make it 30.
                   EXPECT_EQ(open.Contents().Find(license_control::kText)->Text().substr(0, 30),
                             "VARDO SPEEDLINE SAMPLE TITLE\r\n")
                       << "the sample disc's LICENSE.TXT";
               })
        .Press(kLicenseDialogId, license_control::kAgree)
        .Press(kSetupDialogId, setup_control::kBrowse)
        .Choose(kCustomInstallDialogId, custom_install_control::kFolders, "[GAMES]")
        .Press(kCustomInstallDialogId, custom_install_control::kOk)
        .Check(kSetupDialogId,
               [](platform::ModalDialog& open) {
                   // The folder picked in the list comes back as a full path with a closing
                   // backslash, and the install run receives it in just that form.
                   EXPECT_EQ(open.Contents().Find(setup_control::kFolder)->Text(), "C:\\GAMES\\");
               })
        .Press(kSetupDialogId, setup_control::kSetup)
        .WaitUntil("the install run", [this] { return !host_.installs.empty(); })
        .Press(kAutorunDialogId, control::kSetup)
        .Press(kLicenseDialogId, license_control::kDisagree)
        .Press(kAutorunDialogId, control::kExit);
    EXPECT_EQ(LauncherMain({disc_.string()}, host_), 0);
    EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
    // The script presses Setup twice. The first pass reaches the install run; the second ends at
    // Disagree and must add nothing.
    EXPECT_EQ(host_.installs, (std::vector<std::string>{"C:\\GAMES\\"})) << "once, and not after Disagree";
    EXPECT_TRUE(host_.starter.started.empty());
}

TEST_F(AutorunRunTest, PlayStartsTheInstalledPlayerOnTheDiscsBootStream) {
    const fs::path folder = Install();
    user_.Check(kAutorunDialogId,
                [](platform::ModalDialog& open) {
                    EXPECT_EQ(open.Contents().Find(control::kStatus)->Text(), "Ready to Play!");
                })
        .Press(kAutorunDialogId, control::kPlay);
    EXPECT_EQ(LauncherMain({disc_.string()}, host_), 0) << "returned once Play started the player";
    EXPECT_EQ(host_.dialog_code, 1);
    EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
    // An ASSERT, because the next line indexes the first start and would read past an empty
    // vector.
    ASSERT_EQ(host_.starter.started.size(), 1u);
    const auto& started = host_.starter.started[0];
    EXPECT_EQ(started.arguments,
              (std::vector<std::string>{(folder / "Vardo_Speedline").string(), (disc_ / "DATA/BOOT.STM").string()}));
    ASSERT_TRUE(started.pid.has_value());

    ExpectPlayerRunsAndEndsOnSigterm(*started.pid);
}

// The words of a desktop entry's Exec value: blanks between words, double
// quotes round a word with a backslash before ", `, $ and \.
std::vector<std::string> ExecWords(std::string_view exec) {
    // Goes through the text once, with quoted telling whether a blank ends the word. For example,
    // "/a b/x" "" c gives three words: /a b/x, an empty one and c.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    // Set by a quote, so that an empty quoted word is kept while several blanks in a row yield no
    // words.
    bool any = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Takes the character after the backslash as it stands, so an escaped quote does not close
        // the word. Outside quotes a backslash is an ordinary character.
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any || !word.empty()) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    // The last word has no blank after it to push it out.
    if (any || !word.empty()) words.push_back(word);
    return words;
}

TEST_F(AutorunRunTest, SetupInstallsTheTitleAndPlayAndTheMenuStartTheInstalledPlayer) {
    PutProgramsBesideTheLauncher();
    // The disc holds no stream under the name the title loads it by.
    ASSERT_FALSE(fs::exists(disc_ / "DATA/Vardo_Speedline.CXT"));
    // This test needs the files, the settings value and the menu entry that only a real install
    // run leaves behind.
    host_.real_install = true;
    user_.Press(kAutorunDialogId, control::kSetup)
        .Press(kLicenseDialogId, license_control::kAgree)
        .Press(kSetupDialogId, setup_control::kSetup)
        .Check(kAutorunDialogId,
               [](platform::ModalDialog& open) {
                   // The dialog is back after the install and has to show the new state without a
                   // restart: Setup is off, Uninstall is on and the focus has moved to Play.
                   const platform::Dialog& dialog = open.Contents();
                   EXPECT_EQ(dialog.Find(control::kStatus)->Text(), "Ready to Play!");
                   EXPECT_FALSE(dialog.Find(control::kSetup)->Enabled());
                   EXPECT_TRUE(dialog.Find(control::kUninstall)->Enabled());
                   EXPECT_EQ(dialog.Focus(), control::kPlay);
               })
        .Press(kAutorunDialogId, control::kPlay);
    EXPECT_EQ(LauncherMain({disc_.string()}, host_), 0);
    EXPECT_EQ(host_.dialog_code, 1);
    EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
    const fs::path folder = folders_.UserRoot() / "drive_c/PELLAM/VARDO_SPEEDLINE";
    EXPECT_TRUE(fs::exists(folder / "Vardo_Speedline.CXT"));
    ASSERT_EQ(host_.starter.started.size(), 1u);
    const auto& started = host_.starter.started[0];
    EXPECT_EQ(started.arguments,
              (std::vector<std::string>{(folder / "Vardo_Speedline").string(), (disc_ / "DATA/BOOT.STM").string()}));
    ASSERT_TRUE(started.pid.has_value());
    // This player must be gone before the menu's is started. Both use the same private folder, so
    // the first could otherwise answer in place of the second.
    ExpectPlayerRunsAndEndsOnSigterm(*started.pid);

    // The menu's player entry, started without a shell.
    std::ifstream entry(folders_.Root() / "data/applications/pellam-vardo_speedline.desktop");
    std::string line;
    std::vector<std::string> exec;
    while (std::getline(entry, line)) {
        // Drops the five characters of Exec= and splits the rest. If the entry cannot be opened or
        // has no such line, exec stays empty and the comparison below fails.
        if (line.rfind("Exec=", 0) == 0) exec = ExecWords(std::string_view(line).substr(5));
    }
    // The menu has to start exactly what Play started, the disc's boot stream included.
    ASSERT_EQ(exec, started.arguments);
    // Passes the words straight to the program, so a quoting mistake in the entry cannot be hidden
    // by a shell.
    const std::optional<pid_t> from_menu = StartProgram(exec);
    ASSERT_TRUE(from_menu.has_value());
    ExpectPlayerRunsAndEndsOnSigterm(*from_menu);
}


TEST_F(AutorunRunTest, AFailedSetupLeavesThePlayerAskingForTheInstallAndSetupThenRunsAgain) {
    PutProgramsBesideTheLauncher();
    // A folder where the stream goes fails the run at the stream's rename.
    const fs::path folder = folders_.UserRoot() / "drive_c/PELLAM/VARDO_SPEEDLINE";
    fs::create_directories(folder / "Vardo_Speedline.CXT/blocker");
    host_.real_install = true;
    std::string player_output;
    // Stays empty if the player does not start or does not end in time, and the comparison with
    // 255 then fails.
    std::optional<int> player_code;
    user_.Press(kAutorunDialogId, control::kSetup)
        .Press(kLicenseDialogId, license_control::kAgree)
        .Press(kSetupDialogId, setup_control::kSetup)
        .Check(kAutorunDialogId,
               [&](platform::ModalDialog& open) {
                   // A run that broke off must leave the dialog as it was before any install, with
                   // Setup ready to be pressed again.
                   const platform::Dialog& dialog = open.Contents();
                   EXPECT_EQ(dialog.Find(control::kStatus)->Text(), "Setup must be performed before playing.");
                   EXPECT_TRUE(dialog.Find(control::kSetup)->Enabled());
                   EXPECT_FALSE(dialog.Find(control::kPlay)->Enabled());
                   // The player, on the disc, finds no install.
                   test_support::ProgramRun player(VARDO_PLAYER_PATH, {(disc_ / "DATA/BOOT.STM").string()},
                                                   folders_.Environment());
                   // Runs the player to its end while the autorun dialog is still open, before the
                   // second setup can complete the install.
                   if (player.Started() && player.Wait(test_support::kProgramTimeLimit)) {
                       player_code = player.ExitCode();
                       player_output = player.Output();
                   }
                   // Clears the way for the second run. It has to happen in this step, because the
                   // next ones press Setup again.
                   fs::remove_all(folder / "Vardo_Speedline.CXT");
               })
        .Press(kAutorunDialogId, control::kSetup)
        .Press(kLicenseDialogId, license_control::kAgree)
        .Press(kSetupDialogId, setup_control::kSetup)
        .Check(kAutorunDialogId,
               [](platform::ModalDialog& open) {
                   const platform::Dialog& dialog = open.Contents();
                   EXPECT_EQ(dialog.Find(control::kStatus)->Text(), "Ready to Play!");
               })
        .Press(kAutorunDialogId, control::kExit);
    EXPECT_EQ(LauncherMain({disc_.string()}, host_), 0);
    EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
    EXPECT_EQ(player_code, 255);
    EXPECT_NE(player_output.find("Vardo Speedline: Install is required."), std::string::npos) << player_output;
    // Asks for a regular file, since the blocking folder of the same name would satisfy a plain
    // exists().
    EXPECT_TRUE(fs::is_regular_file(folder / "Vardo_Speedline.CXT"));
}

}  // namespace
}  // namespace vardo::setup
