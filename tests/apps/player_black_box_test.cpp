// The player program run as a black box, with SDL's dummy drivers: it is
// started on a title folder written by the sample title's writer, and what it
// says on standard error and its exit code are checked. Each run has its own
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
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/player/player_engine_services.h"
#include "platform/paths.h"
#include "platform/single_instance.h"
#include "tests/support/fixture_titles/stand_in_title.h"
#include "tests/support/unprivileged.h"

extern char** environ;

namespace vardo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kTimeLimit = 20s;  // generous: sanitizer builds start slowly

// One run of the player, its standard output and error read as it goes.
class PlayerRun {
public:
    // `user`: the user the run is, when not the test's own (the test must
    // then be root).
    PlayerRun(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
              std::optional<uid_t> user = std::nullopt) {
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
        std::vector<char*> argv{const_cast<char*>(VARDO_PLAYER_PATH)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        if (user) {
            pid_ = ::fork();
            if (pid_ == 0) {
                if (::dup2(pipe_fds[1], 1) < 0 || ::dup2(pipe_fds[1], 2) < 0 || ::setgroups(0, nullptr) != 0 ||
                    ::setgid(*user) != 0 || ::setuid(*user) != 0) {
                    ::_exit(126);
                }
                ::execve(VARDO_PLAYER_PATH, argv.data(), envp.data());
                ::_exit(127);
            }
        } else {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
            posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
            if (posix_spawn(&pid_, VARDO_PLAYER_PATH, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
            posix_spawn_file_actions_destroy(&actions);
        }
        ::close(pipe_fds[1]);
        output_fd_ = pipe_fds[0];
    }
    ~PlayerRun() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_fd_ >= 0) ::close(output_fd_);
    }
    PlayerRun(const PlayerRun&) = delete;
    PlayerRun& operator=(const PlayerRun&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { ::kill(pid_, signal); }

    // Waits for the end, reading the output meanwhile; false when the time
    // limit passed first (the run is then killed).
    bool Wait(std::chrono::steady_clock::duration limit = kTimeLimit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!ended_) {
            ReadOutput(20);
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
        }
        while (ReadOutput(0)) {
        }
        return true;
    }

    int ExitCode() const { return exit_code_; }
    const std::string& Output() const { return output_; }

private:
    // Reads what is there; false when nothing was.
    bool ReadOutput(int wait_ms) {
        pollfd ready{output_fd_, POLLIN, 0};
        if (::poll(&ready, 1, wait_ms) <= 0) return false;
        char buffer[4096];
        const ssize_t count = ::read(output_fd_, buffer, sizeof buffer);
        if (count <= 0) return false;
        output_.append(buffer, static_cast<size_t>(count));
        return true;
    }

    pid_t pid_ = -1;
    int output_fd_ = -1;
    bool ended_ = false;
    int exit_code_ = -1;
    std::string output_;
};

class PlayerBlackBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Short, so the single-instance socket's name fits.
        std::string pattern = "/tmp/vbb-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "run");
        fs::permissions(root_ / "run", fs::perms::owner_all);
        // The player's drive C: is under XDG_DATA_HOME; the writer of the
        // install setting must see the same one.
        mapper_ = std::make_unique<platform::PathMapper>((root_ / "data" / "vardo-speedline").string());
        platform::InstallPaths(mapper_.get());
    }
    void TearDown() override {
        platform::InstallPaths(nullptr);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path TitleFolder() const { return root_ / "title"; }
    std::string BootStream() const { return (TitleFolder() / stand_in_title::kBootFileName).string(); }
    fs::path PrivateFolder() const { return root_ / "run" / ("vardo-speedline-" + std::to_string(::geteuid())); }

    // The sample title, installed as the setup launcher would leave it.
    void WriteTitle(const stand_in_title::SampleTitleOptions& options = {}, bool installed = true) {
        stand_in_title::WriteSampleTitle(TitleFolder(), options);
        if (installed) stand_in_title::WriteInstallSetting((TitleFolder() / stand_in_title::kContextFileName).string());
    }
    // The same, its first screen named as the sign-in, whose own screen is
    // still to come: the player makes a stand-in of it.
    void WriteStandInTitle() {
        stand_in_title::SampleTitleOptions options;
        options.first_screen_name = "scr_8xp1";
        WriteTitle(options);
    }

    std::vector<std::string> Environment() const {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view text(*variable);
            if (text.starts_with("SDL_") || text.starts_with("XDG_")) continue;
            variables.emplace_back(text);
        }
        variables.push_back("SDL_VIDEODRIVER=dummy");
        variables.push_back("SDL_AUDIODRIVER=dummy");
        variables.push_back("XDG_RUNTIME_DIR=" + (root_ / "run").string());
        variables.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
        return variables;
    }

    // Runs the player to its end.
    void RunToEnd(const std::vector<std::string>& arguments, int expected_code, const std::string& expected_line) {
        PlayerRun run(arguments, Environment());
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.Wait()) << "the player did not end by itself; it said:\n" << run.Output();
        EXPECT_EQ(run.ExitCode(), expected_code) << run.Output();
        EXPECT_NE(run.Output().find(expected_line + "\n"), std::string::npos) << run.Output();
    }

    fs::path root_;
    std::unique_ptr<platform::PathMapper> mapper_;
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
    fs::permissions(root_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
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
        fs::remove_all(root_ / "data");
        WriteTitle({}, false);
        RunToEnd({BootStream()}, 255, "Vardo Speedline: Install is required.");
    }
}

TEST_F(PlayerBlackBoxTest, TheTitleRunsUntilItIsToldToQuitAndASecondStartRaisesIt) {
    WriteStandInTitle();
    PlayerRun first({BootStream()}, Environment());
    ASSERT_TRUE(first.Started());
    // The socket is there once the first copy holds the lock.
    const fs::path socket = PrivateFolder() / "player.socket";
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (!fs::exists(socket) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fs::exists(socket)) << "the player did not take its lock";

    PlayerRun second({BootStream()}, Environment());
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
    EXPECT_EQ(first.Output(), "screen scr_8xp1: stand-in\n");
}

// The sample played for a few seconds on the dummy drivers: its screen
// wipes in, its sounds play into the dummy audio device, and a quit request
// (as closing the window makes) ends it cleanly.
TEST_F(PlayerBlackBoxTest, TheSamplePlaysForAFewSecondsAndEndsOnAQuitRequest) {
    WriteStandInTitle();
    PlayerRun run({BootStream()}, Environment());
    ASSERT_TRUE(run.Started());
    EXPECT_FALSE(run.Wait(3s)) << "the player ended by itself; it said:\n" << run.Output();
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.Wait()) << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
    // The sign-in's own screen is still to come: it stands in.
    EXPECT_EQ(run.Output(), "screen scr_8xp1: stand-in\n");
}

}  // namespace
}  // namespace vardo
