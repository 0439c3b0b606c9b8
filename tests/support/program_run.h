#pragma once
// The programs run as black boxes: one run of a built program, its standard
// output and error read as it goes, and the private folders a run gets
// (XDG_RUNTIME_DIR, XDG_DATA_HOME, with SDL's dummy drivers), so that runs
// of different tests never meet. Each run ends by itself or is stopped
// after a time limit.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;

namespace vardo::test_support {

inline constexpr std::chrono::seconds kProgramTimeLimit{20};  // generous: sanitizer builds start slowly

class ProgramRun {
public:
    // `user`: the user the run is, when not the test's own (the test must
    // then be root).
    ProgramRun(const char* program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, std::optional<uid_t> user = std::nullopt) {
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
        std::vector<char*> argv{const_cast<char*>(program)};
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
                ::execve(program, argv.data(), envp.data());
                ::_exit(127);
            }
        } else {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
            posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
            if (posix_spawn(&pid_, program, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
            posix_spawn_file_actions_destroy(&actions);
        }
        ::close(pipe_fds[1]);
        output_fd_ = pipe_fds[0];
    }
    ~ProgramRun() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_fd_ >= 0) ::close(output_fd_);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { ::kill(pid_, signal); }

    // Waits for the end, reading the output meanwhile; false when the time
    // limit passed first (the run is then killed).
    bool Wait(std::chrono::steady_clock::duration limit = kProgramTimeLimit) {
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

    // Waits until the output from `from` on holds the text, reading it
    // meanwhile; false when the run ended or the time limit passed first.
    bool WaitForOutput(const std::string& text, size_t from = 0,
                       std::chrono::steady_clock::duration limit = kProgramTimeLimit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (output_.find(text, from) == std::string::npos) {
            if (ended_ || std::chrono::steady_clock::now() > deadline) return false;
            ReadOutput(20);
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                while (ReadOutput(0)) {
                }
            }
        }
        return true;
    }

    // Whether the run has ended, reading what it said meanwhile; never waits.
    bool HasEnded() {
        if (ended_) return true;
        while (ReadOutput(0)) {
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            while (ReadOutput(0)) {
            }
        }
        return ended_;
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

// The private folders of a test's runs, under a short folder of /tmp (so
// the single-instance socket's name fits): run/ is XDG_RUNTIME_DIR, data/
// is XDG_DATA_HOME. Everything goes when the object does.
class ProgramRunFolders {
public:
    ProgramRunFolders() {
        std::string pattern = "/tmp/vbb-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "run");
        std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
    }
    ~ProgramRunFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ProgramRunFolders(const ProgramRunFolders&) = delete;
    ProgramRunFolders& operator=(const ProgramRunFolders&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // The programs' own folder: the player's drive C: and the rest.
    std::filesystem::path UserRoot() const { return root_ / "data" / "vardo-speedline"; }
    // The private runtime folder, where the one-copy locks are.
    std::filesystem::path PrivateFolder() const {
        return root_ / "run" / ("vardo-speedline-" + std::to_string(::geteuid()));
    }

    // The test's environment without its SDL, XDG and display settings,
    // then SDL's dummy drivers, or with a display named (":N") its X11 video
    // on that display, and the private folders. On a display the leak check
    // is off: SDL's X11 video leaves memory of the X and D-Bus libraries to
    // the process's end; the runs on the dummy drivers check ours.
    std::vector<std::string> Environment(const std::string& x_display = {}) const {
        std::vector<std::string> variables;
        std::string sanitizer_options;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view text(*variable);
            if (text.starts_with("SDL_") || text.starts_with("XDG_") || text.starts_with("DISPLAY=") ||
                text.starts_with("WAYLAND_DISPLAY=")) {
                continue;
            }
            if (text.starts_with("ASAN_OPTIONS=")) {
                sanitizer_options = text;
                continue;
            }
            variables.emplace_back(text);
        }
        if (x_display.empty()) {
            variables.push_back("SDL_VIDEODRIVER=dummy");
        } else {
            variables.push_back("SDL_VIDEODRIVER=x11");
            variables.push_back("DISPLAY=" + x_display);
            // The last setting of an option holds.
            sanitizer_options += sanitizer_options.empty() ? "ASAN_OPTIONS=detect_leaks=0" : ":detect_leaks=0";
        }
        if (!sanitizer_options.empty()) variables.push_back(sanitizer_options);
        variables.push_back("SDL_AUDIODRIVER=dummy");
        variables.push_back("XDG_RUNTIME_DIR=" + (root_ / "run").string());
        variables.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
        return variables;
    }

private:
    std::filesystem::path root_;
};

}  // namespace vardo::test_support
