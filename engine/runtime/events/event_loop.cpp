#include "engine/runtime/events/event_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/events/clock.h"

namespace vardo {

namespace {

MessagePump* the_pump = nullptr;
EventLoop* the_loop = nullptr;

// Clears a flag when the scope ends, also when an exception unwinds through it.
class FlagReset {
public:
    explicit FlagReset(int32_t& flag) : flag_(flag) {}
    ~FlagReset() { flag_ = 0; }
    FlagReset(const FlagReset&) = delete;
    FlagReset& operator=(const FlagReset&) = delete;

private:
    int32_t& flag_;
};

}  // namespace

MessagePump::MessagePump() { the_pump = this; }

MessagePump::~MessagePump() {
    if (the_pump == this) the_pump = nullptr;
}

MessagePump* MessagePump::Instance() { return the_pump; }

int MessagePump::PollIdleClients() {
    int answer = 1;
    // A client may add or remove clients while it is polled.
    const std::vector<IdleClient*> clients = idle_clients_;
    for (IdleClient* client : clients) {
        if (client == nullptr) continue;
        const int reply = client->Poll();
        if (reply == 2) {
            answer = 2;
        } else if (reply == 0 && answer != 2) {
            answer = 0;
        }
    }
    return answer;
}

void MessagePump::SetIdleSleep(std::function<void()> sleep) { idle_sleep_ = std::move(sleep); }

void MessagePump::WaitIfPassWasQuiet() {
    const EventLoop* loop = EventLoop::Instance();
    // An event posted during the pass (an idle client's, say) is due now, and
    // a loop asked to stop (at the session's end, say) ends after this pass.
    if (loop != nullptr && (loop->PassDidWork() || loop->HasPostedEvents() != 0 || loop->IsStopping())) return;
    if (idle_sleep_) {
        idle_sleep_();
        return;
    }
    Time wait(idle_clients_.empty() ? kLongestIdleWaitSeconds : kIdleClientWaitSeconds);
    if (Clock* clock = Clock::Instance()) wait = clock->UntilNextDue(wait);
    if (wait.seconds > 0.0) WaitForMessage(wait);
}

void MessagePump::WaitForMessage(Time longest) {
    std::this_thread::sleep_for(std::chrono::duration<double>(longest.seconds));
}

void MessagePump::AddMessageSource(MessageSource* source) {
    if (source != nullptr) message_sources_.push_back(source);
}

void MessagePump::RemoveMessageSource(MessageSource* source) {
    auto it = std::find(message_sources_.begin(), message_sources_.end(), source);
    if (it != message_sources_.end()) message_sources_.erase(it);
}

bool MessagePump::IsSourceMessageWaiting() {
    for (MessageSource* source : message_sources_) {
        if (source->IsMessageWaiting()) return true;
    }
    return false;
}

bool MessagePump::DeliverSourceMessage() {
    // A delivery may add or remove sources.
    const std::vector<MessageSource*> sources = message_sources_;
    for (MessageSource* source : sources) {
        if (std::find(message_sources_.begin(), message_sources_.end(), source) == message_sources_.end()) continue;
        if (!source->IsMessageWaiting()) continue;
        source->DeliverMessage();
        return true;
    }
    return false;
}

void MessagePump::AddIdleClient(IdleClient* client) {
    if (client != nullptr) idle_clients_.push_back(client);
}

void MessagePump::RemoveIdleClient(IdleClient* client) {
    auto it = std::find(idle_clients_.begin(), idle_clients_.end(), client);
    if (it != idle_clients_.end()) idle_clients_.erase(it);
}

EventLoop::EventLoop() { the_loop = this; }

EventLoop::~EventLoop() {
    if (the_loop == this) the_loop = nullptr;
}

EventLoop* EventLoop::Instance() { return the_loop; }

uint32_t EventLoop::PostEvent(const Event& event) {
    posted_queue_.Append(event.Clone());
    return ++posted_count_;
}

void EventLoop::Run() {
    if (running_flag_ != 0) return;
    MessagePump* pump = MessagePump::Instance();
    if (pump == nullptr) throw EX_EventLoopStateCantHappen();

    stop_flag_ = 0;
    running_flag_ = 1;
    // A later Run must not mistake a loop left by an exception for a nested call.
    FlagReset running(running_flag_);
    do {
        RunPass(*pump);
    } while (stop_flag_ == 0);
}

void EventLoop::RunPass(MessagePump& pump) {
    pump.TickClock();

    work_flag_ = 0;
    if (!posted_queue_.IsEmpty()) {
        DispatchEvents();
        work_flag_ = 1;
    }
    if (pump.IsMessagePending() == 1) {
        pump.PumpMessages();
        work_flag_ = 1;
    }

    const int answer = pump.PollIdleClients();
    if ((work_flag_ == 0 && answer != 0) || answer == 2) {
        pump.FrameworkIdle(idle_count_);
        idle_count_ = static_cast<int32_t>(static_cast<uint32_t>(idle_count_) + 1u);  // wraps, never overflows
    } else {
        SendIdleEvent();
        idle_count_ = 0;
    }

    pump.ServiceSound();
    pump.EndPass();

    if (modal_flag_ == 1) pump.RunModalLoop();
}

void EventLoop::Stop() { stop_flag_ = 1; }

void EventLoop::RequestQuit() {
    Stop();
    SetModal(0);
}

void EventLoop::SetModal(int32_t flag) {
    modal_flag_ = flag;
    if (flag == 0) {
        MessagePump* pump = MessagePump::Instance();
        if (pump != nullptr) pump->EndModalLoop();
    }
}

void EventLoop::DispatchEvents() {
    // Whatever a pass cut short by an exception left in the dispatch queue is
    // dropped here, as the posted events take its place.
    dispatch_queue_.TakeAll(posted_queue_);
    std::unique_ptr<Event> event;
    while (dispatch_queue_.RemoveHead(event) == 0) {
        ListenerRegistry* registry = ListenerRegistry::Instance();
        if (registry != nullptr) registry->Dispatch(*event);
        event.reset();
    }
}

void EventLoop::SendIdleEvent() {
    ListenerRegistry* registry = ListenerRegistry::Instance();
    if (registry != nullptr) registry->Dispatch(IntEvent(kIdlePass, 0));
}

}  // namespace vardo
