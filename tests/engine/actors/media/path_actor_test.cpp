/*
 * Moves path actors from one point to another on a clock the tests advance themselves, and
 * compares the events and the script's log with expected lists. Path() builds an actor whose
 * handlers log to the fixture's `ran`, while `events` keeps the event numbers with their times.
 * The two lists are checked apart, because a stop can change which handlers run for an event
 * already posted. The movement cases share one fixture, so the loop clears both lists before each
 * case and destroys the path after it.
 */
#include "engine/actors/media/path_actor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/engine/actors/media/media_fixture.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::MediaFixture;

class PathActorTest : public MediaFixture {
public:
    // A path whose step and end handlers log the current x (read by the
    // script), and whose stop handler logs 1000.
    PathActor& Path(const std::function<void(FieldWriter&)>& parameters) {
        // The actor is made before its handlers, because their script names it by path.Id().
        PathActor& path = MakeActor<PathActor>(PathActor::kClassId, parameters);
        for (const int event : {17, 29}) {
            test_support::AddHandler(
                path, event, bc::ValueForm::None(),
                bc::Block{bc::CallFunction(kLogFunction, {bc::CallMethod(PathActor::kCurrentXMethod, bc::Aid(path.Id()), {})})});
        }
        // 1000 lies beyond every end point used here (the furthest is 100), so in `ran` it can't
        // be mistaken for a logged x.
        test_support::AddHandler(path, 34, bc::ValueForm::None(),
                                 bc::Block{bc::CallFunction(kLogFunction, {bc::Float(1000)})});
        return path;
    }

    // Set by mark_start and read by arrives_after, so a case that checks its arrival time must run
    // mark_start just before start. It is not reset between cases.
    uint64_t started_ms = 0;
};

// A parameter is written as its id followed by its value, and these helpers keep the two together.
// A case leaves out a helper to get the actor's default for that parameter.
void FromTo(FieldWriter& out, Point from, Point to) {
    out.Int16(PathActor::kStartPointParameter).Point(from);
    out.Int16(PathActor::kEndPointParameter).Point(to);
}
void Steps(FieldWriter& out, int16_t steps) { out.Int16(PathActor::kStepCountParameter).Int16(steps); }
void Rate(FieldWriter& out, double rate) { out.Int16(PathActor::kStepRateParameter).Double(rate); }
void Duration(FieldWriter& out, double seconds) { out.Int16(PathActor::kDurationParameter).Time(Time(seconds)); }

