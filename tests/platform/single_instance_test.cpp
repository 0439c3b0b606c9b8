#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>

namespace vardo::platform {
namespace {

namespace fs = std::filesystem;
using Outcome = InstanceClaim::Outcome;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Short: the socket's name must fit a local socket address.
        folder_ = fs::temp_directory_path() / ("vardo-one-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(++serial_));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::permissions(folder_, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Answers requests from the "main loop" of the first copy until one
    // raise request came or the time is up.
    static int AnswerUntilRaised(InstanceLock& lock, int timeout_ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        int raised = 0;
        while (raised == 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd waiting{lock.PollDescriptor(), POLLIN, 0};
            ::poll(&waiting, 1, 50);
            raised += lock.TakeRaiseRequests();
        }
        return raised;
    }

    fs::path folder_;
    static inline int serial_ = 0;
};

TEST_F(SingleInstanceTest, SecondCopyAsksTheFirstToRaiseAndIsToldToEnd) {
    InstanceClaim first = ClaimSingleInstance(folder_.string());
    ASSERT_EQ(first.outcome, Outcome::kFirstCopy) << first.why_not;
    ASSERT_NE(first.lock, nullptr);
    ASSERT_GE(first.lock->PollDescriptor(), 0) << first.lock->NotListeningBecause();
    EXPECT_EQ(first.lock->TakeRaiseRequests(), 0) << "nothing asked yet";

    std::future<InstanceClaim> second = std::async(std::launch::async, [this] {
        return ClaimSingleInstance(folder_.string());
    });
    EXPECT_EQ(AnswerUntilRaised(*first.lock), 1);
    const InstanceClaim answer = second.get();
    EXPECT_EQ(answer.outcome, Outcome::kAnotherCopyRuns);
    EXPECT_TRUE(answer.raise_answered);
    EXPECT_EQ(answer.lock, nullptr);

    // Once the first copy ends, the next one to start is the first.
    first.lock.reset();
    InstanceClaim next = ClaimSingleInstance(folder_.string());
    EXPECT_EQ(next.outcome, Outcome::kFirstCopy);
}

TEST_F(SingleInstanceTest, SocketLeftByACopyThatDiedIsReplaced) {
    // A socket file nobody listens on, as a crashed copy leaves it.
    const fs::path stale = folder_ / "player.socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", stale.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    InstanceClaim first = ClaimSingleInstance(folder_.string());
    ASSERT_EQ(first.outcome, Outcome::kFirstCopy);
    ASSERT_GE(first.lock->PollDescriptor(), 0) << first.lock->NotListeningBecause();
    std::future<InstanceClaim> second = std::async(std::launch::async, [this] {
        return ClaimSingleInstance(folder_.string());
    });
    EXPECT_EQ(AnswerUntilRaised(*first.lock), 1);
    EXPECT_TRUE(second.get().raise_answered);
}

TEST_F(SingleInstanceTest, FirstCopyThatNeverAnswersStillEndsTheSecond) {
    // The lock is held, but nobody listens.
    const int lock_fd = ::open((folder_ / "player.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(lock_fd, LOCK_EX), 0);
    const auto started = std::chrono::steady_clock::now();
    const InstanceClaim second = ClaimSingleInstance(folder_.string(), 200);
    EXPECT_EQ(second.outcome, Outcome::kAnotherCopyRuns);
    EXPECT_FALSE(second.raise_answered);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    ::close(lock_fd);
}

TEST_F(SingleInstanceTest, SendersOfAnythingElseAreNotARaise) {
    InstanceClaim first = ClaimSingleInstance(folder_.string());
    ASSERT_GE(first.lock->PollDescriptor(), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (folder_ / "player.socket").c_str());

    // One sends a wrong line, one floods without a line end, one sends nothing and leaves.
    for (const std::string& sent : {std::string("hello\n"), std::string(64, 'x'), std::string()}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (!sent.empty()) {
            ASSERT_EQ(::send(fd, sent.data(), sent.size(), MSG_NOSIGNAL), ssize_t(sent.size()));
        }
        ::shutdown(fd, SHUT_WR);
        int raised = 0;
        for (int i = 0; i < 20; ++i) {
            raised += first.lock->TakeRaiseRequests();
            ::usleep(5000);
        }
        EXPECT_EQ(raised, 0);
        // Closed without an answer (reset when it had not read all that came).
        char answer[8];
        const ssize_t n = ::recv(fd, answer, sizeof answer, MSG_DONTWAIT);
        EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << sent << ": " << n << " " << errno;
        ::close(fd);
    }
    // A real request still gets through afterwards.
    std::future<InstanceClaim> second = std::async(std::launch::async, [this] {
        return ClaimSingleInstance(folder_.string());
    });
    EXPECT_EQ(AnswerUntilRaised(*first.lock), 1);
    EXPECT_TRUE(second.get().raise_answered);
}

TEST_F(SingleInstanceTest, UnusableFolderIsReported) {
    const InstanceClaim claim = ClaimSingleInstance((folder_ / "missing").string());
    EXPECT_EQ(claim.outcome, Outcome::kUnavailable);
    EXPECT_NE(claim.why_not.find("player.lock"), std::string::npos) << claim.why_not;

    // A folder whose socket name is too long still holds the lock.
    fs::path deep = folder_;
    while (deep.string().size() < 120) deep /= "deeper_folder";
    fs::create_directories(deep);
    const InstanceClaim first = ClaimSingleInstance(deep.string());
    EXPECT_EQ(first.outcome, Outcome::kFirstCopy);
    EXPECT_EQ(first.lock->PollDescriptor(), -1);
    EXPECT_FALSE(first.lock->NotListeningBecause().empty());
    EXPECT_EQ(ClaimSingleInstance(deep.string(), 100).outcome, Outcome::kAnotherCopyRuns);
}

// The launcher and the player each keep one copy of their own: the two
// locks never meet.
TEST_F(SingleInstanceTest, EachProgramHasALockOfItsOwn) {
    const InstanceClaim player = ClaimSingleInstance(folder_.string(), kPlayerInstance);
    const InstanceClaim launcher = ClaimSingleInstance(folder_.string(), kLauncherInstance);
    EXPECT_EQ(player.outcome, Outcome::kFirstCopy) << player.why_not;
    EXPECT_EQ(launcher.outcome, Outcome::kFirstCopy) << launcher.why_not;
    for (const char* name : {"player.lock", "player.socket", "setup.lock", "setup.socket"}) {
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;
    }
    EXPECT_EQ(ClaimSingleInstance(folder_.string(), 100).outcome, Outcome::kAnotherCopyRuns)
        << "the player's lock is the one without a name";
}

}  // namespace
}  // namespace vardo::platform
