#include "engine/runtime/title/context_manager.h"

#include <vector>

#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/title/platform_hooks.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_file_cache.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/title_dictionary.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

ContextManager* the_manager = nullptr;

TitleDictionary* Dictionary() { return TitleDictionary::Instance(); }
PlatformHooks* Hooks() { return PlatformHooks::Instance(); }

}  // namespace

ContextManager::ContextManager() {
    the_manager = this;
    if (TitleDictionary* dictionary = Dictionary()) dictionary->AddDeclarationHandler(this);
    if (StreamFileCache* cache = StreamFileCache::Instance()) cache->SetCopyRateSource(this);
}

ContextManager::~ContextManager() {
    // With the queue empty, the cancel cannot start the next load.
    queue_.Clear();
    CancelContextLoad();
    if (StreamFileCache* cache = StreamFileCache::Instance()) cache->SetCopyRateSource(nullptr);
    if (TitleDictionary* dictionary = Dictionary()) dictionary->RemoveDeclarationHandler(this);
    if (the_manager == this) the_manager = nullptr;
}

ContextManager* ContextManager::Instance() { return the_manager; }

// ---- Feeding ----

void ContextManager::Start(uint16_t boot_stream_id) {
    if (feed_ != nullptr) return;
    boot_stream_ = boot_stream_id;
    StartFeed(boot_stream_id);
}

void ContextManager::StartFeed(uint16_t stream_id) {
    StreamRegistry* registry = StreamRegistry::Instance();
    if (registry == nullptr) return;
    ChannelTable* channels = ChannelTable::Instance();
    // Media that held the channel have yielded; the answer changes nothing.
    if (channels != nullptr) channels->Claim(this, kFeedChannel);
    StreamFeed* feed = nullptr;
    try {
        feed = registry->OpenFeed(stream_id, kFeedStartPosition, kFeedBlockSize);
    } catch (...) {
        if (channels != nullptr) channels->Release(this, kFeedChannel);
        throw;
    }
    feed_ = feed;
    fed_stream_ = stream_id;
    feed->Listeners().Subscribe(this);
    // Small streams are read to their end inside Start: everything that
    // follows (the next load, the screen entered) may already have happened
    // when it returns.
    feed->Start();
}

void ContextManager::StopFeed() {
    StreamFeed* feed = feed_;
    if (feed == nullptr) return;
    feed->Listeners().Unsubscribe(this);
    feed_ = nullptr;
    fed_stream_ = 0;
    // Closed from inside its own notification, the feed finishes once that
    // notification is over; the registry deletes it later.
    if (StreamRegistry* registry = StreamRegistry::Instance()) registry->CloseFeed(feed);
    if (ChannelTable* channels = ChannelTable::Instance()) channels->Release(this, kFeedChannel);
}

void ContextManager::StreamOpened(uint16_t, uint32_t, uint32_t) {}

void ContextManager::BlockStarted(uint16_t, uint32_t) {}

void ContextManager::StreamEnded(uint16_t stream_id) {
    if (feed_ == nullptr || stream_id != fed_stream_) return;
    StopFeed();
    if (stream_id == boot_stream_) {
        GoToScreen(first_screen_, kBootSwitchFreezeFlag);
    } else if (loading_context_ != 0) {
        // The stream ended before its declaration 16 (damaged title data):
        // its declarations are all there are, so the context counts as
        // complete rather than blocking every later load and switch.
        ContextComplete(loading_context_);
    }
    // Contexts asked for while this stream was fed, also when the first
    // screen could not be switched to.
    ProcessQueue();
}

void ContextManager::StreamClosed(uint16_t stream_id) {
    if (feed_ == nullptr || stream_id != fed_stream_) return;
    // Whoever closed it has it now: closing it again from inside its close
    // would break the feed. The queue is left as it is.
    feed_->Listeners().Unsubscribe(this);
    feed_ = nullptr;
    fed_stream_ = 0;
    if (ChannelTable* channels = ChannelTable::Instance()) channels->Release(this, kFeedChannel);
}

// ---- The queue ----

void ContextManager::ProcessQueue() {
    // While a stream is fed the queue waits for its end: taking a context out
    // now would only put it back last.
    if (feed_ != nullptr || queue_.IsEmpty()) return;
    RequestContext(static_cast<uint16_t>(queue_.PopFront()));
}

void ContextManager::Dequeue(uint16_t context_id) {
    if (!IsQueued(context_id)) return;
    queue_.Remove(static_cast<int16_t>(context_id));
    // Its load will not come now.
    EndRequest(context_id);
}

