/*
 * Carries out the title's script calls: the arguments are copied into a fresh list, the callee
 * writes its answer into a result that starts as none, and the answer functions turn that result
 * into plain integers.
 */
#include "title/framework/base/script_call.h"

#include <vector>

#include "engine/runtime/core/numeric.h"
#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/builtin_functions.h"
#include "engine/runtime/title/function_table.h"

namespace vardo {
namespace {

// The arguments followed by the spare none value every callee may read, as
// the interpreter passes them.
std::vector<ScriptValue> WithSpareValue(std::span<const ScriptValue> arguments) {
    std::vector<ScriptValue> values;
    values.reserve(arguments.size() + 1);
    values.assign(arguments.begin(), arguments.end());
    // Even a call without arguments thus has one value behind its pointer.
    values.emplace_back();
    return values;
}

}  // namespace

ScriptValue CallActorMethod(Actor* actor, uint16_t method_id, std::span<const ScriptValue> arguments) {
    ScriptValue result;
    if (actor == nullptr) return result;
    const std::vector<ScriptValue> values = WithSpareValue(arguments);
    // The count leaves out the spare value: two arguments go as count 2 with three values in the
    // list.
    actor->HandleMethod(method_id, result, static_cast<uint16_t>(arguments.size()), values.data());
    return result;
}

ScriptValue CallBuiltin(uint16_t function_id, std::span<const ScriptValue> arguments) {
    ScriptValue result;
    const auto count = static_cast<uint16_t>(arguments.size());
    const std::vector<ScriptValue> values = WithSpareValue(arguments);
    FunctionTable* functions = FunctionTable::Instance();
    // The table's entry goes before the engine's own built-in of the same number; when neither is
    // found the result stays none.
    if (ScriptFunction* function = functions != nullptr ? functions->FindFunction(function_id) : nullptr) {
        function->Call(nullptr, result, count, values.data());
    } else if (BuiltinFunction builtin = FindBuiltin(function_id)) {
        // A title whose table is too small for the id still has the engine's own.
        builtin(result, count, values.data());
    }
    return result;
}

// For example, 2.9 gives 2 and -2.9 gives -2.
int32_t IntegerAnswer(const ScriptValue& answer) { return SaturatingToInt(answer.GetFloat()); }

int32_t IdAnswer(const ScriptValue& answer) {
    // Tokens and actor ids are read as they are, because IntegerAnswer would make them 0.
    switch (answer.GetType()) {
        case ScriptValueType::kPtok: return answer.GetPtok();
        case ScriptValueType::kAid: return answer.GetActorId();
        default: return IntegerAnswer(answer);
    }
}

}  // namespace vardo
