/*
 * Carries engine callbacks to title objects. The input, script event and media clock hooks
 * translate the engine's code with the three TitleEventOf functions, while the text hook knows a
 * single kind. The result goes through Deliver to the proxy the actor points back to, except that
 * keys and six context events go to the current document. Delivering guards share one depth
 * counter, which IsDeliveringTitleEvent reads. Nothing arrives before InstallTitleHooks has run.
 */
#include "title/framework/base/title_hooks.h"

#include <utility>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/text/text_hook.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/actor_event_listener.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/title_dictionary.h"
#include "title/framework/base/actor_link.h"
#include "title/framework/base/title_document.h"

namespace vardo {
namespace {

ActorLink* ProxyOf(const Actor* actor) { return actor != nullptr ? actor->Proxy() : nullptr; }

// A count rather than a flag, because deliveries can nest: if a handler sets off another hook, the
// depth goes from 1 to 2 and back to 1, so the outer delivery still shows as running.
int delivery_depth = 0;

// Counts a delivery in progress for as long as it lives.
class Delivering {
public:
    Delivering() { ++delivery_depth; }
    ~Delivering() { --delivery_depth; }
    // A copy would not count up but would still count down when destroyed, leaving the depth too
    // low.
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;
};

// The source is the proxy's own record, and the number becomes an EventArgument by implicit
// conversion. A null proxy answers false, so callers pass on what ProxyOf gives unchecked.
bool Deliver(ActorLink* proxy, TitleEvent event, int32_t argument) {
    if (proxy == nullptr) return false;
    const Delivering delivering;
    return proxy->HandleEvent(event, &proxy->Record(), argument);
}

}  // namespace

// The case labels are engine subtypes, even where they are spelled like the title events returned.
// Key repeats have no case here; TitleInputHook finds them by the key event's flag.
TitleEvent TitleEventOfInput(uint32_t subtype) {
    switch (subtype) {
        case kMouseDown: return TitleEvent::kMouseDown;
        case kMouseUp: return TitleEvent::kMouseUp;
        case kMouseMove: return TitleEvent::kMouseMove;
        case kMouseEnteredActor: return TitleEvent::kMouseEnter;
        case kMouseLeftActor: return TitleEvent::kMouseLeave;
        case kMouseBackInWindow: return TitleEvent::kMouseRecheck;
        case kMouseLeftWindow: return TitleEvent::kMouseLeftWindow;
        case kKeyDown: return TitleEvent::kKeyDown;
        case kKeyUp: return TitleEvent::kKeyUp;
        default: return TitleEvent::kNone;
    }
}

// Inside this function the unqualified names are title events; the same spellings in
// TitleScriptEventHook are engine ids. Several ids can share one event: 20, 22 and 44 all give
// kMediaInterrupted.
TitleEvent TitleEventOfActorEvent(uint32_t engine_id) {
    using enum TitleEvent;
    // Engine actor event ids (events.h names most of them) and their title events.
    static constexpr std::pair<uint32_t, TitleEvent> kEvents[] = {
        {15, kMediaEnded},         {16, kMediaEnded},          {17, kMediaEnded},
        {18, kContextEntered},     {19, kScreenSwitchRequested}, {20, kMediaInterrupted},
        {21, kMediaFailed},        {22, kMediaInterrupted},    {23, kMediaFailed},
        {24, kMediaEnded},         {25, kMediaEvent25},        {26, kMediaFailed},
        {27, kMediaStarted},       {28, kContextLeft},         {29, kMediaStep},
        {30, kMediaStopped},       {31, kMediaStarted},        {32, kMediaStopped},
        {33, kMediaStarted},       {34, kMediaStopped},        {35, kDataCopyFailed},
        {36, kDataCopyComplete},   {37, kDataCopyStarted},     {40, kContextReady},
        {41, kAreaIncomplete},     {42, kMediaStep},           {43, kMediaEnded},
        {44, kMediaInterrupted},   {45, kContextReady},        {46, kContextAlreadyLoaded},
        {47, kContextReleased},    {48, kContextNotLoaded},    {49, kContextLoadRequested},
        {50, kContextUnloadRequested},
    };
    for (const auto& [id, event] : kEvents) {
        if (id == engine_id) return event;
    }
    // Reached for ids the table leaves out, such as 38; TitleScriptEventHook still delivers these
    // to the proxy, as kNone.
    return kNone;
}

TitleEvent TitleEventOfMediaClock(int32_t kind) {
    switch (kind) {
        case kMediaClockStarted: return TitleEvent::kMediaStarted;
        case kMediaClockCue: return TitleEvent::kTimerTick;
        case kMediaClockStopped: return TitleEvent::kMediaStopped;
        case kMediaClockEnded: return TitleEvent::kMediaEnded;
        default: return TitleEvent::kNone;
    }
}

// Answers 1 when the title object took the event, else 0. A mouse event needs a proxy to be taken,
// whereas a key reaches the document even when no actor is given.
int TitleInputHook(const Event& event, Actor* actor) {
    TitleEvent title_event = TitleEventOfInput(event.Subtype());
    if (event.Type() == kMouseEventType) {
        const auto* mouse = dynamic_cast<const MouseEvent*>(&event);
        return Deliver(ProxyOf(actor), title_event, mouse != nullptr ? mouse->ButtonCode() : 0) ? 1 : 0;
    }
    if (event.Type() == kKeyEventType) {
        const auto* key = dynamic_cast<const KeyEvent*>(&event);
        if (key == nullptr) return 0;
        TitleDocument* document = TitleDocument::Current();
        // With no document to ask, a repeat is still answered as taken and other key events are
        // not.
        if (document == nullptr) return key->RepeatFlag() != 0 ? 1 : 0;
        // The flag overrides the subtype's translation, so a flagged kKeyDown (28) goes out as
        // kKeyRepeat (29).
        if (key->RepeatFlag() != 0) title_event = TitleEvent::kKeyRepeat;
        const ActorLink* proxy = ProxyOf(actor);
        // Deliver serves proxies only, so the document's delivery is counted here.
        const Delivering delivering;
        return document->HandleEvent(title_event, proxy != nullptr ? &proxy->Record() : nullptr, key->KeyCode()) ? 1
                                                                                                                 : 0;
    }
    return 0;
}

void TitleScriptEventHook(const ActorEvent& event, uint16_t actor_id, uint32_t actor_serial) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    // The actor may have gone while it handled the event.
    Actor* actor = dictionary != nullptr ? dictionary->GetActor(actor_id, actor_serial) : nullptr;
    switch (event.EventId()) {
        case kContextEntered:
        case kContextLeft:
        case kContextLoaded:
        case kContextAlreadyLoaded:
        case kContextReleased:
        case kContextNotLoaded:
            // The document is told even when the actor is gone, with a null actor; in the default
            // branch a null actor ends the delivery.
            if (TitleDocument* document = TitleDocument::Current()) document->OnContextEvent(event, actor);
            return;
        default: Deliver(ProxyOf(actor), TitleEventOfActorEvent(event.EventId()), 0);
    }
}

