#pragma once
// A timer of the title that runs on the engine clock itself: started, it
// fires at each moment of its list (seconds from the start), calling its
// callback or, without one, sending title event 31 (the elapsed
// milliseconds) to its owner, and one clock pass after the last moment it
// reports its end as a clip does (event 3). Moments are kept to their planned
// offsets from the start, however late a firing is handled.
//
// It may repeat: repeat mode n plays the list n times each time the timer is
// started (the owner sees the one end after the last), -1 for ever (the
// owner never sees an end). An empty list ends on the next clock pass, with
// argument 0, so a timer repeating for ever runs one cycle per pass. Pause
// stops it where it is; Resume does nothing, so only Play or Stop leave a
// pause.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/runtime/events/clock.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/proxies/media_control.h"
#include "title/framework/base/name_record.h"

namespace vardo {

// The one pending clock timer of a clock client: setting it replaces the
// one before; it is removed from the clock when it goes.
class ClientTimer {
public:
    explicit ClientTimer(ClockClient& client) : client_(client) {}
    ~ClientTimer() { Remove(); }
    ClientTimer(const ClientTimer&) = delete;
    ClientTimer& operator=(const ClientTimer&) = delete;

    // Due one interval (0 when negative) after the client's time; nothing
    // without a clock.
    void Set(Time interval);
    void Remove();
    bool IsSet() const { return binding_ != nullptr; }

private:
    ClockClient& client_;
    std::unique_ptr<TimerBinding> binding_;
};

class CycleTimer : public ContextChild, public ClockClient, public MediaControl {
public:
    static constexpr int32_t kRepeatForEver = -1;

    // Called at each moment; FireCount is already counted for it.
    using Callback = std::function<void()>;

    // A copy of the moments; repeat mode 1.
    CycleTimer(std::span<const double> moments, EventTarget* owner, ContextHolder* holder, Callback callback = {});
    ~CycleTimer() override;

    static constexpr ProxyKind Kind() { return ProxyKind::kTimer; }
    // The source of its events: an empty name and no actor.
    const NameRecord& Record() const { return record_; }

    // The remaining repeats take the mode too.
    void SetRepeatMode(int32_t mode);
    int32_t RepeatMode() const { return repeat_mode_; }
    // The moments fired since the last start; the number of the period that
    // ended last (1 for the first).
    int32_t FireCount() const { return fire_count_; }
    int32_t CurrentPeriod() const { return fire_count_; }
    // At an end: plays again (true) while repeats remain or for ever; false
    // lets the end go on to the owner.
    bool RepeatAfterEnd();
    // Counts a fire; answers false.
    bool CountFire();

    // 1: OnStarted, 3: RepeatAfterEnd, 31: CountFire; what these do not take
    // goes to the owner, or counts as taken without one.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // From the first moment, with the repeats of the repeat mode.
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() override { return playing_; }
    bool IsPaused() override { return paused_; }
    bool OnStarted() override;

    void TimerExpired(const TimerNotice& notice) override;

private:
    // A play of the list, keeping the remaining repeats.
    void PlayCycle();
    // Sets the timer for the next moment, measured from the start; true
    // when no moment is left.
    bool ScheduleNext(Time base);
    int32_t MillisecondsSinceStart(Time now) const;

    NameRecord record_;
    int32_t repeat_mode_ = 1;
    int32_t remaining_repeats_ = 1;
    int32_t fire_count_ = 0;
    ClientTimer timer_{*this};
    Time start_time_;
    Time pause_time_;
    bool playing_ = false;
    bool paused_ = false;
    Callback callback_;
    std::vector<Time> moments_;
    size_t next_moment_ = 0;
    bool finished_ = false;
};

// Actions run when their times have come, in the order of their due times,
// each measured from the queue's base time. Each runs once a Start; one
// added while the queue runs is timed at once, and one already due (even
// earlier than some that ran) runs on the next clock pass.
class TimedActionQueue : public ContextChild, public ClockClient {
public:
    using Action = std::function<void()>;

    explicit TimedActionQueue(ContextHolder* holder);
    ~TimedActionQueue() override;

    static constexpr ProxyKind Kind() { return ProxyKind::kTimedActionQueue; }

    // Kept in order of due time, after those due at the same time.
    void Add(Time due, Action action);
    // The base time becomes now, every action is to run again and the first
    // is timed; from inside an action too, whose pass then ends.
    void Start();
    // No action is run any more until the next Start.
    void Stop();
    // Stop, and every action goes.
    void Clear();
    size_t Size() const { return entries_.size(); }

    // Runs every action that is due, then times the next.
    void TimerExpired(const TimerNotice& notice) override;

private:
    struct Entry {
        Time due;
        Action action;
        bool ran = false;
    };

    Time Elapsed();
    // The earliest entry not yet run; none when every one has.
    Entry* NextToRun();
    // The timer set for the next entry to run, while the queue runs.
    void TimeNext();

    std::vector<Entry> entries_;
    bool running_ = false;
    // Counts the Starts, for a pass whose action starts the queue again.
    uint32_t starts_ = 0;
    ClientTimer timer_{*this};
    Time base_time_;
};

}  // namespace vardo
