#include "engine/runtime/events/clock.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/events/event_loop.h"
#include "platform/clock.h"

namespace vardo {

namespace {

Clock* the_clock = nullptr;

// Every timer ever made gets the next id; the first is 1 and the count wraps.
uint16_t last_timer_id = 0;

uint16_t NewTimerId() { return ++last_timer_id; }

}  // namespace

Time ClockClient::CurrentTime(uint32_t) {
    const Clock* clock = Clock::Instance();
    return clock != nullptr ? clock->Now() : Time();
}

Clock::Clock() : Listener(kTimerEventType), base_time_(PlatformTime()) {
    timers_.reserve(5);
    the_clock = this;
}

Clock::~Clock() {
    if (the_clock == this) the_clock = nullptr;
}

Clock* Clock::Instance() { return the_clock; }

// Engine time runs in whole milliseconds of the platform's monotonic clock.
Time Clock::PlatformTime() {
    return Time(static_cast<double>(platform::SystemClock().NowMilliseconds()) / 1000.0);
}

Time Clock::Now() const { return (paused_flag_ != 0 ? pause_time_ : PlatformTime()) - base_time_; }

void Clock::Pause() {
    if (paused_flag_ != 0) return;
    pause_time_ = PlatformTime();
    paused_flag_ = 1;
}

void Clock::Resume() {
    if (paused_flag_ == 0) return;
    base_time_ = base_time_ + (PlatformTime() - pause_time_);
    pause_time_ = Time();
    paused_flag_ = 0;
}

void Clock::AddTimer(TimerBinding* binding, Time interval) {
    if (binding == nullptr) return;
    RemoveTimer(binding);
    TimerEntry entry;
    entry.interval = interval;
    entry.binding = binding;
    entry.timer_id = NewTimerId();
    entry.due = binding->client->CurrentTime(binding->word) + interval;
    timers_.push_back(entry);
}

void Clock::RemoveTimer(const TimerBinding* binding) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [binding](const TimerEntry& e) { return e.binding == binding; });
    if (it != timers_.end()) timers_.erase(it);
}

const TimerEntry* Clock::TimerOf(const TimerBinding* binding) const {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [binding](const TimerEntry& e) { return e.binding == binding; });
    return it != timers_.end() ? &*it : nullptr;
}

TimerEntry* Clock::FindById(uint16_t timer_id) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [timer_id](const TimerEntry& e) { return e.timer_id == timer_id; });
    return it != timers_.end() ? &*it : nullptr;
}

namespace {

// Engine time counts whole milliseconds, but as seconds in a double: a due
// time worked out as start + interval can differ from the clock's own reading
// of the same millisecond by a rounding step, which would hold the timer back
// a whole pass. Within half a millisecond is the same millisecond.
constexpr double kSameMillisecond = 0.0005;

bool IsDue(Time due, Time now) { return due.seconds <= now.seconds + kSameMillisecond; }

}  // namespace

void Clock::Tick() {
    std::vector<TimerEntry> due_timers;
    // By index: a client answering its time is not expected to touch the
    // timers, but the walk stays in bounds if it does.
    for (size_t i = 0; i < timers_.size(); ++i) {
        const TimerBinding& binding = *timers_[i].binding;
        const Time now = binding.client->CurrentTime(binding.word);
        if (i >= timers_.size()) break;
        if (IsDue(timers_[i].due, now)) {
            TimerEntry copy = timers_[i];
            copy.fire_time = now;
            due_timers.push_back(copy);
        }
    }
    std::stable_sort(due_timers.begin(), due_timers.end(), [](const TimerEntry& a, const TimerEntry& b) {
        const Time late_a = a.fire_time - a.due;
        const Time late_b = b.fire_time - b.due;
        if (late_a != late_b) return late_a > late_b;
        return a.timer_id < b.timer_id;
    });

    EventLoop* loop = EventLoop::Instance();
    if (loop == nullptr) return;
    for (const TimerEntry& entry : due_timers) loop->PostEvent(TimerEvent(entry.due, entry.timer_id));
}

Time Clock::UntilNextDue(Time longest) {
    Time wait = longest;
    // By index, as in Tick.
    for (size_t i = 0; i < timers_.size(); ++i) {
        const TimerBinding& binding = *timers_[i].binding;
        const Time now = binding.client->CurrentTime(binding.word);
        if (i >= timers_.size()) break;
        const Time left = timers_[i].due - now;
        if (left < wait) wait = left;
    }
    return wait.seconds > 0.0 ? wait : Time();
}

void Clock::HandleEvent(const Event& event) {
    if (event.Type() != kTimerEventType || event.Subtype() != kTimerDue) return;
    const auto* timer_event = dynamic_cast<const TimerEvent*>(&event);
    if (timer_event == nullptr) return;

    const uint16_t id = timer_event->TimerId();
    const TimerEntry* entry = FindById(id);
    if (entry == nullptr) return;  // removed since the tick
    const TimerEntry fired = *entry;
    fired.binding->client->TimerExpired(TimerNotice(fired.binding->client, fired.binding->word));

    // The client may have removed or replaced its timer meanwhile.
    TimerEntry* still_armed = FindById(id);
    if (still_armed == nullptr) return;
    if (still_armed->binding->repeat_flag != 0) {
        const TimerBinding& binding = *still_armed->binding;
        const Time now = binding.client->CurrentTime(binding.word);
        still_armed = FindById(id);
        if (still_armed != nullptr) still_armed->due = NextDueTime(still_armed->due, still_armed->interval, now);
    } else {
        timers_.erase(timers_.begin() + (still_armed - timers_.data()));
    }
}

Time NextDueTime(Time due, Time interval, Time now) {
    if (!(interval.seconds > 0.0)) return now;
    if (!IsDue(due, now)) return due;
    const double periods = std::max(1.0, std::floor((now.seconds - due.seconds) / interval.seconds) + 1.0);
    double next = due.seconds + periods * interval.seconds;
    // Rounding can leave the sum on or just before now.
    if (IsDue(next, now)) next = now.seconds + interval.seconds;
    return Time(next);
}

void RemoveClockTimer(const TimerBinding* binding) {
    Clock* clock = Clock::Instance();
    if (clock != nullptr) clock->RemoveTimer(binding);
}

}  // namespace vardo
