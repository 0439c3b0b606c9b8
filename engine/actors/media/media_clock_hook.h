#pragma once
// The title's hook for the media clock: timer, sound and stream movie actors
// call it with the actor, a time and a kind (0 started, 1 a cue or tick,
// 2 stopped, 3 ended), and the title turns it into its own events. Nothing
// happens while no hook is installed.

#include <cstdint>
#include <functional>

#include "engine/runtime/core/geometry.h"

namespace vardo {

class Actor;

inline constexpr int32_t kMediaClockStarted = 0;
inline constexpr int32_t kMediaClockCue = 1;
inline constexpr int32_t kMediaClockStopped = 2;
inline constexpr int32_t kMediaClockEnded = 3;

using MediaClockHook = std::function<void(Actor& actor, Time time, int32_t kind)>;

// An empty hook uninstalls.
void SetMediaClockHook(MediaClockHook hook);
void CallMediaClockHook(Actor& actor, Time time, int32_t kind);

}  // namespace vardo
