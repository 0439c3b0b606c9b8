/*
 * Passes actor events from the event system to the actor they address and then to the title's
 * hook. The constructor publishes the instance and registers it, and the destructor reverses both.
 * HandleEvent filters by event id, looks the actor up, and calls the hook last, with values saved
 * before the actor ran.
 */
#include "engine/runtime/title/actor_event_listener.h"

#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {
ActorEventListener* the_listener = nullptr;
}

ActorEventListener::ActorEventListener() : Listener(kActorEventType) {
    the_listener = this;
    Register();
}

ActorEventListener::~ActorEventListener() {
    Unregister();
    if (the_listener == this) the_listener = nullptr;
}

ActorEventListener* ActorEventListener::Instance() { return the_listener; }

// The gaps matter: 28, 38 and 39 are dropped, as is anything below 15 or above 50.
bool ActorEventListener::IsDelivered(uint32_t event_id) {
    return (event_id >= 15 && event_id <= 27) || (event_id >= 29 && event_id <= 37) ||
           (event_id >= 40 && event_id <= 50);
}

void ActorEventListener::HandleEvent(const Event& event) {
    const auto* actor_event = dynamic_cast<const ActorEvent*>(&event);
    if (actor_event == nullptr || !IsDelivered(actor_event->EventId())) return;
    TitleDictionary* dictionary = TitleDictionary::Instance();
    if (dictionary == nullptr) return;
    // The lookup needs the serial too, so an event queued for a destroyed actor does not reach its
    // successor.
    Actor* actor = dictionary->GetActor(actor_event->ActorId(), actor_event->ActorSerial());
    if (actor == nullptr) return;
    // Taken first: handling the event may destroy the actor.
    const uint16_t actor_id = actor->Id();
    const uint32_t actor_serial = actor->Serial();
    actor->HandleEvent(*actor_event);
    if (hook_ != nullptr) hook_(*actor_event, actor_id, actor_serial);
}

}  // namespace vardo
