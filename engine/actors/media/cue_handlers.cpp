/*
 * Looks up and runs the cues of a handler table, and drives a media actor's cue pass. RunDueCues
 * asks for the first cue past `last`, runs its handlers, calls the clock hook and repeats until
 * the next cue lies after `now`. Since handlers may delete the actor or play it again, each step
 * checks before it goes on.
 */
#include "engine/actors/media/cue_handlers.h"

#include "engine/actors/media/media_clock_hook.h"
#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/handler_table.h"

namespace vardo {

Time CueTimeOf(const ScriptValue& value) {
    if (value.GetType() == ScriptValueType::kTime) return value.GetTime();
    return Time(value.GetFloat());
}

std::optional<Time> NextCueTime(const HandlerTable& handlers, Time after) {
    for (size_t i = 0; i < handlers.Count(); ++i) {
        const ScriptHandler& handler = handlers.At(i);
        if (handler.EventId() != kCueEvent) continue;
        const Time time = CueTimeOf(handler.ArgumentValue());
        if (time > after) return time;
    }
    return std::nullopt;
}

std::optional<Time> LastCueTime(const HandlerTable& handlers) {
    std::optional<Time> last;
    for (size_t i = 0; i < handlers.Count(); ++i) {
        const ScriptHandler& handler = handlers.At(i);
        if (handler.EventId() == kCueEvent) last = CueTimeOf(handler.ArgumentValue());
    }
    return last;
}

void RunCueHandlers(HandlerTable& handlers, Time time) {
    for (size_t i = 0; i < handlers.Count(); ++i) {
        const ScriptHandler& handler = handlers.At(i);
        if (handler.EventId() != kCueEvent || CueTimeOf(handler.ArgumentValue()) != time) continue;
        // A copy of the key: the run may delete the handler that holds it.
        const ScriptValue key = handler.ArgumentValue();
        handlers.RunAll(kCueEvent, key);
        // Nothing may touch the table after the run, so the loop ends here.
        return;
    }
}

bool RunDueCues(Actor& actor, Time& last, Time now, std::shared_ptr<bool> alive) {
    for (std::optional<Time> next = NextCueTime(actor.Handlers(), last); next && *next <= now;
         next = NextCueTime(actor.Handlers(), last)) {
        // Moved before the handlers run, so that a change they make to it can be noticed below.
        // With `last` 1, `now` 3 and cues at 2, 3 and 5, the pass runs 2 and 3.
        last = *next;
        RunCueHandlers(actor.Handlers(), *next);
        if (!*alive) return false;
        CallMediaClockHook(actor, *next, kMediaClockCue);
        // The flag is tested first, because `last` may belong to the deleted actor.
        if (!*alive || last != *next) return false;
    }
    return true;
}

}  // namespace vardo