void TitleMediaClockHook(Actor& actor, Time time, int32_t kind) {
    // Engine time is in seconds and title events carry whole milliseconds: 1.5 becomes 1500.
    Deliver(ProxyOf(&actor), TitleEventOfMediaClock(kind), SaturatingToInt(time.seconds * 1000.0));
}

void TitleTextHook(int32_t, Actor& actor, int32_t key_code, int32_t kind) {
    if (kind != kTextKeyRefused) return;
    // Only the low byte is kept, read as signed: 65 stays 65, but 233 arrives as -23.
    Deliver(ProxyOf(&actor), TitleEvent::kTextKeyRefused, static_cast<int8_t>(key_code & 0xFF));
}

bool IsDeliveringTitleEvent() { return delivery_depth > 0; }

// The three singletons are skipped when absent, so one created later stays without its hook until
// this is called again.
void InstallTitleHooks() {
    if (MouseRouter* router = MouseRouter::Instance()) router->SetInputHook(&TitleInputHook);
    if (ActorEventListener* listener = ActorEventListener::Instance()) listener->SetScriptEventHook(&TitleScriptEventHook);
    if (ContextManager* contexts = ContextManager::Instance()) contexts->SetScriptEventHook(&TitleScriptEventHook);
    SetMediaClockHook(&TitleMediaClockHook);
    SetTextHook(&TitleTextHook);
}

void RemoveTitleHooks() {
    if (MouseRouter* router = MouseRouter::Instance()) router->SetInputHook({});
    if (ActorEventListener* listener = ActorEventListener::Instance()) listener->SetScriptEventHook(nullptr);
    if (ContextManager* contexts = ContextManager::Instance()) contexts->SetScriptEventHook(nullptr);
    SetMediaClockHook({});
    SetTextHook({});
}

}  // namespace vardo
