#pragma once
// The engine's main loop and its internal event queue. Everything after
// start-up happens inside one EventLoop::Run: clock ticks, posted events,
// platform messages, idle work and sound service, pass after pass, until a
// stop is asked for. The loop reaches the platform only through MessagePump.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/events/events.h"
#include "engine/runtime/core/pooled_list.h"

namespace vardo {

// Something that wants a say in how the loop idles. Poll answers 0 (send the
// idle event, so the stage redraws), 1 (no preference) or 2 (let the
// framework idle instead).
class IdleClient {
public:
    virtual ~IdleClient() = default;
    virtual int Poll() = 0;
};

// Messages that reach the main loop from outside the window system (the wave
// player's done notices). A pump delivers them among its own, one at a time,
// and counts them as waiting platform messages.
class MessageSource {
public:
    virtual ~MessageSource() = default;
    virtual bool IsMessageWaiting() = 0;
    // Delivers the oldest waiting message.
    virtual void DeliverMessage() = 0;
};

// The loop's window onto the platform: one object, reached through
// Instance(), which the constructor sets and the destructor clears.
class MessagePump {
public:
    MessagePump();
    virtual ~MessagePump();

    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    static MessagePump* Instance();

    // 1 when a platform message waits.
    virtual int IsMessagePending() = 0;
    // Delivers platform messages until one of them posts an engine event or
    // none is left.
    virtual void PumpMessages() = 0;
    // The nested loop of a modal state; returns once the modal state ends.
    virtual void RunModalLoop() = 0;
    // Ends the nested loop.
    virtual void EndModalLoop() = 0;
    // Fires the due timers.
    virtual void TickClock() {}
    // 2 when any idle client answers 2, else 0 when any answers 0, else 1
    // (also with no clients). Every client is asked, even after a 2.
    virtual int PollIdleClients();
    // Regular sound work, once per pass.
    virtual void ServiceSound() {}
    // The pass is over: the platform shows what changed on the screen.
    virtual void EndPass() {}
    // The platform's own idle processing; count grows by one per call and
    // restarts at 0 after the loop sends an idle event.
    virtual void FrameworkIdle(int32_t count) { (void)count; }

    // A null source is ignored; a source removes itself before it goes.
    void AddMessageSource(MessageSource* source);
    void RemoveMessageSource(MessageSource* source);

    // A null client is ignored.
    void AddIdleClient(IdleClient* client);
    // Removes the first registration of the client; nothing when absent.
    void RemoveIdleClient(IdleClient* client);

    // The longest idle wait while idle clients are registered: they are
    // polled on every pass (a playing stream movie updates its frames there),
    // so the passes must keep coming.
    static constexpr double kIdleClientWaitSeconds = 0.010;
    // The longest idle wait otherwise. What the title times runs on the
    // clock's timers, whose next due time ends the wait, or arrives as a
    // platform message, which ends it at once; this only bounds the rest (a
    // second copy's request to raise the window, say).
    static constexpr double kLongestIdleWaitSeconds = 0.050;

    // Replaces the wait of WaitIfPassWasQuiet with a step of the caller's
    // (tests count passes or move a manual clock instead of waiting); an
    // empty function restores the wait.
    void SetIdleSleep(std::function<void()> sleep);

protected:
    // Whether a message source has a message waiting.
    bool IsSourceMessageWaiting();
    // Delivers one message of the first source that has one; false when
    // none waited.
    bool DeliverSourceMessage();

    // For FrameworkIdle: after a pass that did no work and left no event
    // posted (and is not the loop's last) the loop would come straight back
    // with nothing to do, so it waits, rather than spin a core while the
    // title is idle, for the next platform message or the clock's next due
    // timer, whichever comes first, and never longer than the bounds above.
    void WaitIfPassWasQuiet();
    // Returns when a platform message arrives or `longest` has passed. The
    // default only sleeps: it knows of no messages.
    virtual void WaitForMessage(Time longest);

private:
    std::vector<IdleClient*> idle_clients_;
    std::vector<MessageSource*> message_sources_;
    std::function<void()> idle_sleep_;
};

class EventLoop {
public:
    EventLoop();
    // Deletes every event still queued.
    ~EventLoop();

    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    static EventLoop* Instance();

    // Queues a clone of the event (the caller keeps its own) and answers the
    // posted count after this post. The count never resets; it wraps.
    uint32_t PostEvent(const Event& event);

    // The main loop; a call while it already runs returns at once. Needs a
    // MessagePump (throws EX_EventLoopStateCantHappen without one). An
    // exception from inside a pass leaves Run with the running flag cleared.
    void Run();
    // The loop ends after the current pass.
    void Stop();
    // A quit or close request: stops the loop after this pass and leaves any
    // modal state, so the loop cannot go on for ever.
    void RequestQuit();
    // Stores the modal flag; clearing it also ends the pump's modal loop.
    void SetModal(int32_t flag);

    // Moves the posted events to the dispatch queue and hands them to the
    // listeners in order. Events posted meanwhile wait for the next pass.
    void DispatchEvents();
    // Hands the idle-pass event straight to the listeners (it is not queued).
    void SendIdleEvent();

    int HasPostedEvents() const { return posted_queue_.IsEmpty() ? 0 : 1; }
    uint32_t PostedCount() const { return posted_count_; }
    int32_t IdleCount() const { return idle_count_; }
    int32_t ModalFlag() const { return modal_flag_; }
    bool IsRunning() const { return running_flag_ != 0; }
    // Whether the current (or last) pass dispatched events or pumped
    // messages; the pump's idle step sleeps only after a pass without work.
    bool PassDidWork() const { return work_flag_ != 0; }
    // Whether the loop ends after the current pass.
    bool IsStopping() const { return stop_flag_ != 0; }

private:
    void RunPass(MessagePump& pump);

    PooledList<std::unique_ptr<Event>> posted_queue_{5};
    PooledList<std::unique_ptr<Event>> dispatch_queue_{5};
    int32_t idle_count_ = 0;
    uint32_t posted_count_ = 0;
    int32_t modal_flag_ = 0;
    int32_t stop_flag_ = 0;
    int32_t running_flag_ = 0;
    int32_t work_flag_ = 0;
};

}  // namespace vardo
