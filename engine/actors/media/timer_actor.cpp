/*
 * Plays a list of timed cues against the engine clock with one clock timer, which is armed for a
 * single cue at a time. Start arms it for the first cue; each expiry runs the due cue's handlers
 * and arms the timer for the next, until no cue is left and the timer resets itself. Handlers and
 * the media-clock hook can call back into the timer or destroy it, so Start and TimerExpired check
 * alive_ and then run_ before they touch members again.
 */
#include "engine/actors/media/timer_actor.h"

#include <optional>

#include "engine/actors/media/cue_handlers.h"
#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/stage/method_arguments.h"

namespace vardo {

namespace {

constexpr uint32_t kCueTimerWord = 1;

}  // namespace

TimerActor::TimerActor(uint16_t id, LoadedContext* context) : Actor(id, context) {}

// Start and TimerExpired hold their own copies of the shared flag, so they can still read it once
// the actor is gone.
TimerActor::~TimerActor() {
    *alive_ = false;
    CancelCueTimer();
}

Time TimerActor::Now() {
    const Clock* clock = Clock::Instance();
    return clock != nullptr ? clock->Now() : Time();
}

void TimerActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                              const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kStartMethod: Start(); return;
        case kStopMethod: Stop(); return;
        case kPauseMethod: Pause(); return;
        case kResumeMethod: Resume(args.Flag(0) ? 1 : 0); return;
        case kBusyMethod: result.SetFloat(running_ ? 1.0 : 0.0); return;
        case kPausedMethod: result.SetFloat(paused_ ? 1.0 : 0.0); return;
        default: Actor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
}

// The clock holds a raw pointer to the binding, so the binding is removed there before it is
// freed.
void TimerActor::CancelCueTimer() {
    if (cue_timer_ == nullptr) return;
    RemoveClockTimer(cue_timer_.get());
    cue_timer_.reset();
}

void TimerActor::Reset() {
    CancelCueTimer();
    // Minus 1 lies before a cue at time 0, so that cue is still found.
    last_cue_time_ = Time(-1.0);
    pause_time_ = Time();
    start_time_ = Time();
    running_ = false;
    paused_ = false;
    ++run_;
}

// The result tells whether a cue is left, not whether a timer was armed: without a clock it is
// still true, so the run does not count as finished.
bool TimerActor::ScheduleNextCue(Time reference) {
    const std::optional<Time> next = NextCueTime(Handlers(), last_cue_time_);
    if (!next) return false;
    Clock* clock = Clock::Instance();
    if (clock == nullptr) return true;
    if (cue_timer_ == nullptr) cue_timer_ = std::make_unique<TimerBinding>(this, kCueTimerWord, 0);
    // With a start of 10 and a cue at 5, a reference of 12 gives a delay of 3; a reference of 16
    // gives -1, which becomes 0, so a late cue is due at once.
    const double delay = start_time_.seconds + next->seconds - reference.seconds;
    clock->AddTimer(cue_timer_.get(), Time(delay > 0.0 ? delay : 0.0));
    return true;
}

void TimerActor::Start() {
    const std::shared_ptr<bool> alive = alive_;
    Reset();
    start_time_ = Now();
    running_ = true;
    // Copied after Reset, which changes run_ itself.
    const uint32_t run = run_;
    CallMediaClockHook(*this, Time(0.0), kMediaClockStarted);
    // The hook may have stopped, restarted or deleted the timer.
    if (!*alive || run != run_) return;
    if (!ScheduleNextCue(start_time_)) {
        Reset();
        CallMediaClockHook(*this, Now(), kMediaClockEnded);
    }
}

void TimerActor::Stop() {
    // There is no test for running: a timer that is already idle still reports a stop.
    Reset();
    CallMediaClockHook(*this, Now(), kMediaClockStopped);
}

void TimerActor::Pause() {
    if (!running_ || paused_) return;
    pause_time_ = Now();
    paused_ = true;
    CancelCueTimer();
}

void TimerActor::Resume(int32_t flag) {
    if (paused_) {
        const Time now = Now();
        // Moves the start by the length of the pause. Started at 10, paused at 12 and resumed at
        // 20, the start becomes 18: 2 seconds have still elapsed, and a cue at 5 is 3 seconds
        // away.
        start_time_ = start_time_ + (now - pause_time_);
        pause_time_ = Time();
        paused_ = false;
        ScheduleNextCue(now);
        return;
    }
    if (!running_ && flag == 1) Start();
}

void TimerActor::TimerExpired(const TimerNotice&) {
    if (!running_ || paused_) return;
    const std::shared_ptr<bool> alive = alive_;
    const Time now = Now();
    const Time elapsed = now - start_time_;
    const std::optional<Time> cue = NextCueTime(Handlers(), last_cue_time_);
    if (!cue) return;
    // Set before scheduling, so that the search moves on to the following cue. That cue is armed
    // before the handlers run, so a handler that stops or pauses the timer cancels it too.
    last_cue_time_ = *cue;
    CancelCueTimer();
    const bool ran_out = !ScheduleNextCue(now);
    const uint32_t run = run_;
    RunCueHandlers(Handlers(), *cue);
    if (!*alive) return;
    CallMediaClockHook(*this, elapsed, kMediaClockCue);
    // A handler or the hook stopped, restarted or deleted the timer: what it
    // did stands.
    if (!*alive || run != run_ || !ran_out) return;
    Reset();
    CallMediaClockHook(*this, Now(), kMediaClockEnded);
}

}  // namespace vardo
