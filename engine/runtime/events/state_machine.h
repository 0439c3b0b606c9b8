#pragma once
// The table-driven machine behind the engine's stateful readers. A
// TransitionTable gives the next state for every (state, event code); a
// StateMachine holds one owner's current state, queues the events posted to
// it and runs the action of each state it enters. The owner supplies the
// table, one action per state and a cannot-happen callback (where it throws
// its own state exception).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/core/pooled_list.h"

namespace vardo {

// The next state for every (state, event code), row-major: one row per
// state, one column per event code.
class TransitionTable {
public:
    static constexpr int32_t kCannotHappen = -1;
    static constexpr int32_t kIgnored = -2;

    // Copies rows × columns cells from the flat array.
    TransitionTable(uint16_t rows, uint16_t columns, const int32_t* cells);

    uint16_t Rows() const { return rows_; }
    uint16_t Columns() const { return columns_; }
    // A next state (>= 0), kCannotHappen or kIgnored. A state or event code
    // outside the table cannot happen.
    int32_t Cell(uint16_t state, uint16_t event_code) const;

private:
    uint16_t rows_;
    uint16_t columns_;
    std::vector<int32_t> cells_;
};

// An event of a machine: the code is the column of the table. Each action
// reads the arguments of the kind it expects.
class MachineEvent {
public:
    explicit MachineEvent(uint16_t code) : code_(code) {}
    virtual ~MachineEvent() = default;

    uint16_t Code() const { return code_; }
    MachineEvent(const MachineEvent&) = default;
    MachineEvent& operator=(const MachineEvent&) = default;

    // A new copy of the same kind and contents.
    virtual std::unique_ptr<MachineEvent> Clone() const { return std::make_unique<MachineEvent>(*this); }

private:
    uint16_t code_;
};

// A machine event with one 32-bit argument.
class MachineEventArg : public MachineEvent {
public:
    MachineEventArg(uint16_t code, int32_t argument) : MachineEvent(code), argument_(argument) {}
    MachineEventArg(const MachineEventArg&) = default;

    int32_t Argument() const { return argument_; }
    std::unique_ptr<MachineEvent> Clone() const override { return std::make_unique<MachineEventArg>(*this); }

private:
    int32_t argument_;
};

// One machine per owner object. An action is either an operation of the owner
// (&Owner::OnState) or a function taking the owner first; both bind to Action.
template <typename Owner>
class StateMachine {
public:
    using Action = std::function<void(Owner&, const MachineEvent&)>;
    using CannotHappen = std::function<void(Owner&, const MachineEvent&)>;

    // One action per state; the state count is the number of actions and the
    // event count the table's columns. A cell naming a state beyond the
    // actions counts as cannot-happen. The machine starts in state 0 and runs
    // no action at construction.
    StateMachine(Owner& owner, std::vector<Action> actions, const TransitionTable& table,
                 CannotHappen cannot_happen)
        : owner_(owner),
          actions_(std::move(actions)),
          columns_(table.Columns()),
          cannot_happen_(std::move(cannot_happen)) {
        const size_t states = actions_.size();
        resolved_.resize(states * columns_);
        for (size_t s = 0; s < states; ++s) {
            for (uint16_t e = 0; e < columns_; ++e) {
                int32_t cell = table.Cell(static_cast<uint16_t>(s), e);
                if (cell < TransitionTable::kIgnored || static_cast<int64_t>(cell) >= static_cast<int64_t>(states)) {
                    cell = TransitionTable::kCannotHappen;
                }
                resolved_[s * columns_ + e] = cell;
            }
        }
    }

    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Queues a clone of the event (the caller keeps its own); nothing runs.
    void PostEvent(const MachineEvent& event) { queue_.Append(event.Clone()); }

    // Runs one step. Answers 1 when nothing was done (busy, or the queue is
    // empty) and 0 when an event was taken. An event posted by an action is
    // therefore handled by the outer run, never by a nested one.
    int DispatchOne() {
        if (busy_flag_ != 0) return 1;
        busy_flag_ = 1;
        // Cleared on every way out, an exception from an action or from the
        // cannot-happen callback included, so the machine stays usable.
        BusyReset busy(busy_flag_);
        std::unique_ptr<MachineEvent> event;
        if (queue_.RemoveHead(event) != 0) return 1;

        const int32_t next = Lookup(current_state_, event->Code());
        if (next == TransitionTable::kCannotHappen) {
            if (cannot_happen_) cannot_happen_(owner_, *event);
        } else if (next != TransitionTable::kIgnored) {
            // The new state is current before its action runs; entering the
            // current state again runs its action again.
            current_state_ = static_cast<uint16_t>(next);
            const Action& action = actions_[current_state_];
            if (action) action(owner_, *event);
        }
        return 0;
    }

    // Steps until the queue is empty (or the machine is busy); answers 1.
    int RunUntilEmpty() {
        while (DispatchOne() == 0) {
        }
        return 1;
    }

    uint16_t CurrentState() const { return current_state_; }
    bool HasPendingEvents() const { return !queue_.IsEmpty(); }

private:
    class BusyReset {
    public:
        explicit BusyReset(int32_t& flag) : flag_(flag) {}
        ~BusyReset() { flag_ = 0; }
        BusyReset(const BusyReset&) = delete;
        BusyReset& operator=(const BusyReset&) = delete;

    private:
        int32_t& flag_;
    };

    // An event code beyond the table's columns cannot happen.
    int32_t Lookup(uint16_t state, uint16_t code) const {
        if (code >= columns_ || state >= actions_.size()) return TransitionTable::kCannotHappen;
        return resolved_[static_cast<size_t>(state) * columns_ + code];
    }

    Owner& owner_;
    std::vector<Action> actions_;
    uint16_t columns_;
    std::vector<int32_t> resolved_;
    uint16_t current_state_ = 0;
    PooledList<std::unique_ptr<MachineEvent>> queue_{2};
    CannotHappen cannot_happen_;
    int32_t busy_flag_ = 0;
};

}  // namespace vardo
