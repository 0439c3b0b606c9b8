/*
 * Feeds the event loop scripted messages and those of message sources. Pumping stops once an event
 * is posted, a quit is reached or nothing is left. Optional callbacks do the sound, idle and
 * end-of-pass work.
 */
#include "engine/runtime/events/headless_pump.h"

#include <utility>

#include "engine/runtime/events/clock.h"

namespace vardo {

void HeadlessPump::ScriptMessage(Message message) { script_.push_back({std::move(message), false}); }

void HeadlessPump::ScriptQuit() { script_.push_back({Message(), true}); }

// Needs a non-empty script; false tells the caller that a quit was taken.
bool HeadlessPump::DeliverOne() {
    // Taken off first: a message may script further messages.
    ScriptedMessage message = std::move(script_.front());
    script_.pop_front();
    if (message.quit) {
        EventLoop* loop = EventLoop::Instance();
        if (loop != nullptr) loop->RequestQuit();
        return false;
    }
    if (message.action) message.action();
    return true;
}

void HeadlessPump::PumpMessages() {
    ++pump_count_;
    const EventLoop* loop = EventLoop::Instance();
    const uint32_t posted_before = loop != nullptr ? loop->PostedCount() : 0;
    for (;;) {
        if (loop != nullptr && loop->PostedCount() != posted_before) return;
        if (DeliverSourceMessage()) continue;
        if (script_.empty()) return;
        if (!DeliverOne()) return;
    }
}

// Message sources are not served here, and an empty script also ends the loop.
void HeadlessPump::RunModalLoop() {
    modal_loop_flag_ = 1;
    while (!script_.empty()) {
        if (!DeliverOne()) return;
        if (modal_loop_flag_ != 1) return;
    }
}

void HeadlessPump::TickClock() {
    Clock* clock = Clock::Instance();
    if (clock != nullptr) clock->Tick();
}

void HeadlessPump::ServiceSound() {
    if (sound_service_) sound_service_();
}

void HeadlessPump::FrameworkIdle(int32_t count) {
    if (idle_hook_) idle_hook_(count);
    // Runs after the hook, so an event the hook posts cancels the wait.
    WaitIfPassWasQuiet();
}

void HeadlessPump::EndPass() {
    if (pass_hook_) pass_hook_();
}

}  // namespace vardo
