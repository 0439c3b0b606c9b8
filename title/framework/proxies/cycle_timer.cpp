/*
 * Drives two kinds of timed work from the engine clock, both through a small wrapper that holds at
 * most one pending clock timer. In the cycle timer, a firing moment sets up the next one before
 * the callback or tick goes out, and an end passes through its own event handler, which either
 * starts another cycle or lets the owner hear of it. The action queue keeps its entries sorted by
 * due time, runs the due ones in one pass, then times the first one left.
 */
#include "title/framework/proxies/cycle_timer.h"

#include <utility>

#include "engine/runtime/core/numeric.h"

namespace vardo {
namespace {

Time Now() {
    const Clock* clock = Clock::Instance();
    return clock != nullptr ? clock->Now() : Time();
}

}  // namespace

// ---- ClientTimer ----

void ClientTimer::Set(Time interval) {
    Clock* clock = Clock::Instance();
    if (clock == nullptr) return;
    Remove();
    binding_ = std::make_unique<TimerBinding>(&client_, 0, 0);
    clock->AddTimer(binding_.get(), interval.seconds > 0.0 ? interval : Time());
}

void ClientTimer::Remove() {
    if (binding_ == nullptr) return;
    // The clock was given a raw pointer to the binding, so it must let go of it before the binding
    // is destroyed.
    RemoveClockTimer(binding_.get());
    binding_.reset();
}

// ---- CycleTimer ----

CycleTimer::CycleTimer(std::span<const double> moments, EventTarget* owner, ContextHolder* holder, Callback callback)
    : ContextChild(holder), MediaControl(owner), callback_(std::move(callback)), moments_(moments.begin(), moments.end()) {}

CycleTimer::~CycleTimer() = default;

void CycleTimer::SetRepeatMode(int32_t mode) {
    repeat_mode_ = mode;
    remaining_repeats_ = mode;
}

// Counts down before testing: with mode 3 the ends leave 2, then 1, then 0, so two more cycles
// follow the first and the third end is passed on.
bool CycleTimer::RepeatAfterEnd() {
    if (repeat_mode_ == kRepeatForEver) {
        PlayCycle();
        return true;
    }
    --remaining_repeats_;
    if (remaining_repeats_ > 0) {
        PlayCycle();
        return true;
    }
    return false;
}

bool CycleTimer::CountFire() {
    ++fire_count_;
    return false;
}

bool CycleTimer::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    bool taken = false;
    switch (event) {
        case TitleEvent::kMediaStarted: taken = OnStarted(); break;
        case TitleEvent::kMediaEnded: taken = RepeatAfterEnd(); break;
        case TitleEvent::kTimerTick: taken = CountFire(); break;
        default: break;
    }
    if (taken) return true;
    EventTarget* owner = Owner();
    return owner == nullptr || owner->HandleEvent(event, source, argument);
}

void CycleTimer::Play() {
    remaining_repeats_ = repeat_mode_;
    PlayCycle();
}

void CycleTimer::PlayCycle() {
    // Stop leaves this flag alone; still set from the cycle before, it would make the first expiry
    // count as the end.
    finished_ = false;
    Stop();
    start_time_ = Now();
    playing_ = true;
    HandleEvent(TitleEvent::kMediaStarted, &record_, 0);
    // The owner may have stopped the timer meanwhile.
    if (!playing_ || paused_ || timer_.IsSet()) return;
    if (ScheduleNext(start_time_)) {
        // An empty list ends on the next pass, as the last moment of a full one does.
        finished_ = true;
        timer_.Set(0.0);
    }
}

void CycleTimer::Pause() {
    if (!playing_ || paused_) return;
    pause_time_ = Now();
    paused_ = true;
    timer_.Remove();
}

// The remaining repeats are kept, since PlayCycle calls this between the cycles of one run.
void CycleTimer::Stop() {
    timer_.Remove();
    start_time_ = Time();
    pause_time_ = Time();
    playing_ = false;
    paused_ = false;
    fire_count_ = 0;
    next_moment_ = 0;
}

