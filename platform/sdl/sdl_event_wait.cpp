#include "platform/sdl/sdl_event_wait.h"

#include <SDL.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace vardo::platform {
namespace {

// The drivers whose events come from a display connection that SDL can sleep on.
bool DriverHasWait() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string_view name(driver);
    return name == "x11" || name == "wayland";
}

}  // namespace

void SdlEventWait::Wake() {
    static const Uint32 wake_event = SDL_RegisterEvents(1);
    if (wake_event == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = wake_event;
    SDL_PushEvent(&event);
}

SdlEventWait::SdlEventWait() : sdl_waits_(DriverHasWait()) {
    if (!sdl_waits_) SDL_AddEventWatch(&SdlEventWait::OnEventPushed, this);
}

SdlEventWait::~SdlEventWait() {
    if (!sdl_waits_) SDL_DelEventWatch(&SdlEventWait::OnEventPushed, this);
}

void SdlEventWait::Wait(uint32_t timeout_ms) {
    if (sdl_waits_) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout_ms));
    } else {
        WaitForPush(timeout_ms);
    }
}

int SdlEventWait::OnEventPushed(void* self, SDL_Event*) {
    auto* wait = static_cast<SdlEventWait*>(self);
    {
        const std::lock_guard<std::mutex> lock(wait->mutex_);
        wait->pushed_ = true;
    }
    wait->pushed_signal_.notify_one();
    return 0;
}

void SdlEventWait::WaitForPush(uint32_t timeout_ms) {
    {
        // Pushes from before are in the queue by now, for the check below (but
        // for one caught in the few instructions between SDL's notice and its
        // queue, which waits at most this wait's time).
        const std::lock_guard<std::mutex> lock(mutex_);
        pushed_ = false;
    }
    // What the host posted meanwhile (a quit on a signal, say) enters the queue.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;
    bool pushed = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        pushed = pushed_signal_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return pushed_; });
    }
    if (!pushed) return;
    // SDL tells its watchers of an event just before the event enters the
    // queue: give the pushing thread the moment it needs, so that the pass
    // this wait ends finds the event.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) != SDL_TRUE && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::yield();
    }
}

}  // namespace vardo::platform
