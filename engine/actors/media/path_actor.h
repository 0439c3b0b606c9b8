#pragma once
// The path actor (class 4): an invisible interpolator that moves a point in
// a straight line from a start point to an end point, over a duration or in
// a number of steps, stepping at its step rate on the engine clock. Every
// step posts event 29 (scripts read the point and move what they like to
// it); the step that arrives posts 17, and a stop posts 34.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/runtime/core/geometry.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/title/actor.h"

namespace vardo {

class PathActor final : public Actor, public ClockClient {
public:
    static constexpr uint16_t kClassId = 4;

    // Parameters.
    static constexpr uint16_t kStartPointParameter = 1550;
    static constexpr uint16_t kEndPointParameter = 1551;
    static constexpr uint16_t kStepCountParameter = 1552;
    static constexpr uint16_t kStepRateParameter = 1553;
    static constexpr uint16_t kDurationParameter = 1554;

    // Script methods.
    static constexpr uint16_t kStartMethod = 206;
    static constexpr uint16_t kStopMethod = 207;
    static constexpr uint16_t kPauseMethod = 208;
    static constexpr uint16_t kResumeMethod = 209;
    static constexpr uint16_t kCurrentXMethod = 233;
    static constexpr uint16_t kCurrentYMethod = 234;
    static constexpr uint16_t kSetStartMethod = 242;
    static constexpr uint16_t kSetEndMethod = 243;
    static constexpr uint16_t kSetStepCountMethod = 244;
    static constexpr uint16_t kSetStepRateMethod = 245;
    static constexpr uint16_t kSetDurationMethod = 262;
    static constexpr uint16_t kProgressMethod = 263;
    static constexpr uint16_t kBusyMethod = 372;
    static constexpr uint16_t kPausedMethod = 373;
    static constexpr uint16_t kStartXMethod = 425;
    static constexpr uint16_t kStartYMethod = 426;
    static constexpr uint16_t kEndXMethod = 427;
    static constexpr uint16_t kEndYMethod = 428;
    static constexpr uint16_t kDurationMethod = 429;

    enum PlayState : int32_t { kStopped = 1, kMoving = 2, kPaused = 3 };

    PathActor(uint16_t id, LoadedContext* context);
    ~PathActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kClassId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    void OnLoaded() override { loaded_ = true; }
    void HandleEvent(const ActorEvent& event) override;

    void Start();
    void Stop();
    // In any state, a stopped path too.
    void Pause();
    // While paused, goes on; neither paused nor moving with the flag 1, starts.
    void Resume(int32_t flag);
    // 0 to 1: the part of the duration gone (paused time excluded), or of
    // the steps done.
    double Progress() const;

    // ClockClient: the step timer, on the engine clock.
    void TimerExpired(const TimerNotice& notice) override;

    int32_t GetPlayState() const { return play_state_; }
    Point CurrentPoint() const { return current_; }
    uint16_t StepsDone() const { return steps_done_; }
    Time StartClockTime() const { return start_clock_time_; }
    bool IsEndPending() const { return end_pending_; }
    bool IsLoaded() const { return loaded_; }
    bool HasStepTimer() const;

private:
    void ScheduleStep();
    void PostEvent(uint32_t event_id);
    static Time EngineNow();

    int32_t play_state_ = kStopped;
    Point start_point_{-1, -1};
    Point end_point_{-1, -1};
    int16_t step_count_ = 0;
    double step_rate_ = 10.0;
    Time duration_;
    Time start_clock_time_;
    Time pause_time_;
    bool duration_mode_ = false;
    Point current_{-1, -1};
    uint16_t steps_done_ = 0;
    TimerBinding step_timer_;
    // Seconds between steps; none when the rate is not positive, and the
    // path then never steps. A path never started steps at the default rate.
    std::optional<double> step_interval_ = 1.0 / 10.0;
    // System time at which the last step was due.
    double next_due_ = 0.0;
    bool loaded_ = false;
    bool end_pending_ = false;
    bool stop_while_pending_ = false;
};

}  // namespace vardo
