#pragma once
// The playable part of a proxy (sound, timer, sprite movie, stream movie,
// cycle timer): play, pause, resume, stop, the two state queries, and one
// hook for each media event the title cares about. The media events reach
// the hooks (1 started, 3 ended, 4 interrupted, 6 failed, 7 stopped); an
// event no hook takes goes to the owner once.
//
// A playable proxy is both an ActorProxy and a MediaControl; it gives both
// parts the same owner. ActorMediaControl is the part that drives the
// proxy's own actor.

#include <cstdint>

#include "title/framework/base/event_target.h"

namespace vardo {

class ActorLink;

class MediaControl : public EventTarget {
public:
    explicit MediaControl(EventTarget* owner = nullptr) : EventTarget(owner) {}

    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // The defaults do nothing and answer false.
    virtual void Play() {}
    virtual void Pause() {}
    virtual void Resume(uint8_t /*flag*/) {}
    virtual void Stop() {}
    virtual bool IsPlaying() { return false; }
    virtual bool IsPaused() { return false; }

    // The hooks, each true when it took the event; the argument is the
    // event's (elapsed milliseconds from the media clock, else 0).
    virtual bool OnStarted() { return false; }
    virtual bool OnEnded(int32_t /*argument*/) { return false; }
    virtual bool OnInterrupted(int32_t /*argument*/) { return false; }
    virtual bool OnFailed(int32_t /*argument*/) { return false; }
    virtual bool OnStopped(int32_t /*argument*/) { return false; }

protected:
    // The media events to their hooks, without passing anything on; true
    // when a hook took the event. Kinds with more layers call it first.
    bool TakeMediaEvent(TitleEvent event, const EventArgument& argument);
};

// A media control over an engine actor: 206 play, 208 pause, 209 resume
// (the flag as a bool, true when its byte is not 0), 207 stop, 372 and 373
// the queries (true when the answer is the bool true).
class ActorMediaControl : public MediaControl {
public:
    // The link must outlive this part (a proxy passes itself).
    ActorMediaControl(const ActorLink& link, EventTarget* owner) : MediaControl(owner), link_(link) {}

    void Play() override;
    void Pause() override;
    void Resume(uint8_t flag) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsPaused() override;

private:
    const ActorLink& link_;
};

}  // namespace vardo
