#include "platform/session_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace vardo::platform {
namespace {

TEST(SessionEndWatchTest, SignalsLeaveOneNoticeWhileWatchedAndTheirOldHandlingAfter) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction saved_term {}, saved_hangup {}, saved_interrupt {};
    sigaction(SIGTERM, &ignore, &saved_term);
    sigaction(SIGHUP, &ignore, &saved_hangup);
    sigaction(SIGINT, &ignore, &saved_interrupt);
    {
        SessionEndWatch watch;
        EXPECT_FALSE(watch.TakeNotice());
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_TRUE(watch.TakeNotice()) << signal;
            EXPECT_FALSE(watch.TakeNotice()) << "taken once";
        }
    }
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << signal;
    }
    sigaction(SIGTERM, &saved_term, nullptr);
    sigaction(SIGHUP, &saved_hangup, nullptr);
    sigaction(SIGINT, &saved_interrupt, nullptr);
}

TEST(SessionEndWatchTest, TheSessionsEndBreaksAnOpenThatWaits) {
    char pattern[] = "/tmp/vardo-session-end-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);

    // The child waits in an open of a FIFO that nobody writes; each of its
    // signals must end that wait. Exit 0: the open failed with EINTR and the
    // notice was left.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);  // a fault makes the child wait: the alarm ends it
        SessionEndWatch watch;
        (void)!write(ready[1], "r", 1);
        const int fd = open(fifo.c_str(), O_RDONLY);
        _exit(fd < 0 && errno == EINTR && watch.TakeNotice() ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // Sent until the child ends: a signal that comes before the open only
    // leaves its notice.
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(ready[0]);
    close(ready[1]);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status)) << "the child's open did not end (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vardo::platform
