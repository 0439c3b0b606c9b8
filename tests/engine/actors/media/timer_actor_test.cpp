#include "engine/actors/media/timer_actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/actors/media/media_fixture.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::HookCall;
using test_support::MediaFixture;

constexpr int kStarted = 0;
constexpr int kCue = 1;
constexpr int kStopped = 2;
constexpr int kEnded = 3;

class TimerActorTest : public MediaFixture {
protected:
    // A timer with a logging cue at each time (the tag is the time in ms).
    TimerActor& Timer(const std::vector<double>& cue_times) {
        return MakeActor<TimerActor>(TimerActor::kClassId, [&](FieldWriter& out) {
            for (double time : cue_times) WriteLoggingHandler(out, 5, bc::ValueForm::Time(time), time * 1000);
        });
    }
    std::vector<int> HookKinds() const {
        std::vector<int> kinds;
        for (const HookCall& call : hooks) kinds.push_back(call.kind);
        return kinds;
    }
    // The engine time at which the handler of the tag ran, by stepping 10 ms
    // at a time; -1 when it did not run within the limit.
    double RunUntilRan(double tag, uint32_t limit_ms = 10000) {
        for (uint32_t t = 0; t <= limit_ms; t += 10) {
            for (double done : ran) {
                if (done == tag) return EngineNow();
            }
            Step(10);
        }
        return -1.0;
    }
};

TEST_F(TimerActorTest, WithoutCuesItReportsItsStartAndAtOnceItsEnd) {
    TimerActor& timer = Timer({});
    Call(timer, TimerActor::kStartMethod);
    EXPECT_EQ(HookKinds(), (std::vector<int>{kStarted, kEnded}));
    EXPECT_EQ(hooks[0], (HookCall{timer.Id(), 0.0, kStarted}));
    EXPECT_EQ(CallNumber(timer, TimerActor::kBusyMethod), 0.0);
}

// The clock reads 0.0 when the fixture starts: a start time of 0 is a
// running timer all the same.
TEST_F(TimerActorTest, CuesRunOnTheEngineClockAndPausedTimeDoesNotCount) {
    TimerActor& timer = Timer({0.5, 1.0});
    ASSERT_EQ(EngineNow(), 0.0);
    Call(timer, TimerActor::kStartMethod);
    EXPECT_EQ(CallNumber(timer, TimerActor::kBusyMethod), 1.0);
    EXPECT_NEAR(RunUntilRan(500), 0.5, 0.011);

    Call(timer, TimerActor::kPauseMethod);
    EXPECT_EQ(CallNumber(timer, TimerActor::kPausedMethod), 1.0);
    EXPECT_EQ(CallNumber(timer, TimerActor::kBusyMethod), 1.0);
    RunFor(2000, 10);
    EXPECT_EQ(ran, (std::vector<double>{500}));
    Call(timer, TimerActor::kResumeMethod);
    EXPECT_EQ(CallNumber(timer, TimerActor::kPausedMethod), 0.0);
    EXPECT_NEAR(RunUntilRan(1000), 3.0, 0.021);

    // Kind 1 follows each cue's handlers, with the time since the start
    // less the pause; kind 3 follows the last.
    EXPECT_EQ(timeline, (std::vector<std::string>{"hook 0", "run 500", "hook 1", "run 1000", "hook 1", "hook 3"}));
    EXPECT_NEAR(hooks[1].time, 0.5, 0.011);
    EXPECT_NEAR(hooks[2].time, 1.0, 0.021);
    EXPECT_EQ(CallNumber(timer, TimerActor::kBusyMethod), 0.0);
}

TEST_F(TimerActorTest, ResumeStartsAStoppedTimerOnlyWithTheFlag) {
    TimerActor& timer = Timer({0.1});
    Call(timer, TimerActor::kResumeMethod, {Number(0)});
    Call(timer, TimerActor::kResumeMethod);
    EXPECT_TRUE(hooks.empty());
    EXPECT_FALSE(timer.IsRunning());

    Call(timer, TimerActor::kResumeMethod, {Number(1)});
    EXPECT_EQ(HookKinds(), (std::vector<int>{kStarted}));
    EXPECT_GT(RunUntilRan(100), 0.0);
}

TEST_F(TimerActorTest, StopReportsKindTwoAndNoFurtherCueRuns) {
    TimerActor& timer = Timer({0.2, 0.4});
    Step(1000);
    Call(timer, TimerActor::kStartMethod);
    EXPECT_GT(RunUntilRan(200), 0.0);
    Call(timer, TimerActor::kStopMethod);
    RunFor(1000, 10);
    EXPECT_EQ(ran, (std::vector<double>{200}));
    EXPECT_EQ(HookKinds(), (std::vector<int>{kStarted, kCue, kStopped}));
    EXPECT_NEAR(hooks.back().time, EngineNow() - 1.0, 0.001);  // the clock when it stopped
    // A pause of a stopped timer does nothing.
    Call(timer, TimerActor::kPauseMethod);
    EXPECT_EQ(CallNumber(timer, TimerActor::kPausedMethod), 0.0);
}

// A cue that starts its timer again starts it afresh: its own pass does not
// end the new run.
TEST_F(TimerActorTest, ACueThatRestartsItsTimerIsNotEndedByItsOwnPass) {
    TimerActor& timer = Timer({});
    test_support::AddHandler(timer, 5, bc::ValueForm::Time(0.05),
                             bc::Block{bc::CallFunction(kLogFunction, {bc::Float(50)}),
                                       bc::CallMethod(TimerActor::kStartMethod, bc::Aid(timer.Id()), {})});
    Call(timer, TimerActor::kStartMethod);
    EXPECT_GT(RunUntilRan(50), 0.0);
    EXPECT_EQ(timeline, (std::vector<std::string>{"hook 0", "run 50", "hook 0", "hook 1"}));
    EXPECT_TRUE(timer.IsRunning());
    RunFor(60, 10);
    EXPECT_EQ(ran.size(), 2u);
}

}  // namespace
}  // namespace vardo
