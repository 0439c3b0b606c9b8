/*
 * Finds cue times in an actor's handler table and runs the handlers keyed by one of them. The
 * table is scanned from the front and not sorted here, so the next and the last cue go by table
 * order, which is time order only while the table holds its cues ascending.
 */
#include "engine/actors/cue_handlers.h"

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
        // Keys are compared as times, so a number key of 2 and a time value of two seconds meet
        // the same request.
        if (handler.EventId() != kCueEvent || CueTimeOf(handler.ArgumentValue()) != time) continue;
        // A copy of the key: the run may delete the handler that holds it.
        const ScriptValue key = handler.ArgumentValue();
        handlers.RunAll(kCueEvent, key);
        return;
    }
}

}  // namespace vardo
