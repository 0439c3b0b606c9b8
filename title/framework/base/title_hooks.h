#pragma once
// The four hooks through which the engine reports to the title: they turn
// the engine's codes into title events and hand them to the proxy bound to
// the actor concerned (the actor's back-pointer), or to the title document.
//
//   input        mouse router: mouse events to the actor's proxy; keys to
//                the current document, the source being the proxy of the
//                actor that took the key, or none
//   script event actor-event listener and context manager: 18, 28 and 45
//                to 48 to the document's OnContextEvent, the rest to the
//                actor's proxy, argument 0
//   media clock  timer, sound and stream movie actors: kinds 0 to 3 to the
//                actor's proxy with the time in milliseconds
//   text         text actors: a refused key to the actor's proxy as 33 with
//                its character, sign-extended from 8 bits
//
// Events for actors without a proxy, and keys while no document exists, are
// dropped.

#include <cstdint>

#include "engine/runtime/core/geometry.h"
#include "title/framework/base/title_event.h"

namespace vardo {

class Actor;
class ActorEvent;
class Event;

// The title event of an engine mouse or key subtype, of an actor event id,
// of a media-clock kind; kNone for any other.
TitleEvent TitleEventOfInput(uint32_t subtype);
TitleEvent TitleEventOfActorEvent(uint32_t engine_id);
TitleEvent TitleEventOfMediaClock(int32_t kind);

// What each hook does, as the engine calls it.
int TitleInputHook(const Event& event, Actor* actor);
void TitleScriptEventHook(const ActorEvent& event, uint16_t actor_id, uint32_t actor_serial);
void TitleMediaClockHook(Actor& actor, Time time, int32_t kind);
void TitleTextHook(int32_t unused, Actor& actor, int32_t key_code, int32_t kind);

// Whether a hook is handing an event to a title object now. Screens are
// deleted only when no title object is handling an event.
bool IsDeliveringTitleEvent();

// Installs the hooks into the mouse router, the actor-event listener and the
// context manager (those that exist now) and into the media-clock and text
// globals; Remove takes them out again.
void InstallTitleHooks();
void RemoveTitleHooks();

}  // namespace vardo
