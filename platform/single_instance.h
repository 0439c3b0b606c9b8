#pragma once
// One player per user at a time, and one launcher. The first copy holds an exclusive lock on a
// file of the user's private runtime folder and listens on a local socket
// beside it; a second copy finds the lock taken, connects, asks the first to
// raise its window ("raise") and is told to end ("end"). The folder admits
// only its user, and the first copy also checks that a request comes from a
// process of that user.
//
// The first copy answers requests from its main loop, never blocking: the
// lock object is polled on every pass, or waited for through its descriptor.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::platform {

struct InstanceClaim;

class InstanceLock {
public:
    ~InstanceLock();  // stops listening and releases the lock
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // A descriptor for poll(): readable while a request may be waiting.
    // -1 when this copy takes no requests (its socket could not be made).
    int PollDescriptor() const { return poll_fd_; }

    // Answers the raise requests that have arrived, telling each sender to
    // end; never blocks. Answers how many came since the last call: the
    // caller restores and raises its window when that is not 0.
    int TakeRaiseRequests();

    // Why this copy takes no requests, when it does not.
    const std::string& NotListeningBecause() const { return not_listening_because_; }

private:
    friend InstanceClaim ClaimSingleInstance(const std::string& folder, std::string_view name, int answer_wait_ms);

    struct Pending {
        int fd = -1;
        std::string received;
        uint64_t accepted_ms = 0;
    };

    InstanceLock(int lock_fd, std::string socket_path);
    void Listen();
    void AcceptWaiting();
    // Reads what a sender has sent; answers true when it is done with.
    bool Serve(Pending& pending, int& raise_count);
    void Drop(Pending& pending);

    int lock_fd_;
    std::string socket_path_;
    int listen_fd_ = -1;
    int poll_fd_ = -1;  // an epoll set of the socket and the senders
    std::vector<Pending> pending_;
    std::string not_listening_because_;
};

struct InstanceClaim {
    enum class Outcome {
        kFirstCopy,        // this copy runs; `lock` holds the lock
        kAnotherCopyRuns,  // the raise request was sent; this copy ends
        kUnavailable,      // no lock could be had at all (`why_not` says why)
    };

    Outcome outcome = Outcome::kUnavailable;
    std::unique_ptr<InstanceLock> lock;
    // kAnotherCopyRuns: the first copy answered the request in time.
    bool raise_answered = false;
    std::string why_not;
};

// The names of the programs' locks: the player's lock and socket are
// "player.lock" and "player.socket", the launcher's "setup.lock" and
// "setup.socket", each program's own in the same folder.
inline constexpr std::string_view kPlayerInstance = "player";
inline constexpr std::string_view kLauncherInstance = "setup";

// Takes the lock of that name in the folder (the private runtime folder), or
// asks the copy that holds it to raise its window, waiting at most
// `answer_wait_ms` for it to answer.
InstanceClaim ClaimSingleInstance(const std::string& folder, std::string_view name, int answer_wait_ms = 2000);

// The player's lock.
inline InstanceClaim ClaimSingleInstance(const std::string& folder, int answer_wait_ms = 2000) {
    return ClaimSingleInstance(folder, kPlayerInstance, answer_wait_ms);
}

// Asks a running copy of that name to raise its window without taking its
// lock: one connection to its socket, no retry while a copy is still
// starting. Answers true when a copy answered the request within
// `answer_wait_ms`; a socket that nobody listens on (left by a copy that
// died) counts as no copy.
bool AskRunningInstanceToRaise(const std::string& folder, std::string_view name, int answer_wait_ms = 2000);

}  // namespace vardo::platform
