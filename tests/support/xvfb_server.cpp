/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * spawns it with the pipe's write end as descriptor 3, then reads the other end until a whole line
 * has come or time runs out. A failed start leaves display_ empty and puts the reason in why_not_.
 * Stop() ends and reaps the child, both from the destructor and after a start that gave no number.
 */
#include "tests/support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

extern char** environ;

namespace vardo::test_support {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a loaded machine; Xvfb is up in a fraction of a second.
constexpr auto kStartLimit = std::chrono::seconds(15);
constexpr auto kStopLimit = std::chrono::seconds(5);
// The descriptor Xvfb writes its display number to once it takes clients.
constexpr int kDisplayFd = 3;

}  // namespace

XvfbServer::XvfbServer(int width, int height) : width_(width), height_(height) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why_not_ = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy at descriptor 3 loses the close-on-exec flag, so the child keeps it while the
    // pipe's other descriptors close.
    posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(kDisplayFd);
    std::vector<const char*> argv{"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                                  "-nolisten", "tcp", "-noreset", nullptr};
    const int spawned =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        // The pid is unspecified after a failed spawn; -1 makes Stop() do nothing.
        pid_ = -1;
        ::close(fds[0]);
        why_not_ = spawned == ENOENT ? "Xvfb is not installed" : std::string("Xvfb: ") + std::strerror(spawned);
        return;
    }

    // The number comes as a line; the pipe closes early when Xvfb gives up.
    std::string number;
    const auto deadline = Clock::now() + kStartLimit;
    while (number.find('\n') == std::string::npos) {
        // One limit covers the whole loop, since the line may arrive in several reads.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{fds[0], POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) break;
        char buffer[16];
        const ssize_t count = ::read(fds[0], buffer, sizeof buffer);
        // Zero is end of file, which can be seen here because the parent has closed its own write
        // end.
        if (count <= 0) break;
        number.append(buffer, static_cast<size_t>(count));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos || number.size() < 2) {
        why_not_ = "Xvfb did not come up";
        Stop();
        return;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
}

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + kStopLimit;
    // Zero means still running; a reaped child or an error ends the loop.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            break;
        }
        ::usleep(10000);
    }
    // A reaped pid can be given to another process, so a second Stop() must not signal it.
    pid_ = -1;
    display_.clear();
}

}  // namespace vardo::test_support