TEST_F(PathActorTest, Movements) {
    using Action = std::function<void(PathActorTest&, PathActor&)>;
    // The table is built before any path exists, so each entry is a function that gets its path
    // when the loop runs it. The id and arguments are captured by value, as they must outlive this
    // call.
    const auto method = [](uint16_t id, std::vector<ScriptValue> arguments = {}) {
        return Action([id, arguments](PathActorTest&, PathActor& p) { Call(p, id, arguments); });
    };
    const Action start = method(PathActor::kStartMethod);
    const auto run = [](uint32_t ms) { return Action([ms](PathActorTest& t, PathActor&) { t.RunFor(ms); }); };
    const auto busy_paused = [](double busy, double paused) {
        return Action([busy, paused](PathActorTest&, PathActor& p) {
            EXPECT_EQ(CallNumber(p, PathActor::kBusyMethod), busy);
            EXPECT_EQ(CallNumber(p, PathActor::kPausedMethod), paused);
        });
    };
    // The step of the 17 (its pass's time less the start's), in ms.
    const auto arrives_after = [](uint64_t lowest, uint64_t highest) {
        return Action([lowest, highest](PathActorTest& t, PathActor& p) {
            for (const test_support::RecordedEvent& e : t.events) {
                if (e.actor == p.Id() && e.event == kPathEnded) {
                    EXPECT_GE(e.time_ms - t.started_ms, lowest);
                    EXPECT_LE(e.time_ms - t.started_ms, highest);
                    return;
                }
            }
            ADD_FAILURE() << "no arrival";
        });
    };
    const Action mark_start = [](PathActorTest& t, PathActor&) { t.started_ms = t.NowMs(); };

    // `events` holds the expected event numbers and `ran` the expected log, both in order. With
    // check_log false neither is compared, and the case's own actions do the checking.
    struct Case {
        const char* what;
        std::function<void(FieldWriter&)> parameters;
        std::vector<Action> actions;
        std::vector<uint32_t> events;
        std::vector<double> ran;
        bool check_log = true;
    };
    // In the first case x is 2.5, 5, 7.5 and 10, logged as 3, 5, 8 and 10 by adding a half and
    // cutting. Without a Rate a step comes every 100 ms, so ten steps stopped after 250 ms have
    // logged 1 and 2. In the duration case 300 ms run before the pause, 2000 ms pass in it and 700
    // ms remain, so the arrival is due at 3000 ms; the upper limit of 3060 leaves room for one 50
    // ms step at rate 20.
    const Case cases[] = {
        {"four steps from 0 to 10 round halves up",
         [](FieldWriter& out) { FromTo(out, Point(0, 0), Point(10, 0)); Steps(out, 4); },
         {start, run(1000)},
         {29, 29, 29, 17},
         {3, 5, 8, 10}},
        {"no steps arrive at the first step, one interval after the start",
         [](FieldWriter& out) { FromTo(out, Point(0, 0), Point(10, 0)); Steps(out, 0); },
         {mark_start, start, run(1000), arrives_after(100, 110)},
         {17},
         {10}},
        {"a rate of 0 never steps",
         [](FieldWriter& out) { FromTo(out, Point(0, 0), Point(10, 0)); Steps(out, 4); Rate(out, 0.0); },
         {start, run(2000), busy_paused(1, 0)},
         {},
         {}},
        // The half is added whatever the sign: -2.5 gives -2, and -5 itself -4.
        {"a negative point rounds toward zero after the half",
         [](FieldWriter& out) { FromTo(out, Point(0, 0), Point(-5, 0)); Steps(out, 2); },
         {start, run(1000)},
         {29, 17},
         {-2, -4}},
        {"pause and resume move a duration's start by the paused time",
         [](FieldWriter& out) { FromTo(out, Point(0, 0), Point(100, 0)); Duration(out, 1.0); Rate(out, 20.0); },
         {mark_start, start, run(300), method(PathActor::kPauseMethod), busy_paused(1, 1), run(2000),
          method(PathActor::kResumeMethod), run(1000), arrives_after(2995, 3060), Action([](PathActorTest& t, PathActor&) {
              // The number of steps is not compared here, but the last one must stand exactly on
              // the end point.
              EXPECT_EQ(t.ran.back(), 100);
          })},
         {},
         {},
         false},
        {"a stopped path pauses, and resumes from where it stands",
         [](FieldWriter& out) { FromTo(out, Point(0, 0), Point(10, 0)); Steps(out, 2); },
         {method(PathActor::kPauseMethod), busy_paused(1, 1), method(PathActor::kResumeMethod), run(1000)},
         {29, 17},
         {5, 10}},
        {"a stop after the arrival, before the 17 is handled, runs the 34 handlers",
         [](FieldWriter& out) { FromTo(out, Point(0, 0), Point(10, 0)); Steps(out, 0); },
         {start, Action([](PathActorTest& t, PathActor& p) {
              // The step fires; its 17 waits for the next pass.
              t.RunFor(100);
              // Goes on in single milliseconds to catch the moment between the arrival, when the
              // path already counts as stopped, and the pass that handles its 17. A longer run
              // would handle the 17 as well and leave nothing for the stop to change. The case
              // therefore expects 17 in `events` but 1000 in `ran`.
              while (p.GetPlayState() != PathActor::kStopped) {
                  t.core.manual.AdvanceMicroseconds(1000);
                  t.DispatchEvents();
              }
              EXPECT_TRUE(p.IsEndPending());
              Call(p, PathActor::kStopMethod);
          }),
          run(50), busy_paused(0, 0)},
         {17},
         {1000}},
        {"a stop while moving posts 34",
         [](FieldWriter& out) { FromTo(out, Point(0, 0), Point(10, 0)); Steps(out, 10); },
         {start, run(250), method(PathActor::kStopMethod), run(500)},
         {29, 29, 34},
         {1, 2, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        ran.clear();
        PathActor& path = Path(c.parameters);
        for (const Action& action : c.actions) action(*this, path);
        if (c.check_log) {
            EXPECT_EQ(EventsOf(path.Id()), c.events);
            EXPECT_EQ(ran, c.ran);
        }
        Destroy(path);
    }
}

TEST_F(PathActorTest, QueriesAnswerThePointsTheDurationAndTheProgress) {
    PathActor& path = Path([](FieldWriter& out) { FromTo(out, Point(-4, 6), Point(8, -2)); });
    EXPECT_TRUE(path.IsLoaded());
    Call(path, PathActor::kSetDurationMethod, {ScriptValue::OfTime(Time(2.0))});
    Call(path, PathActor::kSetStepRateMethod, {Number(-3)});
    // Asked before any start: the current x is -1 rather than the start point's -4, and the
    // progress is already 1.0.
    const std::pair<uint16_t, double> answers[] = {
        {PathActor::kStartXMethod, -4}, {PathActor::kStartYMethod, 6}, {PathActor::kEndXMethod, 8},
        {PathActor::kEndYMethod, -2},   {PathActor::kCurrentXMethod, -1}, {PathActor::kProgressMethod, 1.0},
    };
    for (const auto& [method, answer] : answers) EXPECT_EQ(CallNumber(path, method), answer) << method;
    EXPECT_EQ(Call(path, PathActor::kDurationMethod).GetTime(), Time(2.0));

    // A negative rate is 0: the path moves but never steps.
    Call(path, PathActor::kStartMethod);
    EXPECT_FALSE(path.HasStepTimer());
    RunFor(1000);
    // One second of the two-second duration has passed. Progress follows the clock, not the steps:
    // it is halfway although no step has moved the current point.
    EXPECT_NEAR(CallNumber(path, PathActor::kProgressMethod), 0.5, 0.01);
    EXPECT_EQ(path.CurrentPoint(), Point(-4, 6));
}

}  // namespace
}  // namespace vardo
