#include "platform/mount_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vardo::platform {
namespace {

// The kernel reports a change once, to the first poll after it, as POLLPRI
// with POLLERR.
bool IsChange(short poll_events) { return (poll_events & (POLLPRI | POLLERR)) != 0; }

}  // namespace

SystemMountWatch::SystemMountWatch(const std::string& mountinfo_path)
    : fd_(::open(mountinfo_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {}

SystemMountWatch::~SystemMountWatch() {
    if (fd_ >= 0) ::close(fd_);
}

void SystemMountWatch::NoteReady(short poll_events) {
    if (IsChange(poll_events)) changed_ = true;
}

bool SystemMountWatch::TakeChange() {
    if (fd_ >= 0) {
        pollfd ready{fd_, POLLPRI, 0};
        if (::poll(&ready, 1, 0) > 0) NoteReady(ready.revents);
    }
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

}  // namespace vardo::platform
