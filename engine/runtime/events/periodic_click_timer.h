#pragma once
// A timer that tells the platform every so often (50 s from the bring-up)
// that the title is still running, so that the screen saver never starts
// while a child watches without touching anything. The next period starts
// when the timer fires, so a late firing is not caught up.
//
// It never produces input: nothing reaches the stage, so no "click anywhere"
// handler can fire from it.

#include <functional>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class PeriodicClickTimer final : public ClockClient {
public:
    // The interval the bring-up gives it.
    static constexpr Time kBringUpInterval{50.0};

    using ClickAction = std::function<void()>;

    // Arms the timer on the engine clock, when there is one. Each firing runs
    // the action, by default the platform's KeepDisplayAwake.
    explicit PeriodicClickTimer(Time interval, ClickAction click = {});
    // Removes the timer.
    ~PeriodicClickTimer() override;
    PeriodicClickTimer(const PeriodicClickTimer&) = delete;
    PeriodicClickTimer& operator=(const PeriodicClickTimer&) = delete;

    // Runs the action and arms the timer again one interval from now.
    void TimerExpired(const TimerNotice& notice) override;

    const TimerBinding& Binding() const { return binding_; }
    Time Interval() const { return interval_; }

private:
    // Fires once; TimerExpired arms it again, so each period is measured from
    // the firing.
    TimerBinding binding_{this, 0, 0};
    Time interval_;
    ClickAction click_;
};

}  // namespace vardo
