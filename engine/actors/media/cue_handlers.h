#pragma once
// Cues: the script handlers of event 5, each keyed by a time, which the
// sound, stream movie and timer actors run in time order as their clock
// passes that time. A cue's key is a time value, or a number of seconds.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/runtime/core/geometry.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

class Actor;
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
// One pass of a media actor's cue timer: every cue after `last` and not
// after `now`, in time order, each followed by the media-clock hook (kind
// 1); `last` follows the cues. False when the pass must end there: a
// handler or the hook deleted the actor (`alive`, a copy of the actor's
// flag, turned false) or played it again (`last` was moved).
bool RunDueCues(Actor& actor, Time& last, Time now, std::shared_ptr<bool> alive);

}  // namespace vardo
