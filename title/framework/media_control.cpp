/*
 * Splits media events into one virtual call for each outcome, and drives an actor's playback by
 * sending script methods through its link. The control keeps no playing state here: both queries
 * ask the engine on each call.
 */
#include "title/framework/media_control.h"

#include "title/framework/actor_link.h"
#include "title/framework/method_ids.h"
#include "title/framework/script_call.h"

namespace vardo {

// A handler that answers false lets the event go on to EventTarget, as do events without a case,
// such as kMediaStep. OnStarted alone gets no argument.
bool MediaControl::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    bool taken = false;
    switch (event) {
        case TitleEvent::kMediaStarted: taken = OnStarted(); break;
        case TitleEvent::kMediaEnded: taken = OnEnded(argument.Value()); break;
        case TitleEvent::kMediaInterrupted: taken = OnInterrupted(argument.Value()); break;
        case TitleEvent::kMediaFailed: taken = OnFailed(argument.Value()); break;
        case TitleEvent::kMediaStopped: taken = OnStopped(argument.Value()); break;
        default: break;
    }
    return taken || EventTarget::HandleEvent(event, source, argument);
}

void ActorMediaControl::Play() { link_.Send(method_ids::kPlay); }
void ActorMediaControl::Pause() { link_.Send(method_ids::kPause); }
// Any nonzero flag is sent as the same true value, so 2 and 1 act alike.
void ActorMediaControl::Resume(uint8_t flag) { link_.Send(method_ids::kResume, {FlagValue(flag != 0)}); }
void ActorMediaControl::Stop() { link_.Send(method_ids::kStop); }
bool ActorMediaControl::IsPlaying() { return BoolAnswer(link_.Send(method_ids::kIsPlaying)); }
bool ActorMediaControl::IsPaused() { return BoolAnswer(link_.Send(method_ids::kIsPaused)); }

}  // namespace vardo
