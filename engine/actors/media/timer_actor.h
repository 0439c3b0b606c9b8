#pragma once
// The timer actor (class 6) runs its cue handlers (event 5, each keyed by a
// time) as the engine clock reaches its start time plus each cue's time. It
// posts no actor events: it reports its start (kind 0), every cue (1), a
// stop (2) and running out of cues (3) through the media-clock hook, which
// the title's timer proxies turn into ticks. Paused time does not count.

#include <cstdint>
#include <memory>

#include "engine/runtime/core/geometry.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/title/actor.h"

namespace vardo {

class TimerActor final : public Actor, public ClockClient {
public:
    static constexpr uint16_t kClassId = 6;

    // Script methods.
    static constexpr uint16_t kStartMethod = 206;
    static constexpr uint16_t kStopMethod = 207;
    static constexpr uint16_t kPauseMethod = 208;
    static constexpr uint16_t kResumeMethod = 209;
    static constexpr uint16_t kBusyMethod = 372;
    static constexpr uint16_t kPausedMethod = 373;

    TimerActor(uint16_t id, LoadedContext* context);
    ~TimerActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kClassId; }

    void Start();
    void Stop();
    void Pause();
    // While paused, goes on; stopped with the flag 1, starts.
    void Resume(int32_t flag);

    // ClockClient: the cue timer, on the engine clock.
    void TimerExpired(const TimerNotice& notice) override;

    // From Start until it stops or runs out of cues, paused or not.
    bool IsRunning() const { return running_; }
    bool IsPaused() const { return paused_; }
    Time StartTime() const { return start_time_; }
    Time LastCueTime() const { return last_cue_time_; }

private:
    // Arms the cue timer for the next cue, measured from `reference`; false
    // when no cue is left.
    bool ScheduleNextCue(Time reference);
    void Reset();
    void CancelCueTimer();
    static Time Now();

    std::unique_ptr<TimerBinding> cue_timer_;
    Time start_time_;
    Time last_cue_time_ = Time(-1.0);
    Time pause_time_;
    // Kept apart from the times: a timer may start while the clock reads 0.
    bool running_ = false;
    bool paused_ = false;
    // Counts starts and resets, so a cue pass learns that a handler it ran
    // stopped or restarted the timer.
    uint32_t run_ = 0;
    // Shared with the cue pass, which learns from it that a handler it ran
    // destroyed the actor.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vardo
