#include "engine/runtime/events/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/headless_pump.h"
#include "platform/clock.h"

namespace vardo {
namespace {

// Logs the word of every notice it receives; answers a media time of its own
// when one is set.
class LoggingClient final : public ClockClient {
public:
    explicit LoggingClient(std::vector<uint32_t>& log) : log_(log) {}

    Time CurrentTime(uint32_t word) override { return own_time ? *own_time : ClockClient::CurrentTime(word); }
    void TimerExpired(const TimerNotice& notice) override {
        EXPECT_EQ(notice.Client(), this);
        log_.push_back(notice.Word());
        if (on_expired) on_expired(notice);
    }

    std::optional<Time> own_time;
    std::function<void(const TimerNotice&)> on_expired;

private:
    std::vector<uint32_t>& log_;
};

// Engine time starts at 0 while the platform clock reads 100 s.
class ClockTest : public ::testing::Test {
protected:
    ClockTest() { clock.Register(); }

    void Advance(double seconds) { manual.AdvanceSeconds(seconds); }
    void TickAndDispatch() {
        clock.Tick();
        loop.DispatchEvents();
    }
    Time DueOf(const TimerBinding& b) const {
        const TimerEntry* e = clock.TimerOf(&b);
        return e != nullptr ? e->due : Time(-1.0);
    }

