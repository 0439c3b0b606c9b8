#include "engine/runtime/events/periodic_click_timer.h"

#include <gtest/gtest.h>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "platform/clock.h"
#include "platform/display_awake.h"

namespace vardo {
namespace {

int keep_awake_calls = 0;
void CountKeepAwake() { ++keep_awake_calls; }

// Engine time starts at 0 while the platform clock reads 100 s.
class PeriodicClickTimerTest : public ::testing::Test {
protected:
    PeriodicClickTimerTest() { clock.Register(); }

    // Moves engine time to `seconds`, then ticks and dispatches.
    void RunAt(double seconds) {
        manual.SetMicroseconds(100'000'000 + static_cast<uint64_t>(seconds * 1e6));
        clock.Tick();
        loop.DispatchEvents();
    }
    Time DueOf(const PeriodicClickTimer& timer) const {
        const TimerEntry* entry = clock.TimerOf(&timer.Binding());
        return entry != nullptr ? entry->due : Time(-1.0);
    }

    platform::ManualClock manual{100'000'000};
    platform::ScopedClock scope{manual};
    ListenerRegistry registry;
    EventLoop loop;
    Clock clock;
};

TEST_F(PeriodicClickTimerTest, FiresAgainOneIntervalAfterEachFiringAndPostsNothing) {
    int clicks = 0;
    auto timer = std::make_unique<PeriodicClickTimer>(PeriodicClickTimer::kBringUpInterval, [&] { ++clicks; });
    EXPECT_EQ(DueOf(*timer), Time(50.0));

    RunAt(49.9);
    EXPECT_EQ(clicks, 0);
    RunAt(53.0);  // handled 3 s late
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(DueOf(*timer), Time(103.0));  // not 100
    RunAt(102.5);
    EXPECT_EQ(clicks, 1);
    RunAt(103.0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(DueOf(*timer), Time(153.0));

    // The only events were the clock's own timer events: the click posts no
    // mouse event or anything else.
    EXPECT_EQ(loop.PostedCount(), 2u);
    EXPECT_EQ(loop.HasPostedEvents(), 0);

    timer.reset();
    EXPECT_EQ(clock.TimerCount(), 0u);
}

TEST_F(PeriodicClickTimerTest, ByDefaultKeepsTheDisplayAwakeThroughThePlatform) {
    keep_awake_calls = 0;
    platform::InstallKeepDisplayAwake(CountKeepAwake);
    {
        PeriodicClickTimer timer(2.0);
        RunAt(2.0);
        RunAt(4.0);
    }
    platform::InstallKeepDisplayAwake(nullptr);
    EXPECT_EQ(keep_awake_calls, 2);
    EXPECT_EQ(loop.PostedCount(), 2u);
}

}  // namespace
}  // namespace vardo
