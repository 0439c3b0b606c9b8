#pragma once
// Loads the title's contexts and switches its screens.
//
// A title is divided into contexts: each is a stream of declarations
// (actors, script functions, global values) that must be loaded before its
// screen can be shown, and each screen actor belongs to one context (the
// title header's screen-to-context pairs). The context manager feeds the
// boot stream at start, loads contexts one at a time from their streams
// through a first-in first-out queue, switches from screen to screen
// (leaving and unloading the old screen's context, loading what the new one
// needs, entering it) and reports every step to the current screen actor as
// an actor event. It also holds the data rates that the stream movie and the
// stream copier read.
//
// Only one stream is fed at a time: a context asked for while any feed is
// open (the boot stream's included) waits in the queue.
//
// It reads declarations 16 (a context's declarations are complete) and 46
// (the first screen) for the title dictionary, holds channel 1 of the device
// channels while it feeds a stream (and never yields it), and follows the
// feed it opens.
//
// One instance, made by the bring-up after the actor classes are registered
// and destroyed by the tear-down; reached through Instance(). Main thread
// only: declaration 16 arrives from inside a block read of the feed.

#include <cstdint>

#include "engine/runtime/title/actor_event_listener.h"
#include "engine/runtime/core/array.h"
#include "engine/runtime/title/declaration_handler.h"
#include "engine/runtime/title/device_channels.h"
#include "engine/runtime/streams/feed_listener.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/streams/stream_copier.h"

