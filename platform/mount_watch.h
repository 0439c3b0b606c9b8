#pragma once
// Word that the mount table changed: a disc put in or taken out, a volume
// mounted or unmounted. The system's table, /proc/self/mountinfo, becomes
// ready with POLLPRI when it changes; a loop waits on its descriptor and
// takes the change, then reads the table again (mounted_volumes.h) to see
// what it was.

#include <string>

namespace vardo::platform {

class MountWatch {
public:
    virtual ~MountWatch() = default;
    // A descriptor to wait on for POLLPRI; -1 when there is none to wait on.
    virtual int PollDescriptor() const = 0;
    // The loop's wait saw these events on the descriptor; a change among
    // them is kept for TakeChange.
    virtual void NoteReady(short poll_events) = 0;
    // Whether the table changed since the last call; never waits.
    virtual bool TakeChange() = 0;
};

class SystemMountWatch final : public MountWatch {
public:
    // A table that cannot be opened is never seen to change.
    explicit SystemMountWatch(const std::string& mountinfo_path = "/proc/self/mountinfo");
    ~SystemMountWatch() override;
    SystemMountWatch(const SystemMountWatch&) = delete;
    SystemMountWatch& operator=(const SystemMountWatch&) = delete;

    int PollDescriptor() const override { return fd_; }
    void NoteReady(short poll_events) override;
    bool TakeChange() override;

private:
    int fd_ = -1;
    bool changed_ = false;
};

}  // namespace vardo::platform
