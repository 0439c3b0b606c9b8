/*
 * Sorts media events to their hooks and turns playback calls into messages to an engine actor. An
 * event is offered to its hook first and goes on to the base handler, and so towards the owner,
 * only when the hook declines it.
 */
#include "title/framework/proxies/media_control.h"

#include "title/framework/base/actor_link.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"

namespace vardo {

bool MediaControl::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    return TakeMediaEvent(event, argument) || EventTarget::HandleEvent(event, source, argument);
}

bool MediaControl::TakeMediaEvent(TitleEvent event, const EventArgument& argument) {
    switch (event) {
        case TitleEvent::kMediaStarted: return OnStarted();
        case TitleEvent::kMediaEnded: return OnEnded(argument.Value());
        case TitleEvent::kMediaInterrupted: return OnInterrupted(argument.Value());
        case TitleEvent::kMediaFailed: return OnFailed(argument.Value());
        case TitleEvent::kMediaStopped: return OnStopped(argument.Value());
        // Ticks, copy results and other events have no hook here; false leaves the caller to
        // handle or forward them.
        default: return false;
    }
}

void ActorMediaControl::Play() { link_.Send(method_ids::kPlay); }
void ActorMediaControl::Pause() { link_.Send(method_ids::kPause); }
void ActorMediaControl::Resume(uint8_t flag) { link_.Send(method_ids::kResume, {FlagValue(flag != 0)}); }
void ActorMediaControl::Stop() { link_.Send(method_ids::kStop); }
bool ActorMediaControl::IsPlaying() { return OneAnswer(link_.Send(method_ids::kIsPlaying)); }
bool ActorMediaControl::IsPaused() { return OneAnswer(link_.Send(method_ids::kIsPaused)); }

}  // namespace vardo
