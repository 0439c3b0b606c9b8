#pragma once
// Waits for SDL's next event, up to a time limit, and leaves it in the queue.
//
// On the video drivers of a real display (x11, wayland) SDL's own wait sleeps
// on the display connection and any event pushed from another thread wakes
// it. On the others, the dummy driver among them, SDL's wait looks at the
// queue every millisecond, which costs about as much as not waiting; there
// the wait sleeps until an event is pushed instead (those drivers have no
// input of their own: what they deliver is pushed).

#include <condition_variable>
#include <cstdint>
#include <mutex>

union SDL_Event;

namespace vardo::platform {

class SdlEventWait {
public:
    // SDL's video must be started: the driver decides how to wait.
    SdlEventWait();
    ~SdlEventWait();
    SdlEventWait(const SdlEventWait&) = delete;
    SdlEventWait& operator=(const SdlEventWait&) = delete;

    // Returns when an event waits in SDL's queue or `timeout_ms` has passed.
    void Wait(uint32_t timeout_ms);

    // Whether SDL's own wait serves (a driver of a real display).
    bool UsesSdlWait() const { return sdl_waits_; }

    // Ends a wait from any thread: pushes an event of the player's own,
    // which the pump passes over.
    static void Wake();

private:
    static int OnEventPushed(void* self, SDL_Event* event);
    void WaitForPush(uint32_t timeout_ms);

    bool sdl_waits_;
    std::mutex mutex_;
    std::condition_variable pushed_signal_;
    bool pushed_ = false;  // an event was pushed since the last wait ended
};

}  // namespace vardo::platform