bool ContextManager::IsQueued(uint16_t context_id) const { return queue_.Find(static_cast<int16_t>(context_id)) != 0; }

void ContextManager::Enqueue(uint16_t context_id) { queue_.AddUnique(static_cast<int16_t>(context_id)); }

// ---- Contexts ----

bool ContextManager::IsLoaded(uint16_t context_id) {
    TitleDictionary* dictionary = Dictionary();
    return dictionary != nullptr && dictionary->GetLoadedContext(context_id) != nullptr;
}

bool ContextManager::AwaitsNeededContext(uint16_t context_id) const {
    const TitleDictionary* dictionary = Dictionary();
    const ContextDeclaration* declaration =
        dictionary != nullptr ? dictionary->GetContextDeclaration(context_id) : nullptr;
    if (declaration == nullptr) return false;
    for (const uint16_t needed_id : declaration->needed_contexts) {
        if (IsQueued(needed_id) || (needed_id != 0 && needed_id == loading_context_)) return true;
    }
    return false;
}

uint16_t ContextManager::ScreenContext(uint16_t screen_id) const {
    const TitleDictionary* dictionary = Dictionary();
    return dictionary != nullptr ? dictionary->ScreenContext(screen_id) : 0;
}

void ContextManager::RequestContext(uint16_t context_id) {
    if (IsLoaded(context_id)) {
        if (current_screen_ != 0 && context_id != loading_context_) {
            PostToCurrentScreen(kContextAlreadyLoaded, ScriptValue::OfActorId(context_id));
        }
        // Nothing loads for this request: a load in progress answers only
        // the request that started it.
        EndRequest(context_id);
        // The pending screen's context was loaded before the switch: queued
        // behind the contexts the screen needs, it is entered once they are in.
        if (pending_screen_ != 0 && context_id == ScreenContext(pending_screen_)) EnterPendingScreenWhenReady();
        if (loading_context_ == 0) ProcessQueue();
        return;
    }
    TitleDictionary* dictionary = Dictionary();
    const ContextDeclaration* declaration =
        dictionary != nullptr ? dictionary->GetContextDeclaration(context_id) : nullptr;
    if (declaration == nullptr) {
        // Never loadable, so never queued; the contexts behind it go on.
        EndRequest(context_id);
        if (loading_context_ == 0) ProcessQueue();
        return;
    }
    if (loading_context_ != 0 || feed_ != nullptr) {
        // One queue entry, so one load, answers only the first of the
        // requests that wait for it.
        if (IsQueued(context_id)) {
            EndRequest(context_id);
        } else {
            Enqueue(context_id);
        }
        return;
    }
    // Set before the feed starts: the declaration 16 may come inside it.
    loading_context_ = context_id;
    try {
        StartFeed(declaration->stream_id);
    } catch (...) {
        loading_context_ = 0;
        throw;
    }
}

void ContextManager::CancelContextLoad() {
    if (feed_ == nullptr) return;
    if (PlatformHooks* hooks = Hooks()) hooks->LoadCancelled(pending_screen_);
    loading_context_ = 0;
    StopFeed();
    ProcessQueue();
}

void ContextManager::EndRequest(uint16_t context_id) {
    if (PlatformHooks* hooks = Hooks()) hooks->RequestEnded(context_id);
}

void ContextManager::PostContextReleased(uint16_t context_id) {
    PostToCurrentScreen(kContextReleased, ScriptValue::OfActorId(context_id));
}

void ContextManager::PostContextNotLoaded(uint16_t context_id) {
    PostToCurrentScreen(kContextNotLoaded, ScriptValue::OfActorId(context_id));
}

void ContextManager::ContextComplete(uint16_t context_id) {
    if (context_id != 0 && context_id == loading_context_) ContextLoaded();
    if (pending_screen_ != 0 && context_id == ScreenContext(pending_screen_)) EnterPendingScreenWhenReady();
}

void ContextManager::ContextLoaded() {
    if (current_screen_ != 0) {
        PostToCurrentScreen(kContextLoaded, ScriptValue::OfActorId(loading_context_));
        if (PlatformHooks* hooks = Hooks()) hooks->ContextLoaded(pending_screen_);
    } else {
        // During a switch no screen hears of the load, but a request that
        // froze the stage for it must still hear that it is over.
        EndRequest(loading_context_);
    }
    loading_context_ = 0;
}

// ---- Screens ----

