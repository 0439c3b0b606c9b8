#pragma once
// Cues: the script handlers of event 5, each keyed by a time, which the
// sound, stream movie and timer actors run in time order as their clock
// passes that time. A cue's key is a time value, or a number of seconds.

#include <cstdint>
#include <optional>

#include "engine/runtime/core/geometry.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

class HandlerTable;

inline constexpr uint16_t kCueEvent = 5;

Time CueTimeOf(const ScriptValue& value);
// The time of the first cue, in table order, that lies after `after`.
std::optional<Time> NextCueTime(const HandlerTable& handlers, Time after);
// The latest cue time; none without cues.
std::optional<Time> LastCueTime(const HandlerTable& handlers);
// Every cue handler of the first key at that time, in table order. The
// table may be gone when this returns (a handler may delete its actor).
void RunCueHandlers(HandlerTable& handlers, Time time);

}  // namespace vardo
