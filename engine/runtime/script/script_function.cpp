/*
 * Turns function declarations from a stream into objects of the function table and runs them.
 * ReadFunctionDeclaration reads the ids, lets BytecodeFunction read its own body, and stores the
 * function only if the reader shows no error. Calls to built-ins go straight to a C++ function,
 * while calls to script functions start a new interpreter over the stored bytes.
 */
#include "engine/runtime/script/script_function.h"

#include "engine/runtime/script/script_interpreter.h"
#include "engine/runtime/script/script_services.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

// Reads a typed 32-bit length and checks it against the bytes remaining.
bool ReadBlockLength(TypedStream& reader, uint32_t& length) {
    int32_t n = 0;
    reader.ReadInt32(n);
    if (reader.HasError()) return false;
    // The sign is tested before the cast, since -1 would become 4294967295. A length equal to the
    // bytes remaining is accepted.
    if (n < 0 || static_cast<uint32_t>(n) > reader.Stream().Remaining()) {
        reader.Stream().SetError();
        return false;
    }
    length = static_cast<uint32_t>(n);
    return true;
}

}  // namespace

// An empty answer can mean a length of 0 or a failure; only the reader's error flag tells them
// apart.
std::vector<uint8_t> ReadBytecodeBlock(TypedStream& reader) {
    uint32_t length = 0;
    if (!ReadBlockLength(reader, length)) return {};
    std::vector<uint8_t> bytes(length);
    if (length > 0 && !reader.Stream().Read(bytes.data(), length)) return {};
    return bytes;
}

void NativeFunction::Call(LoadedContext* /*owner*/, ScriptValue& result, uint16_t argument_count,
                          const ScriptValue* arguments) {
    if (builtin_ != nullptr) builtin_(result, argument_count, arguments);
}

// Even after a failed read body_ points to an empty vector, never to null, so Body and Call can
// use it unchecked.
BytecodeFunction::BytecodeFunction(uint16_t context_id, uint16_t function_id, TypedStream& reader)
    : ScriptFunction(context_id, function_id),
      body_(std::make_shared<const std::vector<uint8_t>>(ReadBytecodeBlock(reader))),
      order_code_(reader.Stream().OrderCode()) {}

DataBlock BytecodeFunction::Body() const {
    DataBlock block;
    block.Set(body_->data(), static_cast<int32_t>(body_->size()));
    return block;
}

void BytecodeFunction::Call(LoadedContext* owner, ScriptValue& result, uint16_t argument_count,
                            const ScriptValue* arguments) {
    LoadedContextLookup* contexts = CurrentScriptServices().contexts;
    // Looked up by id on every call instead of being stored, because the declaring context may be
    // unloaded between calls.
    LoadedContext* own_context = contexts != nullptr ? contexts->GetLoadedContext(ContextId()) : nullptr;
    LoadedContext* run_owner = own_context != nullptr ? own_context : owner;
    // The run keeps the body alive on its own.
    const std::shared_ptr<const std::vector<uint8_t>> body = body_;
    // Each call has a reader of its own, so a function that calls itself does not disturb the
    // position of the outer run.
    DataReader reader(body->data(), static_cast<uint32_t>(body->size()), order_code_);
    ScriptInterpreter interpreter(reader, run_owner);
    result = interpreter.Execute(argument_count, arguments);
}

int ReadFunctionDeclaration(TypedStream& reader, uint16_t tag, FunctionSlots& slots) {
    if (tag != kScriptFunctionDeclarationTag) return 1;
    int16_t context_id = 0;
    int16_t function_id = 0;
    reader.ReadInt16(context_id).ReadInt16(function_id);
    if (reader.HasError()) return 1;
    const uint16_t id = static_cast<uint16_t>(function_id);
    if (id == 0 || !slots.IsFreeSlot(id)) {
        // Refused, but read to its end: declarations carry no length by which
        // the reader could find the next one otherwise.
        uint32_t length = 0;
        if (ReadBlockLength(reader, length)) reader.Stream().Skip(length);
        // The same answer as for bad data. After a refusal with a sound length the error flag
        // stays clear, and reading can go on.
        return 1;
    }
    auto function = std::make_unique<BytecodeFunction>(static_cast<uint16_t>(context_id), id, reader);
    if (reader.HasError()) return 1;
    slots.Store(id, std::move(function));
    return 0;
}

}  // namespace vardo
