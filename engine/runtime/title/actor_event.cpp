/*
 * Builds events of the type ActorEventListener listens for, storing the event id as the base
 * class's subtype.
 */
#include "engine/runtime/title/actor_event.h"

namespace vardo {

ActorEvent::ActorEvent(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id)
    : Event(kActorEventType, event_id), actor_id_(actor_id), actor_serial_(actor_serial) {}

ActorEvent::ActorEvent(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id, const ScriptValue& argument)
    : Event(kActorEventType, event_id), actor_id_(actor_id), argument_(argument), actor_serial_(actor_serial) {}

}  // namespace vardo
