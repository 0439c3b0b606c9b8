#pragma once
// A script handler: bytecode that an actor runs when it receives the event the
// handler is bound to (an event id and a value the event's argument must
// equal). It keeps the byte order of the stream it was read from, and runs
// with it whatever stream triggers it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/core/data_block.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

class LoadedContext;
class TypedStream;

class ScriptHandler {
public:
    // Nested handler runs (started while a script runs) in progress at once;
    // a further one does nothing.
    static constexpr int kMaxNestedRuns = 64;

    // Reads a handler record: word event id, the value to match in stream
    // form, a typed 32-bit length L, then L bytes of bytecode. Bad data sets
    // the reader's error flag (a length outside 0..the bytes remaining reads
    // no bytecode); the caller checks the flag and refuses the record.
    explicit ScriptHandler(TypedStream& reader);
    ~ScriptHandler();
    ScriptHandler(const ScriptHandler&) = delete;
    ScriptHandler& operator=(const ScriptHandler&) = delete;

    // Runs the bytecode's block for `owner`, the actor's context: no
    // arguments, outside the function-nesting count, result unused.
    void Run(LoadedContext* owner);

    uint16_t EventId() const { return event_id_; }
    const ScriptValue& ArgumentValue() const { return argument_value_; }
    DataBlock Bytecode() const;
    uint16_t OrderCode() const { return order_code_; }

    // Handler runs started from inside scripts that are in progress.
    static int NestedRuns();

private:
    uint16_t event_id_ = 0;
    ScriptValue argument_value_;
    // Shared with a run in progress, which keeps the bytes alive even if the
    // handler is deleted while it runs.
    std::shared_ptr<const std::vector<uint8_t>> bytecode_;
    uint16_t order_code_;
};

}  // namespace vardo
