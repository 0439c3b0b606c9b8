/*
 * Reads a handler record from a stream and runs its bytecode for an actor's context. Each run has
 * its own reader and interpreter, while a process-wide count limits the runs started from inside
 * scripts.
 */
#include "engine/runtime/script/script_handler.h"

#include "engine/runtime/script/script_function.h"
#include "engine/runtime/script/script_interpreter.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

// Handlers started while no script runs are not counted here.
int g_nested_runs = 0;

}  // namespace

ScriptHandler::ScriptHandler(TypedStream& reader) : order_code_(reader.Stream().OrderCode()) {
    int16_t event_id = 0;
    reader.ReadInt16(event_id);
    event_id_ = static_cast<uint16_t>(event_id);
    // Each read waits for the one before it to succeed. After a failure bytecode_ still gets an
    // empty vector, so Bytecode and Run never meet a null pointer.
    if (!reader.HasError()) ReadScriptValue(reader, argument_value_);
    std::vector<uint8_t> bytes;
    if (!reader.HasError()) bytes = ReadBytecodeBlock(reader);
    bytecode_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

ScriptHandler::~ScriptHandler() = default;

int ScriptHandler::NestedRuns() { return g_nested_runs; }

DataBlock ScriptHandler::Bytecode() const {
    DataBlock block;
    block.Set(bytecode_->data(), static_cast<int32_t>(bytecode_->size()));
    return block;
}

void ScriptHandler::Run(LoadedContext* owner) {
    // Handler runs are outside the function-nesting count, so scripts that
    // make actors run handlers at once have a limit of their own.
    const bool nested = ScriptInterpreter::RunsInProgress() > 0;
    // With 63 nested runs in progress another may start; with 64 it returns.
    if (nested && g_nested_runs >= kMaxNestedRuns) return;
    // Counts down in its destructor, so the count stays right when malformed bytecode makes
    // RunBlock throw.
    struct NestedRun {
        bool counted;
        explicit NestedRun(bool nested) : counted(nested) {
            if (counted) ++g_nested_runs;
        }
        ~NestedRun() {
            if (counted) --g_nested_runs;
        }
    } const counting(nested);

    const std::shared_ptr<const std::vector<uint8_t>> bytecode = bytecode_;
    DataReader reader(bytecode->data(), static_cast<uint32_t>(bytecode->size()), order_code_);
    ScriptInterpreter interpreter(reader, owner);
    interpreter.RunBlock();
}

}  // namespace vardo