bool CycleTimer::OnStarted() {
    fire_count_ = 0;
    return false;
}

void CycleTimer::TimerExpired(const TimerNotice&) {
    if (!playing_) return;
    timer_.Remove();
    const Time now = Now();
    if (finished_) {
        HandleEvent(TitleEvent::kMediaEnded, &record_, moments_.empty() ? 0 : MillisecondsSinceStart(now));
        return;
    }
    const int32_t elapsed = MillisecondsSinceStart(now);
    // The next moment is timed before anyone is told, so a handler that stops or replays the timer
    // has the last word. Nothing after the callback touches the object, which may be gone by then.
    if (ScheduleNext(now)) {
        finished_ = true;
        timer_.Set(0.0);
    }
    if (callback_) {
        CountFire();
        // A copy: the callback may delete or replace what it runs in.
        const Callback callback = callback_;
        callback();
    } else {
        HandleEvent(TitleEvent::kTimerTick, &record_, elapsed);
    }
}

// Measuring from the start keeps lateness from adding up: with moments 1.0 and 2.5, a first firing
// handled at 1.1 sets an interval of 1.4, not 1.5.
bool CycleTimer::ScheduleNext(Time base) {
    if (next_moment_ >= moments_.size()) return true;
    const Time moment = moments_[next_moment_++];
    timer_.Set(start_time_ + moment - base);
    return false;
}

int32_t CycleTimer::MillisecondsSinceStart(Time now) const { return SaturatingToInt((now - start_time_).seconds * 1000.0); }

// ---- TimedActionQueue ----

TimedActionQueue::TimedActionQueue(ContextHolder* holder) : ContextChild(holder) {}

TimedActionQueue::~TimedActionQueue() = default;

void TimedActionQueue::Add(Time due, Action action) {
    auto position = entries_.begin();
    while (position != entries_.end() && position->due <= due) ++position;
    entries_.insert(position, Entry{due, std::move(action)});
    // The new entry may be the next to run, or due already.
    TimeNext();
}

void TimedActionQueue::Start() {
    base_time_ = CurrentTime(0);
    for (Entry& entry : entries_) entry.ran = false;
    running_ = true;
    ++starts_;
    TimeNext();
}

void TimedActionQueue::Stop() {
    timer_.Remove();
    running_ = false;
}

void TimedActionQueue::Clear() {
    Stop();
    entries_.clear();
}

Time TimedActionQueue::Elapsed() { return CurrentTime(0) - base_time_; }

// The first entry not yet run is the earliest, as Add keeps the order. The pointer holds only
// until the entries change.
TimedActionQueue::Entry* TimedActionQueue::NextToRun() {
    for (Entry& entry : entries_) {
        if (!entry.ran) return &entry;
    }
    return nullptr;
}

void TimedActionQueue::TimerExpired(const TimerNotice&) {
    const Time elapsed = Elapsed();
    const uint32_t start = starts_;
    // Looked up again after each action: it may add, stop or clear. One that
    // starts the queue again ends the pass: the new round is timed from its
    // own base, never run at once.
    for (Entry* next = NextToRun(); running_ && starts_ == start && next != nullptr && next->due <= elapsed;
         next = NextToRun()) {
        // Marked before the call, because the action may add or clear entries and leave this
        // pointer dangling.
        next->ran = true;
        // A copy: the action may clear the queue it runs in.
        const Action action = next->action;
        if (action) action();
    }
    TimeNext();
}

void TimedActionQueue::TimeNext() {
    const Entry* next = running_ ? NextToRun() : nullptr;
    if (next == nullptr) {
        timer_.Remove();
        return;
    }
    // An overdue entry gives a negative interval, which the client timer turns into zero: due at 2
    // with 3 elapsed, it runs on the next pass.
    timer_.Set(next->due - Elapsed());
}

}  // namespace vardo
