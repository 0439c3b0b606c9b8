#include "title/framework/media_control.h"

#include "title/framework/actor_link.h"
#include "title/framework/script_call.h"

namespace vardo {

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

void ActorMediaControl::Play() { link_.Send(kPlay); }
void ActorMediaControl::Pause() { link_.Send(kPause); }
void ActorMediaControl::Resume(uint8_t flag) { link_.Send(kResume, {FlagValue(flag != 0)}); }
void ActorMediaControl::Stop() { link_.Send(kStop); }
bool ActorMediaControl::IsPlaying() { return BoolAnswer(link_.Send(kIsPlaying)); }
bool ActorMediaControl::IsPaused() { return BoolAnswer(link_.Send(kIsPaused)); }

}  // namespace vardo
