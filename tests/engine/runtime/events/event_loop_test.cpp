#include "engine/runtime/events/event_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/events/headless_pump.h"
#include "tests/support/recording_listener.h"

namespace vardo {
namespace {

using test_support::RecordingListener;

class ScriptedIdleClient final : public IdleClient {
public:
    explicit ScriptedIdleClient(std::function<int()> answer) : answer_(std::move(answer)) {}
    int Poll() override {
        ++polls;
        return answer_();
    }
    int polls = 0;

private:
    std::function<int()> answer_;
};

// An event kind that counts its live instances, to see what the loop deletes.
class CountedEvent final : public Event {
public:
    explicit CountedEvent(uint32_t type) : Event(type, 0) { ++live; }
    CountedEvent(const CountedEvent& other) : Event(other) { ++live; }
    ~CountedEvent() override { --live; }
    std::unique_ptr<Event> Clone() const override { return std::make_unique<CountedEvent>(*this); }
    static inline int live = 0;
};

const KeyEvent kKeyA(kKeyDown, 'a', 0);
const KeyEvent kKeyB(kKeyDown, 'b', 0);

// A loop with a headless pump. Each pass ends in the sound step, which counts
// it and stops the loop after the last planned pass.
class EventLoopTest : public ::testing::Test {
protected:
    EventLoopTest() {
        everything.Register();
        pump.SetIdleSleep([this] { ++sleeps; });
        pump.SetSoundService([this] {
            ++pass;
            if (on_pass_end) on_pass_end();
            if (pass >= pass_limit) loop.Stop();
        });
    }

    int32_t LastKeyCode() const {
        for (auto it = everything.received.rbegin(); it != everything.received.rend(); ++it) {
            if (const auto* key = dynamic_cast<const KeyEvent*>(it->get())) return key->KeyCode();
        }
        return -1;
    }

