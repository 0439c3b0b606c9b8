/*
 * Lets C++ code call actor methods and builtin functions by numeric id, with the arguments in a
 * span and the answer in a fresh ScriptValue. When nothing takes the call, that value comes back
 * as it was constructed. Counts travel as 16 bits, so a span must hold at most 65535 arguments.
 */
#include "title/framework/script_call.h"

#include "engine/runtime/core/numeric.h"
#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/builtin_functions.h"
#include "engine/runtime/title/function_table.h"

namespace vardo {

ScriptValue CallActorMethod(Actor* actor, uint16_t method_id, std::span<const ScriptValue> arguments) {
    ScriptValue result;
    if (actor != nullptr) {
        actor->HandleMethod(method_id, result, static_cast<uint16_t>(arguments.size()), arguments.data());
    }
    return result;
}

ScriptValue CallBuiltin(uint16_t function_id, std::span<const ScriptValue> arguments) {
    ScriptValue result;
    const auto count = static_cast<uint16_t>(arguments.size());
    FunctionTable* functions = FunctionTable::Instance();
    // The title's table is asked first, so its entry wins over the engine's builtin of the same
    // id.
    if (ScriptFunction* function = functions != nullptr ? functions->FindFunction(function_id) : nullptr) {
        function->Call(nullptr, result, count, arguments.data());
    } else if (BuiltinFunction builtin = FindBuiltin(function_id)) {
        // A title whose table is too small for the id still has the engine's own.
        builtin(result, count, arguments.data());
    }
    return result;
}

int32_t IntegerAnswer(const ScriptValue& answer) { return SaturatingToInt(answer.GetFloat()); }

}  // namespace vardo