void ContextManager::GoToScreen(uint16_t screen_id, int32_t freeze_flag) {
    if (pending_screen_ != 0 || screen_id == 0) return;
    const uint16_t context_id = ScreenContext(screen_id);
    if (context_id == 0) return;
    TitleDictionary* dictionary = Dictionary();
    // An undeclared context never loads: switching to its screen would leave
    // the switch pending for ever, and every later one ignored.
    if (dictionary->GetContextDeclaration(context_id) == nullptr) return;

    pending_screen_ = screen_id;
    if (PlatformHooks* hooks = Hooks()) hooks->SwitchBegun(screen_id, freeze_flag);
    LeaveCurrentScreen();

    if (const ContextDeclaration* declaration = dictionary->GetContextDeclaration(context_id)) {
        // A copy: marking and loading must not depend on the declaration staying put.
        const std::vector<uint16_t> needed = declaration->needed_contexts;
        for (const uint16_t needed_id : needed) {
            if (!IsLoaded(needed_id) && needed_id != loading_context_) Enqueue(needed_id);
            dictionary->MarkContextNeeded(needed_id);
        }
    }
    if (IsLoaded(context_id) && context_id != loading_context_ && !AwaitsNeededContext(context_id)) {
        // Complete already, so no declaration 16 will come for it.
        EnterPendingScreen();
    } else {
        Enqueue(context_id);
    }
    if (loading_context_ == 0) ProcessQueue();
}

void ContextManager::EnterPendingScreenWhenReady() {
    const uint16_t context_id = ScreenContext(pending_screen_);
    // A context the screen needs is still to come: the queue reaches the
    // screen's context again after it.
    if (AwaitsNeededContext(context_id)) {
        Enqueue(context_id);
    } else {
        EnterPendingScreen();
    }
}

void ContextManager::EnterPendingScreen() {
    current_screen_ = pending_screen_;
    PostToCurrentScreen(kContextEntered);
    if (PlatformHooks* hooks = Hooks()) hooks->ScreenEntered(current_screen_);
    pending_screen_ = 0;
}

void ContextManager::LeaveCurrentScreen() {
    if (current_screen_ == 0) return;
    const uint16_t screen_id = current_screen_;
    const uint16_t context_id = ScreenContext(screen_id);
    if (context_id != 0) {
        TitleDictionary* dictionary = Dictionary();
        if (Actor* screen = dictionary->GetActor(screen_id)) {
            // Handed over at once, not queued: the title deletes its screen
            // object before the context's actors go.
            const uint32_t serial = screen->Serial();
            const ActorEvent left(screen_id, serial, kContextLeft);
            if (script_event_hook_ != nullptr) script_event_hook_(left, screen_id, serial);
            if (Actor* still_there = dictionary->GetActor(screen_id, serial)) still_there->HandleEvent(left);
        }
        dictionary->UnloadContext(context_id);
        if (PlatformHooks* hooks = Hooks()) hooks->ContextUnloaded(context_id);
        const ContextDeclaration* declaration = dictionary->GetContextDeclaration(context_id);
        StreamFileCache* cache = StreamFileCache::Instance();
        if (declaration != nullptr && declaration->file_id != 0 && cache != nullptr) {
            cache->ForgetFile(declaration->file_id);
        }
    }
    current_screen_ = 0;
}

void ContextManager::PostToCurrentScreen(uint32_t event_id, const ScriptValue& argument) {
    if (current_screen_ == 0) return;
    EventLoop* loop = EventLoop::Instance();
    if (loop == nullptr) return;
    uint32_t serial = 0;
    if (TitleDictionary* dictionary = Dictionary()) {
        if (const Actor* screen = dictionary->GetActor(current_screen_)) serial = screen->Serial();
    }
    loop->PostEvent(ActorEvent(current_screen_, serial, event_id, argument));
}

// ---- Declarations and channels ----

int ContextManager::ReadDeclaration(DataReader& reader, uint16_t tag) {
    if (tag == kContextComplete) {
        int16_t context_id = 0;
        reader.ReadInt16(context_id);
        if (!reader.HasError()) ContextComplete(static_cast<uint16_t>(context_id));
        return 0;
    }
    if (tag == kFirstScreen) {
        int16_t unused = 0;
        int16_t screen_id = 0;
        reader.ReadInt16(unused).ReadInt16(screen_id);
        if (!reader.HasError()) first_screen_ = static_cast<uint16_t>(screen_id);
        return 0;
    }
    return 1;
}

int ContextManager::YieldChannel(int) { return kClaimRefused; }

}  // namespace vardo
