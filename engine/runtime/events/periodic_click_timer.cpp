/*
 * Runs an action periodically by adding a one-shot clock timer at construction and again after
 * each expiry.
 */
#include "engine/runtime/events/periodic_click_timer.h"

#include <utility>

#include "platform/display_awake.h"

namespace vardo {

// An empty action is replaced here, so TimerExpired can call click_ without testing it.
PeriodicClickTimer::PeriodicClickTimer(Time interval, ClickAction click)
    : interval_(interval), click_(click ? std::move(click) : ClickAction(platform::KeepDisplayAwake)) {
    if (Clock* clock = Clock::Instance()) clock->AddTimer(&binding_, interval_);
}

PeriodicClickTimer::~PeriodicClickTimer() { RemoveClockTimer(&binding_); }

void PeriodicClickTimer::TimerExpired(const TimerNotice&) {
    click_();
    if (Clock* clock = Clock::Instance()) clock->AddTimer(&binding_, interval_);
}

}  // namespace vardo
