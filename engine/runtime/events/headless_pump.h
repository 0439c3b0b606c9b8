#pragma once
// A MessagePump without a window system: its messages are scripted actions,
// delivered in order, and a scripted quit asks the loop to quit. For tests and
// for running a title with no display.

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/runtime/events/event_loop.h"

namespace vardo {

class HeadlessPump final : public MessagePump {
public:
    using Message = std::function<void()>;

    HeadlessPump() = default;

    // Queues a message; delivering it runs the action.
    void ScriptMessage(Message message);
    // Queues a quit message; delivering it calls EventLoop::RequestQuit.
    void ScriptQuit();
    size_t ScriptedCount() const { return script_.size(); }

    int IsMessagePending() override { return !script_.empty() || IsSourceMessageWaiting() ? 1 : 0; }
    // Delivers messages, the message sources' first, until one of them posts
    // an engine event, a quit is delivered or none is left.
    void PumpMessages() override;
    // Delivers messages until the modal state ends or a quit is delivered.
    // With nothing left to deliver nothing could end it, so it returns and
    // the loop carries on with its passes.
    void RunModalLoop() override;
    void EndModalLoop() override { modal_loop_flag_ = 0; }
    // Ticks the engine clock when one exists.
    void TickClock() override;
    // Runs the sound service, when one is set.
    void ServiceSound() override;
    // Runs the idle hook, when one is set, then waits after a pass that did
    // no work (see WaitIfPassWasQuiet).
    void FrameworkIdle(int32_t count) override;
    // Runs the pass hook, when one is set: the end of every pass, busy or
    // idle, where a window's pump presents the frame.
    void EndPass() override;

    void SetSoundService(std::function<void()> service) { sound_service_ = std::move(service); }
    void SetIdleHook(std::function<void(int32_t count)> hook) { idle_hook_ = std::move(hook); }
    void SetPassHook(std::function<void()> hook) { pass_hook_ = std::move(hook); }

    // Calls of PumpMessages so far.
    int32_t PumpCount() const { return pump_count_; }
    bool InModalLoop() const { return modal_loop_flag_ == 1; }

private:
    struct ScriptedMessage {
        Message action;
        bool quit = false;
    };

    // Delivers the oldest message; false when it was the quit message.
    bool DeliverOne();

    std::deque<ScriptedMessage> script_;
    std::function<void()> sound_service_;
    std::function<void(int32_t)> idle_hook_;
    std::function<void()> pass_hook_;
    int32_t pump_count_ = 0;
    int32_t modal_loop_flag_ = 0;
};

}  // namespace vardo
