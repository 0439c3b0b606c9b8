/*
 * Plays cycle timers and timed action queues against a clock moved by hand and checks what comes
 * out of which pass. Run steps engine time and returns the log gathered since it was last taken,
 * so a start event logged by Play appears in the following Run. Timer lines hold an event number
 * and elapsed milliseconds: 1 for a start, 31 for a moment reached, 3 for the end. Timer moments
 * and queue times both count from the latest start.
 */
#include "title/framework/proxies/cycle_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/manual_clock_engine.h"
#include "tests/support/title_test_host.h"

namespace vardo {
namespace {

using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

class CycleTimerTest : public ::testing::Test {
protected:
    // The owner's lines of the passes, one pass per step.
    Lines Run(const std::vector<double>& steps) {
        // One step is one pass, so a step of 0.0 still gives the timers a turn without moving the
        // clock.
        for (const double seconds : steps) host_.Pass(seconds);
        return host_.TakeLog();
    }
    // The lines that begin with the text.
    int Count(const Lines& lines, const std::string& start) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&start](const std::string& line) { return line.starts_with(start); }));
    }

    TitleTestHost host_;
    RecordingTarget owner_{host_, "owner"};
};

TEST_F(CycleTimerTest, FiresAtItsMomentsWithTheirElapsedTimesAndEndsOnTheNextPass) {
    const double moments[] = {1.0, 2.5, 4.0};
    CycleTimer timer(moments, &owner_, nullptr);
    EXPECT_EQ(CycleTimer::Kind(), ProxyKind::kTimer);
    timer.Play();
    EXPECT_TRUE(timer.IsPlaying());
    // Elapsed time after the steps is 0.99, 1.0, 2.5, 4.0, 4.0 and 5.0 s. The first step falls
    // just short of a moment, the fifth delivers the end without time moving, and the sixth shows
    // that nothing follows it.
    EXPECT_EQ(Run({0.99, 0.01, 1.5, 1.5, 0.0, 1.0}),
              (Lines{"owner <- 1 from unnamed (0)", "owner <- 31 from unnamed (1000)", "owner <- 31 from unnamed (2500)",
                     "owner <- 31 from unnamed (4000)", "owner <- 3 from unnamed (4000)"}));
    // The counters keep their last values after the end and go back to zero at Stop.
    EXPECT_EQ(timer.FireCount(), 3);
    EXPECT_EQ(timer.CurrentPeriod(), 3);
    EXPECT_TRUE(timer.IsPlaying()) << "stopped only by Stop";
    timer.Stop();
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(timer.FireCount(), 0);
}

TEST_F(CycleTimerTest, ALateFiringKeepsTheNextMomentAtItsPlannedOffset) {
    const double moments[] = {1.0, 2.0, 3.0};
    CycleTimer timer(moments, &owner_, nullptr);
    timer.Play();
    // Drops the start line so that the list below holds the firings alone.
    host_.TakeLog();
    // The first moment is noticed late, at 1.4 s. The next still comes at 2.0 s, which is 1.4 +
    // 0.5 + 0.1; counted from the late firing it would have come at 2.4 s.
    EXPECT_EQ(Run({1.4, 0.5, 0.1, 1.0}), (Lines{"owner <- 31 from unnamed (1400)", "owner <- 31 from unnamed (2000)",
                                              "owner <- 31 from unnamed (3000)"}));
}

TEST_F(CycleTimerTest, ACallbackIsCalledInsteadOfTheOwnersTickWithTheFireCounted) {
    std::vector<int32_t> counts;
    const double moments[] = {0.5, 1.0};
    CycleTimer* timer = nullptr;
    // The callback reads the pointer through a reference, so it can be set after construction; it
    // is filled in before Play, and the callback runs in a later pass.
    CycleTimer made(moments, &owner_, nullptr, [&] { counts.push_back(timer->FireCount()); });
    timer = &made;
    made.Play();
    EXPECT_EQ(Run({0.5, 0.5, 0.0}), (Lines{"owner <- 1 from unnamed (0)", "owner <- 3 from unnamed (1000)"}));
    // The count is raised before the callback is called, so the first call already reads 1.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
}

TEST_F(CycleTimerTest, RepeatingForEverTheOwnerNeverSeesAnEnd) {
    const double moments[] = {0.5};
    CycleTimer timer(moments, &owner_, nullptr);
    timer.SetRepeatMode(CycleTimer::kRepeatForEver);
    timer.Play();
    // A round takes three passes: 0.25, 0.5 with the firing, and 0.75, which starts it anew. Forty
    // passes hold about 13 rounds, and the bound of 10 leaves room.
    const Lines lines = Run(std::vector<double>(40, 0.25));
    // The space after the 3 keeps the lines of event 31 from being counted as ends.
    EXPECT_EQ(Count(lines, "owner <- 3 "), 0);
    EXPECT_GE(Count(lines, "owner <- 1 from unnamed (0)"), 10);
    EXPECT_GE(Count(lines, "owner <- 31 from unnamed (500)"), 10);
}

