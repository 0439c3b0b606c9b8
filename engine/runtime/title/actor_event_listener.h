#pragma once
// The one taker of actor events (category 64): it finds the addressed actor
// by id and serial number in the title dictionary, lets the actor handle the
// event, then hands the event and the actor's id and serial to the title's
// script-event hook, also when handling it destroyed the actor. An event
// whose actor is gone (destroyed, or its id taken by a newer actor) is
// dropped.

#include <cstdint>

#include "engine/runtime/events/events.h"

namespace vardo {

class ActorEvent;

class ActorEventListener final : public Listener {
public:
    // The title's hook: the event and the id and serial of the actor that
    // has just handled it, which may have destroyed itself meanwhile.
    using ScriptEventHook = void (*)(const ActorEvent& event, uint16_t actor_id, uint32_t actor_serial);

    // Registers itself; one instance, reached through Instance().
    ActorEventListener();
    ~ActorEventListener() override;

    static ActorEventListener* Instance();

    void SetScriptEventHook(ScriptEventHook hook) { hook_ = hook; }
    ScriptEventHook Hook() const { return hook_; }

    // Only ids 15 to 27, 29 to 37 and 40 to 50 are delivered.
    void HandleEvent(const Event& event) override;
    static bool IsDelivered(uint32_t event_id);

private:
    ScriptEventHook hook_ = nullptr;
};

}  // namespace vardo
