#pragma once
// Events addressed to one actor (category 64): the actor's id and serial
// number, the actor event id as the subtype (also the key of the actor's
// script handlers) and a script value argument. The serial number tells a
// live actor from a newer one that took the same id after the first was
// destroyed.

#include <cstdint>
#include <memory>

#include "engine/runtime/events/events.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

class ActorEvent : public Event {
public:
    // The argument is none.
    ActorEvent(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id);
    ActorEvent(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id, const ScriptValue& argument);
    ActorEvent(const ActorEvent&) = default;
    ActorEvent& operator=(const ActorEvent&) = default;

    uint16_t ActorId() const { return actor_id_; }
    uint32_t ActorSerial() const { return actor_serial_; }
    uint32_t EventId() const { return Subtype(); }
    const ScriptValue& Argument() const { return argument_; }

    // The argument is copied, a list deeply.
    std::unique_ptr<Event> Clone() const override { return std::make_unique<ActorEvent>(*this); }

private:
    uint16_t actor_id_;
    ScriptValue argument_;
    uint32_t actor_serial_;
};

// Event 19, a screen switch request: the actor event with two values.
class ActorEventWithPair final : public ActorEvent {
public:
    ActorEventWithPair(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id, int32_t first, int32_t second)
        : ActorEvent(actor_id, actor_serial, event_id), first_(first), second_(second) {}
    ActorEventWithPair(const ActorEventWithPair&) = default;
    ActorEventWithPair& operator=(const ActorEventWithPair&) = default;

    int32_t First() const { return first_; }
    int32_t Second() const { return second_; }
    std::unique_ptr<Event> Clone() const override { return std::make_unique<ActorEventWithPair>(*this); }

private:
    int32_t first_;
    int32_t second_;
};

// Event 24, a sprite segment that ended: the actor event (argument none) with
// the segment id.
class ActorEventWithId final : public ActorEvent {
public:
    ActorEventWithId(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id, uint16_t value)
        : ActorEvent(actor_id, actor_serial, event_id), value_(value) {}
    ActorEventWithId(const ActorEventWithId&) = default;
    ActorEventWithId& operator=(const ActorEventWithId&) = default;

    uint16_t Value() const { return value_; }
    std::unique_ptr<Event> Clone() const override { return std::make_unique<ActorEventWithId>(*this); }

private:
    uint16_t value_;
};

}  // namespace vardo
