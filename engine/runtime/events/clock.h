#pragma once
// Engine time and timers. The clock measures engine time from the platform's
// monotonic clock and can be paused. Timers belong to clock clients and are
// measured on each client's own time. A tick does not call the clients: it
// posts one TimerEvent per due timer, and when the clock, as the listener of
// timer events, receives one, it calls the client and re-arms or removes the
// timer.

#include <cstdint>
#include <vector>

#include "engine/runtime/events/events.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

// Base of timer owners.
class ClockClient {
public:
    virtual ~ClockClient() = default;
    // The time against which this client's timers are measured; the engine
    // clock's Now unless the client keeps its own (a media time, say).
    virtual Time CurrentTime(uint32_t word);
    virtual void TimerExpired(const TimerNotice& notice) = 0;
};

// The owner side of one timer, made and kept by the client; the clock only
// points at it.
struct TimerBinding {
    TimerBinding(ClockClient* c, uint32_t w, int32_t repeat) : client(c), word(w), repeat_flag(repeat) {}

    ClockClient* client;
    uint32_t word;        // handed back to the client with every notice
    int32_t repeat_flag;  // non-zero: re-armed after firing; zero: fires once
};

// One armed timer.
struct TimerEntry {
    Time due;       // client time at which it fires
    Time interval;
    TimerBinding* binding = nullptr;
    uint16_t timer_id = 0;
    Time fire_time;  // client time at which a tick found it due
};

// The one clock, reached through Instance(), which the constructor sets and
// the destructor clears. It does not register itself; bring-up does.
class Clock final : public Listener {
public:
    Clock();
    ~Clock() override;

    static Clock* Instance();

    // Arms a timer for the binding, due one interval after the client's
    // current time; a timer the binding already had is replaced.
    void AddTimer(TimerBinding* binding, Time interval);
    // Removes the binding's timer; nothing when it has none.
    void RemoveTimer(const TimerBinding* binding);

    // Posts a TimerEvent for every timer whose due time has come, the latest
    // first and, for equal lateness, the oldest first. Due times do not move.
    void Tick();
    // Fires the timer named by a TimerEvent and re-arms or removes it.
    void HandleEvent(const Event& event) override;

    // Engine time: stands still while paused.
    Time Now() const;
    void Pause();
    void Resume();
    bool IsPaused() const { return paused_flag_ != 0; }

    // How long until the earliest timer is due, each measured on its own
    // client's time, but no longer than `longest`; 0 when one is due already.
    // The main loop waits this long when it has nothing to do.
    Time UntilNextDue(Time longest);

    // The binding's armed timer, or null.
    const TimerEntry* TimerOf(const TimerBinding* binding) const;
    size_t TimerCount() const { return timers_.size(); }

private:
    static Time PlatformTime();
    TimerEntry* FindById(uint16_t timer_id);

    std::vector<TimerEntry> timers_;
    Time base_time_;
    Time pause_time_;
    int32_t paused_flag_ = 0;
};

// RemoveTimer on the clock, when one exists.
void RemoveClockTimer(const TimerBinding* binding);

// The due time after a repeating timer fired: the first whole interval after
// now, missed periods skipped. An interval of 0 or less re-arms at now, so the
// timer fires once per tick and never loops.
Time NextDueTime(Time due, Time interval, Time now);

}  // namespace vardo
