/*
 * Drives StateMachine with small transition tables and records what its actions see. A posted
 * event waits in the queue until RunUntilEmpty takes it; the current state and the event code then
 * select a table cell. A cell that names a state makes it current and runs its action, -2 ignores
 * the event, and -1 calls the cannot-happen callback and keeps the state. Actions reach their
 * machine through Owner::machine, so that pointer has to be set before the machine runs.
 */
#include "engine/runtime/events/state_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace vardo {
namespace {

// States 0, 1, 2; event codes 0, 1, 2.
//            e0  e1  e2
// state 0:    1  -1  -2
// state 1:    1   2   0
// state 2:   -2  -1   0
const int32_t kCells[] = {1, -1, -2, 1, 2, 0, -2, -1, 0};

// A toy owner: state 1's action is a member operation, the others are
// functions taking the owner, as both kinds of owner bind them.
struct Owner {
    struct Step {
        int action;
        uint16_t code;
        uint16_t state_seen;  // CurrentState() while the action runs
        bool operator==(const Step&) const = default;
    };

    // The step is recorded before the hook runs, so a hook called for the first step already finds
    // one entry in steps.
    void OnOne(const MachineEvent& e) {
        steps.push_back({1, e.Code(), machine->CurrentState()});
        if (during_one) during_one(e);
    }

    StateMachine<Owner>* machine = nullptr;
    std::vector<Step> steps;
    std::vector<uint16_t> cannot_happen;
    std::function<void(const MachineEvent&)> during_one;
};

void OnZero(Owner& o, const MachineEvent& e) { o.steps.push_back({0, e.Code(), o.machine->CurrentState()}); }
void OnTwo(Owner& o, const MachineEvent& e) { o.steps.push_back({2, e.Code(), o.machine->CurrentState()}); }

class StateMachineTest : public ::testing::Test {
protected:
    // owner is built before machine, so the pointer back to the machine can be set only once both
    // exist.
    StateMachineTest() { owner.machine = &machine; }

    void PostAll(const std::vector<uint16_t>& codes) {
        for (uint16_t c : codes) machine.PostEvent(MachineEvent(c));
    }

