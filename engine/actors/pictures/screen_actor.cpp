/*
 * Keeps a screen's cursor and runs the screen's script handlers for context events. The cursor
 * becomes the default on activation and is set again when a script asks. Load and release events
 * are compared with the title dictionary before their handlers run, so an event that the present
 * state contradicts runs nothing.
 */
#include "engine/actors/pictures/screen_actor.h"

#include "engine/actors/stage/spatial_actor.h"
#include "engine/devices/display/cursor_manager.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {

// Without a dictionary a context counts as not loaded: 47 and 48 then still run their handlers, 45
// and 46 do not.
bool IsLoaded(const ScriptValue& context) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    return dictionary != nullptr && dictionary->GetLoadedContext(context.GetActorId()) != nullptr;
}

}  // namespace

void ScreenActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                               const ScriptValue* arguments) {
    if (method_id != kShowCursorMethod) {
        Actor::HandleMethod(method_id, result, argument_count, arguments);
        return;
    }
    if (CursorManager* cursors = CursorManager::Instance()) cursors->SetCursor(cursor_id_);
}

void ScreenActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    if (parameter_id == kCursorParameter) {
        ReadCursorIdParameter(reader, cursor_id_);
    } else {
        Actor::ReadParameter(reader, parameter_id);
    }
}

void ScreenActor::Activate() {
    // The default is set before the recheck is posted, so the recheck finds this screen's cursor
    // in place.
    if (CursorManager* cursors = CursorManager::Instance()) cursors->SetDefault(cursor_id_);
    PostMouseRecheck();
    Actor::Activate();
}

void ScreenActor::HandleEvent(const ActorEvent& event) {
    const auto event_id = static_cast<uint16_t>(event.EventId());
    switch (event.EventId()) {
        case kContextEntered:
            // Cleared first, so that marks made by the handler itself are kept.
            if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->ClearContextsNeeded();
            Handlers().Run(event_id, ScriptValue());
            return;
        case kContextLeft: Handlers().Run(event_id, ScriptValue()); return;
        case kContextLoaded:
        case kContextAlreadyLoaded:
            if (IsLoaded(event.Argument())) Handlers().Run(event_id, event.Argument());
            return;
        case kContextReleased:
        case kContextNotLoaded:
            if (!IsLoaded(event.Argument())) Handlers().Run(event_id, event.Argument());
            return;
        default: return;
    }
}

}  // namespace vardo