TEST_F(CycleTimerTest, RepeatModeThreePlaysThreeTimesWithOneEndEachTimeItIsStarted) {
    const double moments[] = {0.5};
    CycleTimer timer(moments, &owner_, nullptr);
    timer.SetRepeatMode(3);
    // The second start shows that the number of rounds still to play is set again by Play and not
    // used up by the first.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        timer.Play();
        const Lines lines = Run(std::vector<double>(20, 0.25));
        EXPECT_EQ(Count(lines, "owner <- 1 from unnamed (0)"), 3);
        EXPECT_EQ(Count(lines, "owner <- 31 from unnamed (500)"), 3);
        // The end comes on the pass after the last moment, a step later.
        EXPECT_EQ(lines.back(), "owner <- 3 from unnamed (750)");
        // The turn from one round to the next logs a new start but no end.
        EXPECT_EQ(Count(lines, "owner <- 3 "), 1);
    }
}

TEST_F(CycleTimerTest, AnEmptyListEndsOnTheNextPassAndRepeatingForEverRunsOneCyclePerPass) {
    // With no moments the end reports 0 elapsed, although the pass that brings it is 0.75 s long.
    CycleTimer once({}, &owner_, nullptr);
    once.Play();
    EXPECT_EQ(Run({0.75, 0.75}), (Lines{"owner <- 1 from unnamed (0)", "owner <- 3 from unnamed (0)"}));

    CycleTimer forever({}, &owner_, nullptr);
    forever.SetRepeatMode(CycleTimer::kRepeatForEver);
    forever.Play();
    host_.TakeLog();
    // A cycle with nothing to wait for could restart itself without end inside one pass. One start
    // per pass, even while time stands still, shows that the restart waits for the next.
    for (int pass = 0; pass < 2000; ++pass) {
        host_.Pass(0.0);
        // Stops at the first wrong pass, which spares up to 2000 repeated failures.
        ASSERT_EQ(host_.TakeLog(), (Lines{"owner <- 1 from unnamed (0)"})) << "pass " << pass;
    }
}

TEST_F(CycleTimerTest, APauseLastsUntilPlayOrStop) {
    const double moments[] = {1.0, 2.0};
    CycleTimer timer(moments, &owner_, nullptr);
    timer.Play();
    host_.Pass(1.0);
    timer.Pause();
    EXPECT_TRUE(timer.IsPaused());
    timer.Resume(1);
    EXPECT_TRUE(timer.IsPaused()) << "Resume does nothing";
    host_.TakeLog();
    EXPECT_TRUE(Run({2.0, 2.0}).empty());
    timer.Play();
    EXPECT_FALSE(timer.IsPaused());
    // Play after a pause begins from the start: moment 1.0 fires again, where a continued run
    // would have fired 2.0.
    EXPECT_EQ(Run({1.0}), (Lines{"owner <- 1 from unnamed (0)", "owner <- 31 from unnamed (1000)"}));
    timer.Stop();
    EXPECT_TRUE(Run({5.0}).empty());
}

TEST_F(CycleTimerTest, WithoutAnOwnerItsEventsCountAsTakenAndItGoesWithItsHolder) {
    auto holder = std::make_unique<ContextHolder>("cxt_none");
    const double moments[] = {1.0};
    // Made with new because the holder owns it and deletes it on reset; deleting it here as well
    // would free it twice.
    auto* timer = new CycleTimer(moments, nullptr, holder.get());
    // With no owner to ask, the event is answered as taken.
    EXPECT_TRUE(timer->HandleEvent(TitleEvent::kMediaStopped, nullptr, 0));
    timer->Play();
    holder.reset();  // its pending timer goes with it
    // If the pending timer had outlived the holder, this pass would call into a deleted object.
    EXPECT_TRUE(Run({2.0}).empty());
}

// Uses its own engine since the title test host starts at one second. A start time of 0 is a real
// time here and must not be read as "not started".
TEST(CycleTimerAtTimeZeroTest, ATimerStartedAtEngineTimeZeroStillPlays) {
    test_support::ManualClockEngine engine(0);
    ASSERT_EQ(engine.clock.Now(), Time(0.0));
    int fired = 0;
    const double moments[] = {1.0};
    CycleTimer timer(moments, nullptr, nullptr, [&fired] { ++fired; });
    timer.Play();
    EXPECT_TRUE(timer.IsPlaying());
    engine.Pass(1.0);
    EXPECT_EQ(fired, 1);
}

