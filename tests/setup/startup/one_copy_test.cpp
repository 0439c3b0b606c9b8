/*
 * Checks the claim that keeps a second launcher from running, against a real second process. A
 * forked child takes the launcher's or the player's lock in a private folder, reports over a pipe,
 * and then answers raise requests or ignores them. The test then claims in the same folder and
 * checks the outcome and whether it was left holding a lock. The child's exit code carries the
 * number of raise requests back.
 */
#include "setup/startup/one_copy.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vardo::setup {
namespace {

namespace fs = std::filesystem;
using Outcome = OneCopy::Outcome;

// How the other copy, in a forked child, behaves once it holds its lock.
enum class Copy {
    kAnswers,       // answers requests until one raise request came, then ends with their count
    kNeverAnswers,  // holds the lock and the socket but never looks at them
};

class OneCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Short: the socket's name must fit a local socket address.
        folder_ = fs::path("/tmp") / ("vardo-oc-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_));
        // A folder left by an earlier process with the same id could hold an old lock or socket.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::permissions(folder_, fs::perms::owner_all);
    }
    void TearDown() override {
        // Positive only while a child is still to be reaped; OtherCopyEnds resets it, since the id
        // may then pass to an unrelated process.
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        fs::remove_all(folder_);
    }

    // Starts the other copy, holding the lock of that name, and waits until
    // it holds it.
    void StartOtherCopy(std::string_view name, Copy behaviour) {
        // The child writes one byte here once it holds its lock, so the caller cannot claim too
        // early.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        child_ = ::fork();
        ASSERT_GE(child_, 0);
        // The child leaves only through _exit or a signal, so it never returns into the test
        // framework and runs none of the parent's teardown.
        if (child_ == 0) {
            ::close(ready[0]);
            ::alarm(20);  // a test that went wrong ends here too
            platform::InstanceClaim claim = platform::ClaimSingleInstance(folder_.string(), name);
            if (claim.outcome != platform::InstanceClaim::Outcome::kFirstCopy || claim.lock->PollDescriptor() < 0) {
                ::_exit(100);
            }
            if (::write(ready[1], "r", 1) != 1) ::_exit(101);
            if (behaviour == Copy::kNeverAnswers) {
                for (;;) ::pause();
            }
            int raised = 0;
            while (raised == 0) {
                pollfd waiting{claim.lock->PollDescriptor(), POLLIN, 0};
                ::poll(&waiting, 1, 50);
                // Requests taken together are added up, so two would give exit code 2 and fail a
                // test that expects 1.
                raised += claim.lock->TakeRaiseRequests();
            }
            ::_exit(raised);
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent's own write end is closed by now, so a child that exits early makes this read
        // return 0 rather than block.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other copy did not take its lock";
        ::close(ready[0]);
    }

    // The other copy's exit code.
    int OtherCopyEnds() {
        int status = 0;
        if (::waitpid(child_, &status, 0) != child_) return -1;
        child_ = -1;
        // A death by signal is told apart by adding 128, so SIGKILL, signal 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path folder_;
    pid_t child_ = -1;
    // Counted up in SetUp, so tests in one process get folders of their own.
    static inline int serial_ = 0;
};

TEST_F(OneCopyTest, TheFirstLauncherRunsHoldingItsLock) {
    const OneCopy one = ClaimOneCopy(folder_.string());
    EXPECT_EQ(one.outcome, Outcome::kThisCopyRuns);
    ASSERT_NE(one.lock, nullptr) << one.why_no_lock;
    EXPECT_GE(one.lock->PollDescriptor(), 0);
    EXPECT_TRUE(fs::exists(folder_ / "setup.socket"));
    EXPECT_FALSE(fs::exists(folder_ / "player.lock")) << "the player's lock is never tested";
}

TEST_F(OneCopyTest, ASecondLauncherRaisesTheFirstOnce) {
    StartOtherCopy(platform::kLauncherInstance, Copy::kAnswers);
    const OneCopy one = ClaimOneCopy(folder_.string());
    EXPECT_EQ(one.outcome, Outcome::kLauncherBroughtForward);
    EXPECT_EQ(one.lock, nullptr);
    EXPECT_EQ(OtherCopyEnds(), 1) << "the first launcher counted one raise request";
}

TEST_F(OneCopyTest, ARunningPlayerThatAnswersIsBroughtForward) {
    StartOtherCopy(platform::kPlayerInstance, Copy::kAnswers);
    const OneCopy one = ClaimOneCopy(folder_.string());
    EXPECT_EQ(one.outcome, Outcome::kPlayerBroughtForward);
    EXPECT_EQ(one.lock, nullptr) << "this start ends, and lets its lock go";
    EXPECT_EQ(OtherCopyEnds(), 1);
}

TEST_F(OneCopyTest, APlayerThatDoesNotAnswerIsNone) {
    StartOtherCopy(platform::kPlayerInstance, Copy::kNeverAnswers);
    const OneCopy one = ClaimOneCopy(folder_.string(), 200);
    EXPECT_EQ(one.outcome, Outcome::kThisCopyRuns);
    EXPECT_NE(one.lock, nullptr);
}

TEST_F(OneCopyTest, TheSocketOfAPlayerThatDiedIsNone) {
    StartOtherCopy(platform::kPlayerInstance, Copy::kNeverAnswers);
    ::kill(child_, SIGKILL);
    // Waiting for the child also makes sure that the process is gone, and its lock with it, before
    // the claim below.
    EXPECT_EQ(OtherCopyEnds(), 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(folder_ / "player.socket")) << "a copy that died leaves its socket";
    const OneCopy one = ClaimOneCopy(folder_.string());
    EXPECT_EQ(one.outcome, Outcome::kThisCopyRuns);
    EXPECT_NE(one.lock, nullptr);
}

}  // namespace
}  // namespace vardo::setup