    platform::ManualClock manual{100'000'000};
    platform::ScopedClock scope{manual};
    ListenerRegistry registry;
    EventLoop loop;
    Clock clock;
    std::vector<uint32_t> fired;
    LoggingClient client{fired};
};

TEST_F(ClockTest, DueTimersFireLatestFirstThenOldestFirst) {
    LoggingClient media(fired);
    media.own_time = Time(0.0);
    TimerBinding one(&client, 1, 1), two(&client, 2, 1), three(&client, 3, 1), four(&media, 4, 1);
    clock.AddTimer(&one, 1.0);
    clock.AddTimer(&two, 3.0);
    clock.AddTimer(&three, 1.0);
    clock.AddTimer(&four, 1.0);  // due 1 on the media client's own time

    Advance(3.0);
    media.own_time = Time(3.5);
    clock.Tick();
    EXPECT_TRUE(fired.empty());       // the tick only posts
    EXPECT_EQ(DueOf(one), Time(1.0));  // and moves no due time
    loop.DispatchEvents();
    // Lateness: four 2.5, one 2, three 2 (made after one), two 0.
    EXPECT_EQ(fired, (std::vector<uint32_t>{4, 1, 3, 2}));
    EXPECT_EQ(DueOf(four), Time(4.0));
    EXPECT_EQ(DueOf(two), Time(6.0));
}

// A media client's timer runs on the media's clock, which here lags the
// engine's: the next due time is one interval past the media time.
TEST_F(ClockTest, ARepeatingTimerIsReArmedOnItsClientsOwnClock) {
    LoggingClient media(fired);
    media.own_time = Time(0.0);
    TimerBinding binding(&media, 7, 1);
    clock.AddTimer(&binding, 1.0);
    Advance(5.0);
    media.own_time = Time(3.5);
    TickAndDispatch();
    EXPECT_EQ(fired, std::vector<uint32_t>{7});
    EXPECT_EQ(DueOf(binding), Time(4.0));
}

TEST_F(ClockTest, ATimerFiresInTheMillisecondItIsDueThoughTheClockReadsItARoundingStepEarlier) {
    // 101.05 - 100.0 is a rounding step below 1.0 + 0.05 in doubles.
    TimerBinding binding(&client, 3, 1);
    Advance(1.0);
    clock.AddTimer(&binding, 0.05);
    Advance(0.05);
    TickAndDispatch();
    EXPECT_EQ(fired, std::vector<uint32_t>{3});
    Advance(0.05);
    TickAndDispatch();
    EXPECT_EQ(fired, (std::vector<uint32_t>{3, 3})) << "re-armed a whole period on, not at once";
}

TEST_F(ClockTest, RepeatingTimerHandledLateFiresOnceAndSkipsMissedPeriods) {
    TimerBinding binding(&client, 0, 1);
    clock.AddTimer(&binding, 1.0);
    Advance(4.5);  // 3.5 s late
    TickAndDispatch();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(DueOf(binding), Time(5.0));
    Advance(0.4);
    TickAndDispatch();
    EXPECT_EQ(fired.size(), 1u);
    Advance(0.1);
    TickAndDispatch();
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(DueOf(binding), Time(6.0));
}

TEST_F(ClockTest, RepeatingTimerWithoutPositiveIntervalFiresOncePerTick) {
    for (double interval : {0.0, -2.0}) {
        SCOPED_TRACE(interval);
        fired.clear();
        TimerBinding binding(&client, 0, 1);
        clock.AddTimer(&binding, interval);
        Advance(0.25);
        for (int tick = 1; tick <= 3; ++tick) {
            TickAndDispatch();
            EXPECT_EQ(fired.size(), static_cast<size_t>(tick));
            EXPECT_EQ(DueOf(binding), clock.Now());
        }
        clock.RemoveTimer(&binding);
    }
}

TEST_F(ClockTest, AddingAgainReplacesTheTimer) {
    TimerBinding binding(&client, 0, 0);
    clock.AddTimer(&binding, 5.0);
    const uint16_t first_id = clock.TimerOf(&binding)->timer_id;
    Advance(2.0);
    clock.AddTimer(&binding, 5.0);
    EXPECT_EQ(clock.TimerCount(), 1u);
    EXPECT_EQ(DueOf(binding), Time(7.0));
    EXPECT_NE(clock.TimerOf(&binding)->timer_id, first_id);
}

TEST_F(ClockTest, OneShotTimerIsRemovedAfterFiring) {
    TimerBinding binding(&client, 9, 0);
    clock.AddTimer(&binding, 1.0);
    Advance(1.0);
    TickAndDispatch();
    TickAndDispatch();
    EXPECT_EQ(fired, (std::vector<uint32_t>{9}));
    EXPECT_EQ(clock.TimerCount(), 0u);
}

TEST_F(ClockTest, TimerExpiredMayRemoveOrReplaceItsOwnTimer) {
    TimerBinding removed(&client, 1, 1);
    TimerBinding replaced(&client, 2, 1);
    clock.AddTimer(&removed, 1.0);
    clock.AddTimer(&replaced, 1.0);
    const uint16_t old_id = clock.TimerOf(&replaced)->timer_id;
    client.on_expired = [&](const TimerNotice& notice) {
        if (notice.Word() == 1) clock.RemoveTimer(&removed);
        if (notice.Word() == 2) clock.AddTimer(&replaced, 10.0);
    };
    Advance(1.5);
    TickAndDispatch();
    EXPECT_EQ(clock.TimerOf(&removed), nullptr);
    ASSERT_NE(clock.TimerOf(&replaced), nullptr);
    EXPECT_EQ(DueOf(replaced), Time(11.5));  // the new due time, not re-armed
    EXPECT_NE(clock.TimerOf(&replaced)->timer_id, old_id);
}

TEST_F(ClockTest, TimerRemovedAfterTheTickDoesNotFire) {
    TimerBinding binding(&client, 0, 1);
    TimerBinding never_added(&client, 0, 1);
    clock.AddTimer(&binding, 1.0);
    Advance(2.0);
    clock.Tick();
    RemoveClockTimer(&binding);
    RemoveClockTimer(&never_added);
    loop.DispatchEvents();
    EXPECT_TRUE(fired.empty());
}

TEST_F(ClockTest, PauseFreezesNowAndResumeContinuesFromThere) {
    Advance(3.0);
    EXPECT_EQ(clock.Now(), Time(3.0));
    clock.Pause();
    Advance(10.0);
    clock.Pause();  // a second pause changes nothing
    Advance(1.0);
    EXPECT_EQ(clock.Now(), Time(3.0));
    clock.Resume();
    EXPECT_EQ(clock.Now(), Time(3.0));
    clock.Resume();  // not paused: nothing
    Advance(0.5);
    EXPECT_EQ(clock.Now(), Time(3.5));
    EXPECT_FALSE(clock.IsPaused());
}

TEST(NextDueTimeTest, AdvancesByWholeIntervalsPastNow) {
    struct Case {
        double due, interval, now, next;
    };
    const Case cases[] = {
        {1.0, 1.0, 4.5, 5.0},  // missed periods skipped
        {1.0, 1.0, 1.0, 2.0},  // exactly due: one interval later
        {1.0, 1.0, 5.0, 6.0},  // on a period boundary: strictly later than now
        {1.0, 1.0, 0.5, 1.0},  // not due yet: unchanged
        {1.0 + 0.05, 0.05, 2.05 - 1.0, 1.1},  // the same millisecond a rounding step apart is due
        {1.0, 0.0, 7.0, 7.0},  // no positive interval: re-armed at now
        {1.0, -1.0, 7.0, 7.0},
        {0.0, 1e-6, 86400.0, 86400.000001},  // a long gap is one computation, not a loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        const Time next = NextDueTime(c.due, c.interval, c.now);
        EXPECT_NEAR(next.seconds, c.next, 1e-9);
        if (c.interval > 0 && c.due <= c.now) {
            EXPECT_GT(next, Time(c.now));
        }
    }
}

TEST(ClockInTheLoopTest, TheLoopTicksTheClockAndFiresTimers) {
    platform::ManualClock manual;
    platform::ScopedClock scope(manual);
    ListenerRegistry registry;
    EventLoop loop;
    HeadlessPump pump;
    Clock clock;
    clock.Register();
    pump.SetIdleSleep([&] { manual.AdvanceMicroseconds(100'000); });  // quiet passes let time pass

    std::vector<uint32_t> fired;
    std::vector<Time> fired_at;
    LoggingClient client(fired);
    client.on_expired = [&](const TimerNotice&) {
        fired_at.push_back(clock.Now());
        if (fired.size() == 3) loop.Stop();
    };
    TimerBinding binding(&client, 0, 1);
    clock.AddTimer(&binding, 0.5);
    loop.Run();
    ASSERT_EQ(fired_at.size(), 3u);
    EXPECT_NEAR(fired_at[0].seconds, 0.5, 1e-9);
    EXPECT_NEAR(fired_at[1].seconds, 1.0, 1e-9);
    EXPECT_NEAR(fired_at[2].seconds, 1.5, 1e-9);
}

// A pump whose idle step is the loop's own wait, which it records instead of
// waiting; it stops the loop after one pass.
class WaitRecordingPump final : public MessagePump {
public:
    int IsMessagePending() override { return 0; }
    void PumpMessages() override {}
    void RunModalLoop() override {}
    void EndModalLoop() override {}
    void TickClock() override { Clock::Instance()->Tick(); }
    void FrameworkIdle(int32_t) override { WaitIfPassWasQuiet(); }
    void ServiceSound() override { EventLoop::Instance()->Stop(); }
    void WaitForMessage(Time longest) override { waits.push_back(longest.seconds); }

    std::vector<double> waits;
};

class NoPreference final : public IdleClient {
public:
    int Poll() override {
        // A playing movie that reaches its end posts its ended event here.
        if (posts_event) EventLoop::Instance()->PostEvent(KeyEvent(kKeyDown, 'a', 0));
        // As the session's end, noticed during the pass, asks the loop to end.
        if (stops_loop) EventLoop::Instance()->Stop();
        return 1;
    }

    bool posts_event = false;
    bool stops_loop = false;
};

// After a pass without work the loop waits for the earliest due timer,
// measured on its client's own time, never longer than its bound (a short
// one while idle clients want their passes); after work, with a timer due,
// with an event posted during the pass, or in the loop's last pass, it does
// not wait at all.
TEST(IdleWaitTest, AQuietPassWaitsUntilTheNextTimerWithinItsBound) {
    constexpr double kLong = MessagePump::kLongestIdleWaitSeconds;
    constexpr double kShort = MessagePump::kIdleClientWaitSeconds;
    struct Case {
        const char* label;
        std::vector<double> timers;          // intervals, armed at engine time 0
        std::optional<double> client_time;   // the timers' client keeps this media time
        double advance = 0.0;                // engine time passing before the pass
        bool idle_client = false;
        bool work = false;
        std::vector<double> waits;
        bool client_posts = false;  // the idle client posts an event when polled
        bool client_stops = false;  // the idle client stops the loop when polled
    };
    const Case cases[] = {
        {"no timer", {}, std::nullopt, 0.0, false, false, {kLong}},
        {"no timer, an idle client", {}, std::nullopt, 0.0, true, false, {kShort}},
        {"a timer due within the bound", {0.5, 0.004}, std::nullopt, 0.0, false, false, {0.004}},
        {"a timer due after the bound", {0.5}, std::nullopt, 0.0, false, false, {kLong}},
        {"a timer due within the short bound", {0.003}, std::nullopt, 0.0, true, false, {0.003}},
        {"a timer due as the pass ends", {0.5}, std::nullopt, 0.499, false, false, {0.001}},
        {"a timer due at the pass", {0.5}, std::nullopt, 0.5, false, false, {}},
        {"a timer on media time", {0.5}, 0.498, 0.0, false, false, {0.002}},
        {"a pass with work", {}, std::nullopt, 0.0, false, true, {}},
        {"an event posted by an idle client", {}, std::nullopt, 0.0, true, false, {}, true},
        {"the loop's last pass", {}, std::nullopt, 0.0, true, false, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        platform::ManualClock manual;
        platform::ScopedClock scope(manual);
        ListenerRegistry registry;
        EventLoop loop;
        WaitRecordingPump pump;
        Clock clock;
        clock.Register();
        std::vector<uint32_t> fired;
        LoggingClient client(fired);
        std::vector<std::unique_ptr<TimerBinding>> bindings;
        for (const double interval : c.timers) {
            bindings.push_back(std::make_unique<TimerBinding>(&client, 0, 1));
            clock.AddTimer(bindings.back().get(), interval);
        }
        if (c.client_time) client.own_time = Time(*c.client_time);
        manual.AdvanceSeconds(c.advance);
        NoPreference idle_client;
        idle_client.posts_event = c.client_posts;
        idle_client.stops_loop = c.client_stops;
        if (c.idle_client) pump.AddIdleClient(&idle_client);
        if (c.work) loop.PostEvent(KeyEvent(kKeyDown, 'a', 0));

        loop.Run();

        ASSERT_EQ(pump.waits.size(), c.waits.size());
        for (size_t i = 0; i < c.waits.size(); ++i) EXPECT_NEAR(pump.waits[i], c.waits[i], 1e-9);
    }
}

}  // namespace
}  // namespace vardo