// ---- TimedActionQueue ----

TEST_F(CycleTimerTest, TheQueueRunsEachActionAtItsTimeInOrder) {
    TimedActionQueue queue(nullptr);
    EXPECT_EQ(TimedActionQueue::Kind(), ProxyKind::kTimedActionQueue);
    for (const double due : {1.0, 0.5, 1.0, 2.0}) {
        // The size at the moment of adding numbers the actions 0 to 3, so the log tells apart the
        // two that are due at 1.0.
        queue.Add(due, [this, due, n = queue.Size()] { host_.Note("action " + std::to_string(n) + " at " + std::to_string(due)); });
    }
    queue.Start();
    EXPECT_EQ(Run({0.5}), (Lines{"action 1 at 0.500000"}));
    // Elapsed time is 1.25 s. Entries with the same due time run in the order they were added, 0
    // before 2.
    EXPECT_EQ(Run({0.75}), (Lines{"action 0 at 1.000000", "action 2 at 1.000000"})) << "late, both due at once";
    queue.Stop();
    EXPECT_TRUE(Run({1.0}).empty());
    queue.Start();
    // The action empties the queue that is running it, so the queue must neither lose the running
    // function nor go on to entries that are gone.
    queue.Add(0.1, [this, &queue] {
        host_.Note("clears");
        queue.Clear();
    });
    // The second step passes the due times of the former entries, so a survivor would show up
    // here.
    EXPECT_EQ(Run({0.1, 3.0}), (Lines{"clears"}));
    EXPECT_EQ(queue.Size(), 0u);
}

TEST_F(CycleTimerTest, AnEntryAddedToARunningQueueRunsOnceAtItsTimeAndNothingRunsTwice) {
    TimedActionQueue queue(nullptr);
    const auto note = [this](std::string what) { return [this, what] { host_.Note(what); }; };
    queue.Add(1.0, note("A"));
    queue.Add(5.0, note("B"));
    queue.Start();
    // The clock stands at 2.0 s after this. The later steps bring D at 3.0, B at 5.0 and E at 6.0.
    EXPECT_EQ(Run({2.0}), (Lines{"A"}));
    // Earlier than A, which has run: due already, it runs on the next pass.
    queue.Add(0.5, note("C"));
    EXPECT_EQ(Run({0.0}), (Lines{"C"}));
    // Before B, still to come: the timer is set for it, not for B.
    queue.Add(3.0, note("D"));
    EXPECT_EQ(Run({0.5, 0.5}), (Lines{"D"}));
    EXPECT_EQ(Run({2.0}), (Lines{"B"}));
    // After every entry ran, a new one still runs at its time.
    queue.Add(6.0, note("E"));
    EXPECT_EQ(Run({0.5, 0.5}), (Lines{"E"}));
    EXPECT_TRUE(Run({5.0}).empty());

    // A new Start runs every entry again, in order of due time.
    queue.Start();
    // Elapsed time goes 0.5, 1.0, 3.0, 5.0, 6.0, one entry per pass. C comes first by its due time
    // although it was added third.
    EXPECT_EQ(Run({0.5, 0.5, 2.0, 2.0, 1.0}), (Lines{"C", "A", "D", "B", "E"}));
    // Stopped, an added entry waits for the next Start.
    queue.Stop();
    queue.Add(0.0, note("F"));
    EXPECT_TRUE(Run({1.0}).empty());
}

TEST_F(CycleTimerTest, AnActionThatStartsItsQueueAgainBeginsARoundTimedFromNow) {
    TimedActionQueue queue(nullptr);
    int rounds = 0;
    queue.Add(1.0, [this] { host_.Note("A"); });
    queue.Add(2.0, [this, &queue, &rounds] {
        host_.Note("B");
        if (++rounds < 10) queue.Start();  // bounded, should it run at once
    });
    queue.Start();
    // B restarts the queue at 2.0 s. The new round counts from there, so A comes at 3.0 and B at
    // 4.0; kept on the old start, both would be due at once.
    EXPECT_EQ(Run({1.0, 1.0}), (Lines{"A", "B"}));
    EXPECT_EQ(Run({1.0, 1.0}), (Lines{"A", "B"}));

    // An entry due at once that starts the queue again runs once a pass.
    queue.Clear();
    rounds = 0;
    queue.Add(0.0, [this, &queue, &rounds] {
        host_.Note("now");
        if (++rounds < 10) queue.Start();
    });
    queue.Start();
    // Two passes give two lines though time stands still. A restart handled within the same pass
    // would log "now" up to ten times.
    EXPECT_EQ(Run({0.0, 0.0}), (Lines{"now", "now"}));
}

}  // namespace
}  // namespace vardo
