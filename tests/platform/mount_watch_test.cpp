#include "platform/mount_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vardo::platform {
namespace {

// What the child below answers, bit by bit: a mount was seen as a change by
// the wait and by TakeChange, once each, and so was the unmount.
enum : int {
    kQuietAtFirst = 1,
    kWaitSawTheMount = 2,
    kMountTakenOnce = 4,
    kUnmountTaken = 8,
    kNoNamespace = 64,
};

int WatchOwnMounts(const std::string& folder) {
    // A mount namespace of the child's own, so the machine's table is untouched.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return kNoNamespace;
    }
    SystemMountWatch watch;
    int seen = 0;
    if (watch.PollDescriptor() >= 0 && !watch.TakeChange()) seen |= kQuietAtFirst;
    if (::mount("none", folder.c_str(), "tmpfs", 0, "size=16k") != 0) return seen;
    pollfd ready{watch.PollDescriptor(), POLLPRI, 0};
    if (::poll(&ready, 1, 1000) == 1) {
        seen |= kWaitSawTheMount;
        watch.NoteReady(ready.revents);
    }
    if (watch.TakeChange() && !watch.TakeChange()) seen |= kMountTakenOnce;
    ::umount(folder.c_str());
    if (watch.TakeChange()) seen |= kUnmountTaken;
    return seen;
}

TEST(SystemMountWatchTest, AMountAndAnUnmountAreEachOneChange) {
    char pattern[] = "/tmp/vardo-mounts-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(WatchOwnMounts(folder));
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no mount namespace of our own here (not root)";
    EXPECT_EQ(WEXITSTATUS(status), kQuietAtFirst | kWaitSawTheMount | kMountTakenOnce | kUnmountTaken);
}

TEST(SystemMountWatchTest, ATableThatCannotBeOpenedNeverChanges) {
    SystemMountWatch watch("/nonexistent/mountinfo");
    EXPECT_EQ(watch.PollDescriptor(), -1);
    EXPECT_FALSE(watch.TakeChange());
}

}  // namespace
}  // namespace vardo::platform
