/*
 * Carries out the script calls that act on the whole title. HandleMethod answers questions and
 * changes sound, channels and the running loop at once, but screen switches and context loads and
 * releases are only posted as events. HandleEvent later passes these to the context manager, with
 * ReleaseContext choosing how a context is given up. A script therefore gets no result from the
 * posted calls, and the state they meet is that of the time the event is handled, not of the call.
 */
#include "engine/actors/pictures/document_actor.h"

#include "engine/runtime/core/numeric.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/shell/system_services.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/device_channels.h"
#include "engine/runtime/title/platform_hooks.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {

DocumentActor* the_document = nullptr;

// Mode 1800 gives 0; every other mode gives 1.
int32_t FreezeFlagOf(uint16_t mode) { return mode == DocumentActor::kKeepRedrawing ? 0 : 1; }

bool IsLoaded(uint16_t context_id) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    // Without a dictionary nothing counts as loaded. A context can be in the dictionary while its
    // load is still going on, so callers that need a finished one also ask IsBeingLoaded.
    return dictionary != nullptr && dictionary->GetLoadedContext(context_id) != nullptr;
}

// The context being loaded now; 0 when none.
uint16_t LoadingContext() {
    const ContextManager* contexts = ContextManager::Instance();
    return contexts != nullptr ? contexts->LoadingContext() : 0;
}

// With an id: whether it is the context being loaded; with 0: whether any is.
bool IsBeingLoaded(uint16_t context_id) {
    // While context 7 loads, 7 and 0 give true and 8 gives false.
    return context_id != 0 ? LoadingContext() == context_id : LoadingContext() != 0;
}

}  // namespace

// Made with a null context, as it belongs to no loaded one.
DocumentActor::DocumentActor() : Actor(kActorId, nullptr) { the_document = this; }

DocumentActor::~DocumentActor() {
    // Clears the pointer only if no later document actor has replaced it.
    if (the_document == this) the_document = nullptr;
}

DocumentActor* DocumentActor::Instance() { return the_document; }

void DocumentActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                                 const ScriptValue* arguments) {
    // A null array counts as no arguments, so the count checks below also guard every read of
    // arguments[i].
    const uint16_t count = arguments != nullptr ? argument_count : 0;
    switch (method_id) {
        case kSwitchScreen: {
            if (count != 1 && count != 2) return;
            const uint16_t screen_id = arguments[0].GetActorId();
            if (screen_id == 0) return;
            // Without a mode the stage freezes. A call with screen 12 and mode 1800 posts the pair
            // 12 and 0; with screen 12 alone it posts 12 and 1.
            const int32_t freeze = count == 2 ? FreezeFlagOf(arguments[1].GetPtok()) : 1;
            if (EventLoop* loop = EventLoop::Instance()) {
                loop->PostEvent(ActorEventWithPair(Id(), Serial(), kScreenSwitchRequested, screen_id, freeze));
            }
            return;
        }
        case kQuit:
            if (count != 0) return;
            if (EventLoop* loop = EventLoop::Instance()) loop->Stop();
            return;
        case kIsLoading:
            if (count != 1) return;
            result.SetBool(IsBeingLoaded(arguments[0].GetActorId()) ? 1 : 0);
            return;
        case kSuspendChannel1:
        case kSuspendChannel2:
            if (count != 1) return;
            if (DeviceChannels* channels = DeviceChannels::Instance()) {
                if (method_id == kSuspendChannel1) {
                    channels->SuspendChannel1(arguments[0].GetBool());
                } else {
                    channels->SuspendChannel2(arguments[0].GetBool());
                }
            }
            return;
        case kRequestContext:
            if (count != 2) return;
            // The platform hook hears of the request at once and is given the freeze flag. The
            // event posted after it carries only the context id, so the mode goes no further than
            // the hook.
            if (PlatformHooks* hooks = PlatformHooks::Instance()) {
                hooks->LoadRequested(arguments[0].GetActorId(), FreezeFlagOf(arguments[1].GetPtok()));
            }
            Post(kContextLoadRequested, arguments[0]);
            return;
        case kReleaseContext:
            if (count != 1) return;
            Post(kContextUnloadRequested, arguments[0]);
            return;
        case kIsLoaded: {
            if (count != 1) return;
            const uint16_t context_id = arguments[0].GetActorId();
            // A context that is in the dictionary but still loading is reported as not loaded.
            result.SetBool(IsLoaded(context_id) && !IsBeingLoaded(context_id) ? 1 : 0);
            return;
        }
        case kSetSoundMode:
            if (count != 1 && count != 2) return;
            // The name goes to the sound layer as it is; it is never opened here.
            if (SystemServices* system = SystemServices::Instance()) {
                system->SetSoundMode(arguments[0].GetPtok(), count == 2 ? arguments[1].GetString() : String());
            }
            return;
        case kGetSoundMode:
            if (count != 0) return;
            // Without system services the result keeps the value it came with.
            if (SystemServices* system = SystemServices::Instance()) {
                result.SetPtok(static_cast<uint16_t>(system->GetSoundMode()));
            }
            return;
        default: Actor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
}

// The event carries this actor's own id and serial, which is what brings it back to HandleEvent.
// Without an event loop the request is dropped.
void DocumentActor::Post(uint32_t event_id, const ScriptValue& argument) {
    if (EventLoop* loop = EventLoop::Instance()) loop->PostEvent(ActorEvent(Id(), Serial(), event_id, argument));
}

void DocumentActor::HandleEvent(const ActorEvent& event) {
    ContextManager* contexts = ContextManager::Instance();
    if (contexts == nullptr) return;
    switch (event.EventId()) {
        case kScreenSwitchRequested:
            if (const auto* pair = dynamic_cast<const ActorEventWithPair*>(&event)) {
                // The id was a 16-bit value when it was posted, so narrowing it back loses
                // nothing.
                contexts->GoToScreen(static_cast<uint16_t>(pair->First()), pair->Second());
            }
            return;
        case kContextLoadRequested: contexts->RequestContext(event.Argument().GetActorId()); return;
        case kContextUnloadRequested: ReleaseContext(event.Argument().GetActorId()); return;
        default: return;
    }
}

void DocumentActor::ReleaseContext(uint16_t context_id) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    ContextManager* contexts = ContextManager::Instance();
    // Whether the context is needed is asked here rather than when the script called, so one that
    // has become needed in between stays, and no report is posted for it.
    if (dictionary == nullptr || contexts == nullptr || dictionary->IsContextNeeded(context_id)) return;
    if (IsLoaded(context_id)) {
        // A context in the middle of its load is already in the dictionary and comes through this
        // branch. Its load is cancelled while the context still exists, then it is unloaded, and
        // only then is the release reported.
        if (IsBeingLoaded(context_id)) contexts->CancelContextLoad();
        dictionary->UnloadContext(context_id);
        contexts->PostContextReleased(context_id);
    } else if (contexts->IsQueued(context_id)) {
        contexts->Dequeue(context_id);
        contexts->PostContextReleased(context_id);
    } else {
        contexts->PostContextNotLoaded(context_id);
    }
}

}  // namespace vardo
