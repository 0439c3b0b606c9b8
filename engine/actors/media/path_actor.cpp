/*
 * Moves a point along a line in timed steps and reports each step, the arrival and a stop as
 * events. Start sets the baselines and ScheduleStep arms the timer; each TimerExpired computes the
 * progress, moves the point, posts an event and arms the timer again until the path arrives.
 * Posted events come back through HandleEvent, which runs the script handlers. Two time sources
 * are involved: system time paces the steps, and engine time measures progress along a duration.
 * end_pending_ spans the gap between posting an end or stop and handling it.
 */
#include "engine/actors/media/path_actor.h"

#include <algorithm>

#include "engine/actors/stage/interpolation.h"
#include "engine/actors/stage/method_arguments.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/title/actor_event.h"
#include "platform/clock.h"

namespace vardo {

namespace {

constexpr uint32_t kStepTimerWord = 0;

double SystemNow() { return platform::SystemClock().NowSeconds(); }

}  // namespace

PathActor::PathActor(uint16_t id, LoadedContext* context)
    : Actor(id, context), step_timer_(this, kStepTimerWord, 0) {}

// The clock is given the address of step_timer_, a member, so the timer must be removed before the
// actor goes.
PathActor::~PathActor() { RemoveClockTimer(&step_timer_); }

Time PathActor::EngineNow() {
    const Clock* clock = Clock::Instance();
    return clock != nullptr ? clock->Now() : Time();
}

bool PathActor::HasStepTimer() const {
    const Clock* clock = Clock::Instance();
    return clock != nullptr && clock->TimerOf(&step_timer_) != nullptr;
}

// A value that fails to read leaves the old one in place. Step count and duration exclude each
// other: whichever is read last decides the mode.
void PathActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kStartPointParameter:
        case kEndPointParameter: {
            Point point;
            reader.ReadPoint(point);
            if (!reader.HasError()) (parameter_id == kStartPointParameter ? start_point_ : end_point_) = point;
            return;
        }
        case kStepCountParameter: {
            int16_t count = 0;
            reader.ReadInt16(count);
            if (reader.HasError()) return;
            step_count_ = count;
            duration_mode_ = false;
            return;
        }
        case kStepRateParameter: {
            double rate = 0.0;
            reader.ReadDouble(rate);
            if (!reader.HasError()) step_rate_ = rate;
            return;
        }
        case kDurationParameter: {
            Time duration;
            reader.ReadTime(duration);
            if (reader.HasError()) return;
            duration_ = duration;
            duration_mode_ = true;
            return;
        }
        default: Actor::ReadParameter(reader, parameter_id); return;
    }
}

void PathActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                             const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kStartMethod: Start(); return;
        case kStopMethod:
            // The path may have arrived with its end event not yet handled. Stop would then return
            // at once, as the state is already stopped, so this flag makes HandleEvent report that
            // end as a stop.
            if (end_pending_) stop_while_pending_ = true;
            Stop();
            return;
        case kPauseMethod: Pause(); return;
        case kResumeMethod: Resume(args.Flag(0) ? 1 : 0); return;
        case kCurrentXMethod: result.SetFloat(current_.x); return;
        case kCurrentYMethod: result.SetFloat(current_.y); return;
        case kSetStartMethod: start_point_ = Point(args.Integer(0), args.Integer(1)); return;
        case kSetEndMethod: end_point_ = Point(args.Integer(0), args.Integer(1)); return;
        case kSetStepCountMethod:
            step_count_ = SaturatingToShort(args.Number(0));
            duration_mode_ = false;
            return;
        // Negative rates become 0. A new rate takes effect at the next Start, which is where the
        // step interval is computed.
        case kSetStepRateMethod: step_rate_ = std::max(args.Number(0), 0.0); return;
        case kSetDurationMethod:
            duration_ = args.Seconds(0);
            duration_mode_ = true;
            return;
        // Progress is reported only while moving; a paused path answers 1 just like a stopped one.
        case kProgressMethod: result.SetFloat(play_state_ == kMoving ? Progress() : 1.0); return;
        // Paused counts as busy, and so does a finished path until its end or stop event has been
        // handled.
        case kBusyMethod: result.SetFloat(play_state_ != kStopped || end_pending_ ? 1.0 : 0.0); return;
        case kPausedMethod: result.SetFloat(play_state_ == kPaused ? 1.0 : 0.0); return;
        case kStartXMethod: result.SetFloat(start_point_.x); return;
        case kStartYMethod: result.SetFloat(start_point_.y); return;
        case kEndXMethod: result.SetFloat(end_point_.x); return;
        case kEndYMethod: result.SetFloat(end_point_.y); return;
        case kDurationMethod: result.SetTime(duration_); return;
        default: Actor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
}

