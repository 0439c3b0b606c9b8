#pragma once
// An event addressed to one actor: its id and serial number (so an event for
// an actor that has gone and whose id was given to another is recognised),
// the actor event id as the subtype, and one script value as the argument,
// none-typed when nothing is passed.

#include <cstdint>
#include <memory>

#include "engine/runtime/events.h"
#include "engine/runtime/script_value.h"

namespace vardo {

class ActorEvent : public Event {
public:
    ActorEvent(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id)
        : Event(kActorEventType, event_id), actor_id_(actor_id), actor_serial_(actor_serial) {}
    ActorEvent(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id, const ScriptValue& argument)
        : Event(kActorEventType, event_id), actor_id_(actor_id), actor_serial_(actor_serial), argument_(argument) {}
    ActorEvent(const ActorEvent&) = default;
    ActorEvent& operator=(const ActorEvent&) = default;

    uint16_t ActorId() const { return actor_id_; }
    uint32_t ActorSerial() const { return actor_serial_; }
    uint32_t EventId() const { return Subtype(); }
    const ScriptValue& Argument() const { return argument_; }

    // Copies the argument too, a list deeply.
    std::unique_ptr<Event> Clone() const override { return std::make_unique<ActorEvent>(*this); }

private:
    uint16_t actor_id_;
    uint32_t actor_serial_;
    ScriptValue argument_;
};

}  // namespace vardo