namespace vardo {

class StreamFeed;

class ContextManager final : public DeclarationHandler,
                             public ChannelHolder,
                             public FeedListener,
                             public CopyRateSource {
public:
    // Declarations it reads.
    static constexpr uint16_t kContextComplete = 16;
    static constexpr uint16_t kFirstScreen = 46;

    // The channel held while a stream is fed.
    static constexpr int kFeedChannel = 1;
    // How the feeds it opens read their streams.
    static constexpr uint32_t kFeedStartPosition = 0;
    static constexpr uint32_t kFeedBlockSize = 0x20000;

    // Rates, bytes per second, at construction.
    static constexpr uint32_t kDefaultPreloadFeedRate = 256000;
    static constexpr uint32_t kDefaultPlayFeedRate = 256000;
    static constexpr uint32_t kDefaultDataRateCeiling = 204800;

    // The freeze flag of the switch to the first screen.
    static constexpr int32_t kBootSwitchFreezeFlag = 1;

    // Reads its declarations for the title dictionary and paces the stream
    // file cache's copies, when they exist.
    ContextManager();
    // Empties the queue, cancels a running load (so tear-down never opens a
    // feed), then leaves the dictionary and the cache.
    ~ContextManager() override;
    ContextManager(const ContextManager&) = delete;
    ContextManager& operator=(const ContextManager&) = delete;

    static ContextManager* Instance();

    // ---- Screens and contexts ----

    // Feeds the boot stream; when it ends, the first screen (declaration 46)
    // is switched to with the freeze flag 1. Ignored while a stream is fed.
    void Start(uint16_t boot_stream_id);

    // Switches to the screen: the old screen is left (event 28, its context
    // unloaded), the contexts the new screen's context needs and then that
    // context are loaded through the queue, and the screen is entered
    // (event 18) when its context is complete. A screen whose context is
    // loaded already is entered at once when nothing it needs is missing,
    // else when the queue reaches its context. Ignored while another switch
    // is pending, and for a screen without a declared context.
    void GoToScreen(uint16_t screen_id, int32_t freeze_flag);

    // A context that is loaded answers event 46 to the current screen; one
    // that is not is loaded now when nothing is fed, else queued. A context
    // the title does not declare is not loaded. A request that neither starts
    // a load nor queues one is over at once, and one taken out of the queue
    // when it is dropped: the platform hooks hear of it (RequestEnded).
    void RequestContext(uint16_t context_id);

    // Stops the load in progress and goes on with the queue; nothing when no
    // stream is fed.
    void CancelContextLoad();

    // Events 47 and 48 to the current screen, the context id as argument.
    void PostContextReleased(uint16_t context_id);
    void PostContextNotLoaded(uint16_t context_id);

    // The load queue: first in, first out, each context once. Taking a
    // context out ends the request that queued it (RequestEnded).
    void Dequeue(uint16_t context_id);
    bool IsQueued(uint16_t context_id) const;
    // Appends the context unless it is queued already.
    void Enqueue(uint16_t context_id);

    // The context of the screen's first screen-to-context pair; 0 when none.
    uint16_t ScreenContext(uint16_t screen_id) const;

    // The title's hook, handed the context-left event (28) before the screen
    // actor gets it; none until the title installs it.
    void SetScriptEventHook(ActorEventListener::ScriptEventHook hook) { script_event_hook_ = hook; }
    ActorEventListener::ScriptEventHook Hook() const { return script_event_hook_; }

    // ---- Rates, bytes per second ----

    // The rate a stream movie gives its feed while it fills its buffers; 0
    // means no pacing.
    uint32_t PreloadFeedRate() const { return preload_feed_rate_; }
    void SetPreloadFeedRate(uint32_t rate) { preload_feed_rate_ = rate; }
    // The rate a stream movie gives its feed once it plays, and the pace of
    // the stream copier's blocks.
    uint32_t PlayFeedRate() const override { return play_feed_rate_; }
    void SetPlayFeedRate(uint32_t rate) { play_feed_rate_ = rate; }
    // The most of the measured CD data rate a stream movie uses, and what it
    // uses when nothing was measured.
    uint32_t DataRateCeiling() const { return data_rate_ceiling_; }
    void SetDataRateCeiling(uint32_t rate) { data_rate_ceiling_ = rate; }

    // ---- What it is doing ----

    // The screen being switched to; 0 when no switch is under way.
    uint16_t PendingScreen() const { return pending_screen_; }
    // The screen shown; 0 when none.
    uint16_t CurrentScreen() const { return current_screen_; }
    // The context whose stream is fed; 0 when none.
    uint16_t LoadingContext() const { return loading_context_; }
    uint16_t FirstScreen() const { return first_screen_; }
    uint16_t BootStream() const { return boot_stream_; }
    // The stream of the open feed; 0 when none.
    uint16_t FedStream() const { return fed_stream_; }
    bool IsFeeding() const { return feed_ != nullptr; }
    // The open feed, or none; the stream registry owns it.
    StreamFeed* Feed() const { return feed_; }
    const ShortArray& Queue() const { return queue_; }

    // ---- The title dictionary's declaration handler ----
    // 16: one int16, a context whose declarations are complete. 46: two
    // int16 fields, the second the first screen. Both answer 0; any other
    // tag answers 1.
    int ReadDeclaration(DataReader& reader, uint16_t tag) override;

    // ---- The device channels' holder: it never yields ----
    int YieldChannel(int channel) override;

    // ---- The feed's listener ----
    void StreamOpened(uint16_t stream_id, uint32_t end_position, uint32_t block_size) override;
    void BlockStarted(uint16_t stream_id, uint32_t block_number) override;
    // The end of the fed stream: the feed is closed; after the boot stream
    // the first screen is switched to, after a context's stream the queue
    // goes on.
    void StreamEnded(uint16_t stream_id) override;
    // The fed stream's feed was closed from elsewhere: it is forgotten.
    void StreamClosed(uint16_t stream_id) override;

private:
    void StartFeed(uint16_t stream_id);
    void StopFeed();
    void ProcessQueue();
    // Tells the hooks that a request for the context gets no load of its own.
    void EndRequest(uint16_t context_id);

    // Declaration 16's steps.
    void ContextComplete(uint16_t context_id);
    void ContextLoaded();
    // The pending screen's context is complete: the screen is entered
    // unless a context it needs is still queued or loading.
    void EnterPendingScreenWhenReady();
    void EnterPendingScreen();
    void LeaveCurrentScreen();

    // An actor event to the current screen, with the screen actor's serial
    // (0 when the actor does not exist); nothing without a current screen.
    void PostToCurrentScreen(uint32_t event_id, const ScriptValue& argument = ScriptValue());
    static bool IsLoaded(uint16_t context_id);
    // A context the given one needs is still queued or loading.
    bool AwaitsNeededContext(uint16_t context_id) const;

    uint32_t preload_feed_rate_ = kDefaultPreloadFeedRate;
    uint32_t play_feed_rate_ = kDefaultPlayFeedRate;
    uint32_t data_rate_ceiling_ = kDefaultDataRateCeiling;
    uint16_t pending_screen_ = 0;
    uint16_t current_screen_ = 0;
    uint16_t loading_context_ = 0;
    uint16_t first_screen_ = 0;
    uint16_t boot_stream_ = 0;
    uint16_t fed_stream_ = 0;
    // Owned by the stream registry; ours from OpenFeed to CloseFeed.
    StreamFeed* feed_ = nullptr;
    ShortArray queue_;
    ActorEventListener::ScriptEventHook script_event_hook_ = nullptr;
};

}  // namespace vardo