double PathActor::Progress() const {
    double progress = 1.0;
    if (duration_mode_) {
        if (duration_.seconds > 0.0) {
            // Time left over total time: started at 10 s for 4 s, at 11 s this gives 1 - 3/4 =
            // 0.25. A duration of zero or less keeps the default 1, so the first step arrives.
            progress = 1.0 - (start_clock_time_.seconds + duration_.seconds - EngineNow().seconds) / duration_.seconds;
        }
    } else if (step_count_ != 0) {
        const double n = step_count_;
        // With 5 steps and 2 done this gives 1 - 3/5 = 0.4. A count of 0 arrives at the first
        // step.
        progress = 1.0 - (n - steps_done_) / n;
    }
    // NaN (a duration of NaN seconds, say) counts as arrived.
    if (!(progress >= 0.0)) return progress < 0.0 ? 0.0 : 1.0;
    return std::min(progress, 1.0);
}

void PathActor::Start() {
    current_ = start_point_;
    steps_done_ = 0;
    // A rate of 0 or less (or not a number) would never step: no timer.
    if (step_rate_ > 0.0) {
        step_interval_ = 1.0 / step_rate_;
    } else {
        // The path still counts as moving, but ScheduleStep arms nothing, so it neither steps nor
        // arrives by itself.
        step_interval_.reset();
    }
    // The baseline for the due times; ScheduleStep adds the interval, so the first step comes one
    // interval after the start.
    next_due_ = SystemNow();
    start_clock_time_ = EngineNow();
    play_state_ = kMoving;
    ScheduleStep();
}

void PathActor::ScheduleStep() {
    if (!step_interval_) return;
    Clock* clock = Clock::Instance();
    if (clock == nullptr) return;
    // Due times build on each other rather than on the moment the timer fired, so small delays
    // don't add up. At 0.1 s steps, a step due at 5.1 that runs at 5.13 is followed by one due at
    // 5.2, after 0.07 s.
    next_due_ += *step_interval_;
    const double now = SystemNow();
    double delay = next_due_ - now;
    // When the next due time has already passed, the step comes at once and the schedule restarts
    // from now, so missed steps aren't made up in a burst. The negated test catches NaN too.
    if (!(delay >= 0.0)) {
        delay = 0.0;
        next_due_ = now;
    }
    clock->AddTimer(&step_timer_, Time(delay));
}

void PathActor::TimerExpired(const TimerNotice&) {
    if (play_state_ != kMoving) return;
    // Counted before Progress is asked, so a path of 4 steps goes 0.25, 0.5, 0.75, 1 and arrives
    // on the fourth.
    ++steps_done_;
    const double progress = Progress();
    current_ = Point(InterpolateRounded(start_point_.x, end_point_.x, progress),
                     InterpolateRounded(start_point_.y, end_point_.y, progress));
    if (progress >= 1.0) {
        RemoveClockTimer(&step_timer_);
        play_state_ = kStopped;
        // The arriving step posts the end event only, without a step event.
        end_pending_ = true;
        PostEvent(kPathEnded);
        return;
    }
    PostEvent(kPathStepReached);
    ScheduleStep();
}

void PathActor::Stop() {
    // A path already stopped posts no second stop event.
    if (play_state_ == kStopped) return;
    RemoveClockTimer(&step_timer_);
    play_state_ = kStopped;
    end_pending_ = true;
    PostEvent(kPathStopped);
}

void PathActor::Pause() {
    RemoveClockTimer(&step_timer_);
    play_state_ = kPaused;
    pause_time_ = EngineNow();
}

void PathActor::Resume(int32_t flag) {
    if (play_state_ == kPaused) {
        // Shifts the start by the length of the pause, so paused time doesn't count. Started at
        // 10, paused at 12 and resumed at 15, the start becomes 13 and 2 seconds still count as
        // gone.
        start_clock_time_ = start_clock_time_ + (EngineNow() - pause_time_);
        play_state_ = kMoving;
        ScheduleStep();
        return;
    }
    // Starts over from the start point. A moving path ignores the call whatever the flag.
    if (play_state_ == kStopped && flag == 1) Start();
}

void PathActor::PostEvent(uint32_t event_id) {
    if (EventLoop* loop = EventLoop::Instance()) loop->PostEvent(ActorEvent(Id(), Serial(), event_id));
}

void PathActor::HandleEvent(const ActorEvent& event) {
    uint32_t event_id = event.EventId();
    switch (event_id) {
        case kPathEnded:
            end_pending_ = false;
            if (stop_while_pending_) {
                stop_while_pending_ = false;
                event_id = kPathStopped;
            }
            break;
        case kPathStepReached:
            // A step event still queued when the path paused or stopped is dropped, so scripts
            // don't see a step after that.
            if (play_state_ != kMoving) return;
            break;
        case kPathStopped:
            end_pending_ = false;
            stop_while_pending_ = false;
            break;
        default: return;
    }
    // Runs after the flags are cleared, so a handler for the end or stop no longer finds the path
    // busy on account of that event. An end changed to a stop above runs the stop handlers
    // instead.
    Handlers().RunAll(static_cast<uint16_t>(event_id), event.Argument());
}

}  // namespace vardo
