#pragma once
// Function objects of the function table: the engine's built-in functions and
// the script functions that a title's streams declare (declaration tag 49).
// Scripts and list methods call both the same way, by function id.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/core/data_block.h"

namespace vardo {

class LoadedContext;
class ScriptValue;
class TypedStream;

class ScriptFunction {
public:
    // context_id: the declaring context, 0 for built-ins.
    ScriptFunction(uint16_t context_id, uint16_t function_id)
        : context_id_(context_id), function_id_(function_id) {}
    virtual ~ScriptFunction() = default;
    ScriptFunction(const ScriptFunction&) = delete;
    ScriptFunction& operator=(const ScriptFunction&) = delete;

    // Runs the function for a script running in `owner` (none outside any
    // context). The function leaves its answer in `result`; after the last
    // argument the caller keeps one spare none value.
    virtual void Call(LoadedContext* owner, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) = 0;

    uint16_t ContextId() const { return context_id_; }
    uint16_t FunctionId() const { return function_id_; }

private:
    uint16_t context_id_;
    uint16_t function_id_;
};

// A built-in: a plain function of (result, argument count, arguments). It
// never sees the owner context.
using BuiltinFunction = void (*)(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments);

class NativeFunction : public ScriptFunction {
public:
    NativeFunction(uint16_t function_id, BuiltinFunction builtin)
        : ScriptFunction(0, function_id), builtin_(builtin) {}

    void Call(LoadedContext* owner, ScriptValue& result, uint16_t argument_count,
              const ScriptValue* arguments) override;

private:
    BuiltinFunction builtin_;
};

// A script function: a bytecode block and the byte order of the stream that
// declared it.
class BytecodeFunction : public ScriptFunction {
public:
    // Reads the body: a typed 32-bit length L, then L bytes. A length outside
    // 0..the bytes remaining sets the reader's error flag and leaves the body
    // empty; the caller checks the flag.
    BytecodeFunction(uint16_t context_id, uint16_t function_id, TypedStream& reader);

    // Runs the body with the arguments under the function-nesting limit. The
    // owner of the run is the declaring context while it is loaded, otherwise
    // the caller's. `result` takes the run's result.
    void Call(LoadedContext* owner, ScriptValue& result, uint16_t argument_count,
              const ScriptValue* arguments) override;

    DataBlock Body() const;
    uint16_t OrderCode() const { return order_code_; }

private:
    // Shared with a run in progress, which keeps the bytes alive even if the
    // function is removed while it runs.
    std::shared_ptr<const std::vector<uint8_t>> body_;
    uint16_t order_code_;
};

// What the declaration reader needs of the function table.
class FunctionSlots {
public:
    virtual ~FunctionSlots() = default;
    // True when a script function may be declared under the id: 0 < id <
    // the table's size, and the entry is empty.
    virtual bool IsFreeSlot(uint16_t function_id) const = 0;
    virtual void Store(uint16_t function_id, std::unique_ptr<ScriptFunction> function) = 0;
};

inline constexpr uint16_t kScriptFunctionDeclarationTag = 49;

// The function table's declaration handler: answers 0 when it took the
// declaration, 1 otherwise. A tag other than 49 is not read at all. A
// declaration of tag 49 is read whole (word context id, word function id,
// typed 32-bit length, the body) even when it is refused (id 0, outside the
// table, already used: the first declaration of an id wins), so the
// declarations after it stay in step. Bad data sets the reader's error flag.
int ReadFunctionDeclaration(TypedStream& reader, uint16_t tag, FunctionSlots& slots);

// Reads a typed 32-bit length L and the L bytes after it. A length outside
// 0..the bytes remaining sets the reader's error flag and answers nothing.
std::vector<uint8_t> ReadBytecodeBlock(TypedStream& reader);

}  // namespace vardo