    ListenerRegistry registry;
    EventLoop loop;
    HeadlessPump pump;
    RecordingListener everything{kMouseEventType | kKeyEventType | kRefreshEventType | kTimerEventType};
    int pass = 0;
    int pass_limit = 10;
    int sleeps = 0;
    std::function<void()> on_pass_end;
};

TEST_F(EventLoopTest, IdleDecisionTable) {
    struct Pass {
        bool work;
        int answer;
        int32_t framework_idle;  // the count given, -1 when the idle event was sent instead
        bool slept;
    };
    const std::vector<Pass> plan = {
        {false, 1, 0, true},   // quiet passes: framework idle with a growing count
        {false, 1, 1, true},
        {false, 2, 2, true},
        {true, 2, 3, false},   // 2 wins even after work, but no sleep after work
        {true, 1, -1, false},  // work: the idle event, and the count starts again
        {false, 1, 0, true},
        {false, 0, -1, false},  // 0 asks for the idle event even on a quiet pass
        {true, 0, -1, false},
        {false, 2, 0, true},
    };
    ScriptedIdleClient client([&] { return plan[pass].answer; });
    pump.AddIdleClient(&client);
    std::vector<int32_t> framework_idle(plan.size(), -1);
    std::vector<int> idle_events(plan.size(), 0);
    std::vector<int> slept(plan.size(), 0);
    pump.SetIdleHook([&](int32_t count) { framework_idle[pass] = count; });
    // The pass hook ends every pass, busy or quiet (after the sound step
    // has counted it).
    std::vector<int> pass_ends(plan.size(), 0);
    pump.SetPassHook([&] { ++pass_ends[pass - 1]; });
    everything.on_event = [&](const Event& e) {
        if (e.Type() == kRefreshEventType && e.Subtype() == kIdlePass) ++idle_events[pass];
    };
    pump.SetIdleSleep([&] { ++slept[pass]; });
    on_pass_end = [&] {
        if (pass < static_cast<int>(plan.size()) && plan[pass].work) loop.PostEvent(kKeyA);
    };
    pass_limit = static_cast<int>(plan.size());
    if (plan[0].work) loop.PostEvent(kKeyA);

    loop.Run();

    ASSERT_EQ(pass, pass_limit);
    for (size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(framework_idle[i], plan[i].framework_idle);
        EXPECT_EQ(idle_events[i], plan[i].framework_idle < 0 ? 1 : 0);
        EXPECT_EQ(slept[i], plan[i].slept ? 1 : 0);
        EXPECT_EQ(pass_ends[i], 1);
    }
    EXPECT_FALSE(loop.IsRunning());
}

TEST_F(EventLoopTest, IdleClientAnswersCombine) {
    struct Case {
        std::vector<int> answers;
        int combined;
    };
    const Case cases[] = {
        {{}, 1}, {{1, 1}, 1}, {{1, 0}, 0}, {{0, 2}, 2}, {{2, 0}, 2}, {{2, 1, 0}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<ScriptedIdleClient>> clients;
        for (int a : c.answers) {
            clients.push_back(std::make_unique<ScriptedIdleClient>([a] { return a; }));
            pump.AddIdleClient(clients.back().get());
        }
        pump.AddIdleClient(nullptr);  // ignored
        EXPECT_EQ(pump.PollIdleClients(), c.combined);
        for (const auto& client : clients) {
            EXPECT_EQ(client->polls, 1);  // every client is asked, even after a 2
            pump.RemoveIdleClient(client.get());
        }
        EXPECT_EQ(pump.PollIdleClients(), 1);
    }
}

TEST_F(EventLoopTest, EventPostedDuringDispatchArrivesOnTheNextPass) {
    std::vector<std::pair<int32_t, int>> arrivals;  // key code, pass
    everything.on_event = [&](const Event& e) {
        const auto* key = dynamic_cast<const KeyEvent*>(&e);
        if (key == nullptr) return;
        arrivals.emplace_back(key->KeyCode(), pass);
        if (key->KeyCode() == 'a') {
            EXPECT_EQ(loop.PostEvent(kKeyB), 2u);
        }
    };
    pass_limit = 3;
    EXPECT_EQ(loop.PostEvent(kKeyA), 1u);
    loop.Run();
    EXPECT_EQ(arrivals, (std::vector<std::pair<int32_t, int>>{{'a', 0}, {'b', 1}}));
    EXPECT_EQ(loop.PostedCount(), 2u);
}

TEST_F(EventLoopTest, StopFromAListenerEndsTheLoopAfterTheRestOfThePass) {
    everything.on_event = [&](const Event& e) {
        if (e.Type() != kKeyEventType) return;
        loop.Stop();
        loop.SetModal(1);
    };
    loop.PostEvent(kKeyA);
    loop.Run();
    EXPECT_EQ(pass, 1);  // the sound step of that pass ran
    ASSERT_EQ(everything.received.size(), 2u);
    EXPECT_EQ(everything.received[1]->Subtype(), kIdlePass);  // and its idle step
    EXPECT_TRUE(pump.InModalLoop());                         // and its modal step
}

TEST_F(EventLoopTest, RunCalledFromInsideTheLoopReturnsAtOnce) {
    int nested_returns = 0;
    everything.on_event = [&](const Event& e) {
        if (e.Type() != kKeyEventType) return;
        loop.Stop();
        loop.Run();  // a real second loop would clear the stop and never return here
        ++nested_returns;
        EXPECT_TRUE(loop.IsRunning());
    };
    loop.PostEvent(kKeyA);
    loop.Run();
    EXPECT_EQ(nested_returns, 1);
    EXPECT_EQ(pass, 1);
}

TEST_F(EventLoopTest, AnExceptionFromAListenerLeavesTheLoopReusable) {
    everything.on_event = [&](const Event& e) {
        if (e.Type() == kKeyEventType && dynamic_cast<const KeyEvent&>(e).KeyCode() == 'a') {
            throw std::runtime_error("listener failed");
        }
    };
    loop.PostEvent(kKeyA);
    loop.PostEvent(CountedEvent(kKeyEventType));  // still queued when the throw comes
    EXPECT_THROW(loop.Run(), std::runtime_error);
    EXPECT_FALSE(loop.IsRunning());

    pass_limit = pass + 1;
    loop.PostEvent(kKeyB);
    loop.Run();
    EXPECT_EQ(LastKeyCode(), 'b');
    EXPECT_EQ(CountedEvent::live, 0);
}

TEST_F(EventLoopTest, EventsAreDeletedWhetherTakenOrNot) {
    {
        const CountedEvent unclaimed(kClockNoticeType);  // no listener takes type 32
        const CountedEvent claimed(kKeyEventType);
        loop.PostEvent(unclaimed);
        loop.PostEvent(claimed);
        EXPECT_EQ(CountedEvent::live, 4);
        loop.DispatchEvents();
        everything.received.clear();       // the listener's record of the claimed one
        EXPECT_EQ(CountedEvent::live, 2);  // only the callers' own are left
    }
    {
        EventLoop other;  // replaces the global loop for a while
        other.PostEvent(CountedEvent(kKeyEventType));
        EXPECT_EQ(CountedEvent::live, 1);
    }
    EXPECT_EQ(CountedEvent::live, 0);  // a loop destroyed with queued events deletes them
}

TEST_F(EventLoopTest, QuitStopsTheLoopAndEndsTheModalState) {
    pump.ScriptMessage([&] {
        loop.PostEvent(kKeyA);  // ends this pump call
        loop.SetModal(1);
    });
    pump.ScriptQuit();  // delivered by the modal loop
    pump.ScriptMessage([] { FAIL() << "nothing is delivered after the quit"; });
    loop.Run();
    EXPECT_EQ(pass, 1);
    EXPECT_EQ(loop.ModalFlag(), 0);
    EXPECT_FALSE(pump.InModalLoop());
    EXPECT_EQ(pump.ScriptedCount(), 1u);
    EXPECT_EQ(pump.PumpCount(), 1);
}

TEST_F(EventLoopTest, PumpDeliversMessagesUntilOnePostsAnEvent) {
    std::vector<int> delivered;
    pump.ScriptMessage([&] { delivered.push_back(1); });
    pump.ScriptMessage([&] {
        delivered.push_back(2);
        PostMouseEvent(kMouseMove, Point(3, 4), kNoButton);
    });
    pump.ScriptMessage([&] { delivered.push_back(3); });
    EXPECT_EQ(pump.IsMessagePending(), 1);
    pump.PumpMessages();
    EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
    EXPECT_EQ(loop.HasPostedEvents(), 1);
    pump.PumpMessages();
    EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pump.IsMessagePending(), 0);
    EXPECT_EQ(pump.PumpCount(), 2);
}

// A pump that records the steps at the end of a pass.
class PassEndPump final : public MessagePump {
public:
    int IsMessagePending() override { return 0; }
    void PumpMessages() override {}
    void RunModalLoop() override {
        steps.push_back("modal loop");
        EventLoop::Instance()->RequestQuit();
    }
    void EndModalLoop() override {}
    void ServiceSound() override { steps.push_back("sound"); }
    void EndPass() override { steps.push_back("end of pass"); }
    std::vector<std::string> steps;
};

TEST(EventLoopPassTest, APassEndsBeforeItsModalLoop) {
    ListenerRegistry listeners;
    EventLoop loop;
    PassEndPump pump;
    loop.SetModal(1);
    loop.Run();
    EXPECT_EQ(pump.steps, (std::vector<std::string>{"sound", "end of pass", "modal loop"}));
}

TEST(EventLoopWithoutPumpTest, RunRefusesToStart) {
    EventLoop loop;
    EXPECT_THROW(loop.Run(), EX_EventLoopStateCantHappen);
    EXPECT_FALSE(loop.IsRunning());
}

// A source of `waiting` messages; the one numbered `posting` posts a key.
class CountingSource final : public MessageSource {
public:
    CountingSource(int waiting, int posting) : waiting_(waiting), posting_(posting) {}
    bool IsMessageWaiting() override { return waiting_ > 0; }
    void DeliverMessage() override {
        --waiting_;
        ++delivered;
        if (delivered == posting_) EventLoop::Instance()->PostEvent(kKeyA);
    }
    int delivered = 0;

private:
    int waiting_;
    int posting_;
};

TEST_F(EventLoopTest, MessageSourcesAreDeliveredAmongThePlatformsMessages) {
    CountingSource source(4, 2);
    EXPECT_EQ(pump.IsMessagePending(), 0);
    pump.AddMessageSource(&source);
    EXPECT_EQ(pump.IsMessagePending(), 1);
    pump.PumpMessages();
    EXPECT_EQ(source.delivered, 2) << "until one posts an event";
    pump.PumpMessages();
    EXPECT_EQ(source.delivered, 4);
    EXPECT_EQ(pump.IsMessagePending(), 0);
    pump.RemoveMessageSource(&source);
}

}  // namespace
}  // namespace vardo
