#include "engine/actors/media/media_clock_hook.h"

#include <utility>

namespace vardo {

namespace {

MediaClockHook& Hook() {
    static MediaClockHook hook;
    return hook;
}

}  // namespace

void SetMediaClockHook(MediaClockHook hook) { Hook() = std::move(hook); }

void CallMediaClockHook(Actor& actor, Time time, int32_t kind) {
    // A copy: the hook may install another while it runs.
    const MediaClockHook hook = Hook();
    if (hook) hook(actor, time, kind);
}

}  // namespace vardo
