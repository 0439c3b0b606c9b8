#pragma once
// An actor's script handlers, each bound to an event id and a value, kept in
// ascending order of (event id, value). When something happens to the actor
// it runs the handler whose key matches; media actors also ask for the next
// value after a given one (the next cue time, say).
//
// Order of two keys: by event id first; for equal ids, equal values
// (ScriptValue ==) are equal, otherwise the ScriptValue less-than decides.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/script/script_handler.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

class LoadedContext;

class HandlerTable {
public:
    // `context`: the context every handler runs for (none outside any).
    explicit HandlerTable(LoadedContext* context) : context_(context) {}
    HandlerTable(const HandlerTable&) = delete;
    HandlerTable& operator=(const HandlerTable&) = delete;

    // Goes before the first handler that is not less than it, so a new
    // handler precedes those with an equal key.
    void Insert(std::unique_ptr<ScriptHandler> handler);

    bool Has(uint16_t event_id, const ScriptValue& value) const;
    // Runs the first handler with exactly that key; false when there is none.
    bool Run(uint16_t event_id, const ScriptValue& value);
    // Runs every handler with exactly that key, in table order (two cues at
    // one time both run); the number that ran.
    int RunAll(uint16_t event_id, const ScriptValue& value);

    // The value of the smallest handler greater than the key, when that
    // handler has the same event id: 0 and `next` holds it. 1 otherwise.
    int NextValue(uint16_t event_id, const ScriptValue& value, ScriptValue& next) const;

    // Removes and answers the last handler; none when the table is empty.
    std::shared_ptr<ScriptHandler> PopHandler();

    size_t Count() const { return handlers_.size(); }
    bool IsEmpty() const { return handlers_.empty(); }
    const ScriptHandler& At(size_t index) const { return *handlers_[index]; }
    LoadedContext* Context() const { return context_; }

private:
    // The handlers with exactly the key, in table order. Runs go over this
    // copy: a handler's script may delete the actor and its table.
    std::vector<std::shared_ptr<ScriptHandler>> Matching(uint16_t event_id, const ScriptValue& value,
                                                         bool first_only) const;

    std::vector<std::shared_ptr<ScriptHandler>> handlers_;
    LoadedContext* context_;
};

}  // namespace vardo