    Owner owner;
    // The declaration order matters: machine is constructed from owner and table, so both must
    // come before it, which also means they are destroyed after it.
    TransitionTable table{3, 3, kCells};
    // Actions are listed by state number, so entry 1 runs on entering state 1. A member function
    // and free functions taking the owner can be mixed in one list.
    StateMachine<Owner> machine{owner, {&OnZero, &Owner::OnOne, &OnTwo}, table,
                                [](Owner& o, const MachineEvent& e) { o.cannot_happen.push_back(e.Code()); }};
};

TEST_F(StateMachineTest, TransitionTable) {
    using Step = Owner::Step;
    struct Case {
        std::vector<uint16_t> events;
        std::vector<Step> steps;
        std::vector<uint16_t> cannot_happen;
        uint16_t final_state;
    };
    // A cell's index is state * 3 + code. For the events 0, 1, 2 the machine reads cell 0 (go to
    // 1), cell 4 (go to 2) and cell 8 (go to 0). Each recorded step shows the new state, because
    // the state changes before the action runs.
    const Case cases[] = {
        {{2}, {}, {}, 0},                                  // ignored: nothing runs
        {{1}, {}, {1}, 0},                                 // cannot happen: callback, state kept
        {{7}, {}, {7}, 0},                                 // a code beyond the columns cannot happen
        {{0, 0}, {{1, 0, 1}, {1, 0, 1}}, {}, 1},           // entering the current state runs it again
        {{0, 1, 2}, {{1, 0, 1}, {2, 1, 2}, {0, 2, 0}}, {}, 0},
        {{0, 1, 0, 1, 2}, {{1, 0, 1}, {2, 1, 2}, {0, 2, 0}}, {1}, 0},  // e0 ignored in 2, e1 cannot happen
    };
    for (const Case& c : cases) {
        // Each row gets its own owner and machine, so it starts in state 0 with nothing recorded.
        Owner o;
        StateMachine<Owner> m(o, {&OnZero, &Owner::OnOne, &OnTwo}, table,
                              [](Owner& ow, const MachineEvent& e) { ow.cannot_happen.push_back(e.Code()); });
        o.machine = &m;
        EXPECT_EQ(m.CurrentState(), 0);
        for (uint16_t code : c.events) m.PostEvent(MachineEvent(code));
        EXPECT_TRUE(o.steps.empty());  // posting runs nothing
        EXPECT_EQ(m.RunUntilEmpty(), 1);
        EXPECT_EQ(o.steps, c.steps);
        EXPECT_EQ(o.cannot_happen, c.cannot_happen);
        EXPECT_EQ(m.CurrentState(), c.final_state);
        EXPECT_FALSE(m.HasPendingEvents());
    }
}

TEST_F(StateMachineTest, EventsPostedByAnActionRunAfterItInTheSameRun) {
    int nested_answer = -1;
    owner.during_one = [&](const MachineEvent& e) {
        // Limits the extra posts to the first entry into state 1, so the hook cannot keep feeding
        // the queue.
        if (e.Code() != 0 || owner.steps.size() != 1) return;
        machine.PostEvent(MachineEvent(1));
        machine.PostEvent(MachineEvent(2));
        nested_answer = machine.DispatchOne();  // busy: the outer run takes them
        // Still one step: the nested call answered 1 without running anything, so an action is not
        // interrupted by the events it posts.
        EXPECT_TRUE(owner.steps.size() == 1);
    };
    PostAll({0});
    EXPECT_EQ(machine.RunUntilEmpty(), 1);
    EXPECT_EQ(nested_answer, 1);
    EXPECT_EQ(owner.steps, (std::vector<Owner::Step>{{1, 0, 1}, {2, 1, 2}, {0, 2, 0}}));
}

TEST_F(StateMachineTest, EmptyQueueReturnsAtOnce) {
    EXPECT_EQ(machine.DispatchOne(), 1);
    EXPECT_EQ(machine.RunUntilEmpty(), 1);
    EXPECT_TRUE(owner.steps.empty());
}

TEST_F(StateMachineTest, MachineStaysUsableAfterTheCannotHappenCallbackThrows) {
    StateMachine<Owner> strict(owner, {&OnZero, &Owner::OnOne, &OnTwo}, table,
                               [](Owner&, const MachineEvent&) { throw std::logic_error("cannot happen"); });
    // The actions read the current state through owner.machine, so it must point at strict rather
    // than at the fixture's machine.
    owner.machine = &strict;
    // In state 0, code 1 hits a -1 cell and the callback throws; code 0 would lead to state 1.
    strict.PostEvent(MachineEvent(1));
    strict.PostEvent(MachineEvent(0));
    EXPECT_THROW(strict.RunUntilEmpty(), std::logic_error);
    EXPECT_EQ(strict.CurrentState(), 0);
    // The event that threw has left the queue and the one behind it is still there. The second run
    // therefore gets to state 1 instead of throwing again.
    EXPECT_TRUE(strict.HasPendingEvents());
    EXPECT_EQ(strict.RunUntilEmpty(), 1);  // not left busy
    EXPECT_EQ(strict.CurrentState(), 1);
}

TEST(StateMachineArgumentTest, ActionsReadTheArgumentsOfAQueuedClone) {
    struct Counter {
        int32_t total = 0;
    } counter;
    const int32_t cells[] = {0, 0};  // one state; both codes stay in it
    const TransitionTable table(1, 2, cells);
    StateMachine<Counter> m(
        counter,
        {[](Counter& c, const MachineEvent& e) {
            // A plain MachineEvent gives a null pointer here and adds nothing, so the total is 40
            // + 2 = 42. The cast also depends on the queue's copy keeping its derived type.
            if (const auto* arg = dynamic_cast<const MachineEventArg*>(&e)) c.total += arg->Argument();
        }},
        table, nullptr);
    {
        MachineEventArg event(1, 40);
        m.PostEvent(event);
    }  // the queue holds its own copy
    m.PostEvent(MachineEventArg(0, 2));
    m.PostEvent(MachineEvent(1));
    m.RunUntilEmpty();
    EXPECT_EQ(counter.total, 42);
}

TEST(StateMachineBadTableTest, CellNamingAMissingStateCannotHappen) {
    struct Nobody {
    } owner;
    // The table has one state, so 5 names none, and -9 is neither of the two special values. Both
    // are refused like a -1 cell, and the null action is not reached.
    const int32_t cells[] = {5, -9};
    const TransitionTable table(1, 2, cells);
    std::vector<uint16_t> refused;
    StateMachine<Nobody> m(owner, {nullptr}, table,
                           [&](Nobody&, const MachineEvent& e) { refused.push_back(e.Code()); });
    m.PostEvent(MachineEvent(0));
    m.PostEvent(MachineEvent(1));
    m.RunUntilEmpty();
    EXPECT_EQ(refused, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(m.CurrentState(), 0);
}

}  // namespace
}  // namespace vardo
