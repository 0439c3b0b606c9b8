/*
 * Decides by an flock on <name>.lock which copy is first, and carries later copies' requests to it
 * over a Unix socket at <name>.socket. ClaimSingleInstance returns either a lock object that has
 * tried to listen, or the result of sending "raise\n" and waiting for "end\n". The first copy's
 * side is driven by TakeRaiseRequests, which accepts senders, reads each as far as its bytes go
 * and drops those finished or too old. The socket file is made and removed only while the lock is
 * held.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/clock.h"

namespace vardo::platform {

namespace {

constexpr std::string_view kRaiseRequest = "raise\n";
constexpr std::string_view kEndAnswer = "end\n";
// A sender gets this long to send its request, and no more than this many
// wait at once, so a stuck or hostile sender costs nothing.
constexpr uint64_t kSenderPatienceMs = 2000;
constexpr size_t kMostPending = 8;
constexpr size_t kLongestRequest = 16;

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with Linux's 108-byte sun_path a path of 107 bytes passes
    // and one of 108 is refused.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// <folder>/<name><suffix>
std::string JoinName(const std::string& folder, std::string_view name, const char* suffix) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    path += suffix;
    return path;
}

// The second copy's side: connect (with `retry`, again while the first copy
// is still starting to listen), send the request, wait for the answer.
bool SendRaiseRequest(const std::string& socket_path, int answer_wait_ms, bool retry) {
    sockaddr_un address;
    if (!MakeAddress(socket_path, address)) return false;
    // One deadline covers connecting and waiting for the answer, on a clock that changes to the
    // system time don't move.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer_wait_ms);
    auto remaining_ms = [&deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<int64_t>(0, left.count()));
    };

    int fd = -1;
    while (true) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        fd = -1;
        // ENOENT: the socket is not bound yet. ECONNREFUSED: it is bound but nobody listens.
        // EAGAIN: the listener's queue is full. The first copy takes its lock before it listens,
        // so a second copy can meet any of these during startup.
        const bool worth_retrying = error == ENOENT || error == ECONNREFUSED || error == EAGAIN;
        if (!retry || !worth_retrying || remaining_ms() == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    bool answered = false;
    // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would end the
    // process.
    if (::send(fd, kRaiseRequest.data(), kRaiseRequest.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(kRaiseRequest.size())) {
        std::string received;
        // A stream may deliver the answer in pieces, so reading goes on until four bytes are
        // there, the peer closes or the time is up.
        while (received.size() < kEndAnswer.size()) {
            pollfd waiting{fd, POLLIN, 0};
            // The time left is worked out anew each round, so interrupted or partial reads cannot
            // stretch the wait.
            const int ready = ::poll(&waiting, 1, remaining_ms());
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            char buffer[16];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
        answered = received.substr(0, kEndAnswer.size()) == kEndAnswer;
    }
    ::close(fd);
    return answered;
}

}  // namespace

InstanceClaim ClaimSingleInstance(const std::string& folder, std::string_view name, int answer_wait_ms) {
    InstanceClaim claim;
    const std::string lock_path = JoinName(folder, name, ".lock");
    // The file's content is never used, only the lock on it. O_CLOEXEC keeps a program started by
    // this one from inheriting the descriptor, which would keep the lock held after this copy
    // ends.
    const int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_fd < 0) {
        claim.why_not = SystemError(lock_path.c_str());
        return claim;
    }
    int locked;
    do {
        locked = ::flock(lock_fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        claim.outcome = InstanceClaim::Outcome::kFirstCopy;
        // The constructor is private and reached through friendship, which std::make_unique does
        // not have. From here the object owns lock_fd.
        claim.lock.reset(new InstanceLock(lock_fd, JoinName(folder, name, ".socket")));
        // A failure to listen does not undo the claim: the copy is still the first, with
        // PollDescriptor at -1 and the reason kept.
        claim.lock->Listen();
        return claim;
    }
    const int error = errno;
    ::close(lock_fd);
    if (error != EWOULDBLOCK) {
        // SystemError reads errno, which close may have changed.
        errno = error;
        claim.why_not = SystemError(lock_path.c_str());
        return claim;
    }
    claim.outcome = InstanceClaim::Outcome::kAnotherCopyRuns;
    claim.raise_answered = SendRaiseRequest(JoinName(folder, name, ".socket"), answer_wait_ms, true);
    return claim;
}

bool AskRunningInstanceToRaise(const std::string& folder, std::string_view name, int answer_wait_ms) {
    return SendRaiseRequest(JoinName(folder, name, ".socket"), answer_wait_ms, false);
}

InstanceLock::InstanceLock(int lock_fd, std::string socket_path)
    : lock_fd_(lock_fd), socket_path_(std::move(socket_path)) {}

InstanceLock::~InstanceLock() {
    // Senders still waiting see their connection close without "end\n", so their request counts as
    // unanswered.
    for (Pending& pending : pending_) ::close(pending.fd);
    if (poll_fd_ >= 0) ::close(poll_fd_);
    if (listen_fd_ >= 0) {
        ::close(listen_fd_);
        ::unlink(socket_path_.c_str());  // still ours: we hold the lock
    }
    ::close(lock_fd_);
}

void InstanceLock::Listen() {
    sockaddr_un address;
    if (!MakeAddress(socket_path_, address)) {
        not_listening_because_ = socket_path_ + ": name too long for a local socket";
        return;
    }
    // A socket left by a copy that died is in the way; whatever else has
    // that name is not ours to remove.
    struct stat st {};
    // Holding the lock is what makes the removal right: no other copy that follows the same
    // protocol can be listening here.
    if (::lstat(socket_path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(socket_path_.c_str());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        not_listening_because_ = SystemError("socket");
        return;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        not_listening_because_ = SystemError(socket_path_.c_str());
        ::close(fd);
        return;
    }
    const int poll_fd = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event watch{};
    watch.events = EPOLLIN;
    watch.data.fd = fd;
    if (::listen(fd, static_cast<int>(kMostPending)) != 0 || poll_fd < 0 ||
        ::epoll_ctl(poll_fd, EPOLL_CTL_ADD, fd, &watch) != 0) {
        not_listening_because_ = SystemError("listen");
        if (poll_fd >= 0) ::close(poll_fd);
        ::close(fd);
        ::unlink(socket_path_.c_str());
        return;
    }
    // Both fields are set only once everything has succeeded, so a listen_fd_ of 0 or more means
    // that poll_fd_ is valid and the socket file is there to remove.
    listen_fd_ = fd;
    poll_fd_ = poll_fd;
}

int InstanceLock::TakeRaiseRequests() {
    if (listen_fd_ < 0) return 0;
    AcceptWaiting();
    int raise_count = 0;
    // Read after AcceptWaiting, so a sender accepted just now is not stamped later than this; the
    // unsigned age below would wrap to a huge value.
    const uint64_t now = SystemClock().NowMilliseconds();
    // The index advances only when an entry stays, since erasing moves the next one into place i.
    for (size_t i = 0; i < pending_.size();) {
        Pending& pending = pending_[i];
        // Serve runs before the age test, so a request that is already readable still counts
        // however late this pass comes.
        if (Serve(pending, raise_count) || now - pending.accepted_ms > kSenderPatienceMs) {
            Drop(pending);
            pending_.erase(pending_.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return raise_count;
}

void InstanceLock::AcceptWaiting() {
    while (true) {
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // none left (EAGAIN), or nothing to be done about it now
        }
        ucred sender{};
        socklen_t length = sizeof sender;
        // The kernel recorded the peer's user when it connected, so the sender cannot state it
        // itself.
        const bool same_user = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &sender, &length) == 0 &&
                               sender.uid == ::geteuid();
        epoll_event watch{};
        watch.events = EPOLLIN;
        watch.data.fd = fd;
        if (!same_user || pending_.size() >= kMostPending || ::epoll_ctl(poll_fd_, EPOLL_CTL_ADD, fd, &watch) != 0) {
            ::close(fd);
            // Refused senders are closed, not left queued: a waiting connection would keep the
            // epoll set readable and wake the main loop again and again.
            continue;
        }
        pending_.push_back(Pending{fd, {}, SystemClock().NowMilliseconds()});
    }
}

// A request may arrive over several calls; the bytes so far stay in pending.received. False keeps
// the sender for the next pass, true has the caller drop it, whether or not it was counted.
bool InstanceLock::Serve(Pending& pending, int& raise_count) {
    char buffer[kLongestRequest];
    while (true) {
        const ssize_t n = ::recv(pending.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;  // more to come
        if (n <= 0) return true;  // the sender went away, or the socket failed
        pending.received.append(buffer, static_cast<size_t>(n));
        const size_t line_end = pending.received.find('\n');
        if (line_end != std::string::npos) {
            // The newline is part of the comparison: for "raise\n" line_end is 5 and the first 6
            // bytes are compared. Bytes after the first line are ignored.
            if (pending.received.substr(0, line_end + 1) == kRaiseRequest) {
                ++raise_count;
                // The answer is tiny and the socket's buffer empty: it goes at once or not at all.
                (void)::send(pending.fd, kEndAnswer.data(), kEndAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            return true;
        }
        // Without a newline, 16 bytes are still kept and 17 end the connection, which bounds what
        // a sender can make this copy store.
        if (pending.received.size() > kLongestRequest) return true;  // not one of ours
    }
}

void InstanceLock::Drop(Pending& pending) {
    ::epoll_ctl(poll_fd_, EPOLL_CTL_DEL, pending.fd, nullptr);
    ::close(pending.fd);
}

}  // namespace vardo::platform
