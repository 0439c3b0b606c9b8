#pragma once
// Script-method calls as the title sends them to engine actors: the same
// HandleMethod calls the interpreter makes, with ScriptValue arguments.
// Numbers go out as floats (16-bit numbers sign-extended first), flags as
// bools, actor and context ids as actor ids, small selectors (modes) as
// 16-bit tokens. A float answer becomes an integer by truncation toward
// zero; a bool answer is true only when it is the bool true.

#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/runtime/script/script_value.h"

namespace vardo {

class Actor;

inline ScriptValue NumberValue(double value) { return ScriptValue::OfFloat(value); }
inline ScriptValue FlagValue(bool value) { return ScriptValue::OfBool(value ? 1 : 0); }
inline ScriptValue ActorIdValue(uint16_t id) { return ScriptValue::OfActorId(id); }
inline ScriptValue SelectorValue(int16_t selector) { return ScriptValue::OfPtok(static_cast<uint16_t>(selector)); }

// The actor's answer; none (nothing sent) when there is no actor.
ScriptValue CallActorMethod(Actor* actor, uint16_t method_id, std::span<const ScriptValue> arguments);
inline ScriptValue CallActorMethod(Actor* actor, uint16_t method_id, std::initializer_list<ScriptValue> arguments = {}) {
    return CallActorMethod(actor, method_id, std::span<const ScriptValue>(arguments.begin(), arguments.size()));
}

// A built-in script function called by its number: the function table's
// entry, as scripts call it, or the engine's own built-in when the table
// holds none (a table sized too small for the id, or no table). None for an
// id that is no built-in.
ScriptValue CallBuiltin(uint16_t function_id, std::span<const ScriptValue> arguments);
inline ScriptValue CallBuiltin(uint16_t function_id, std::initializer_list<ScriptValue> arguments) {
    return CallBuiltin(function_id, std::span<const ScriptValue>(arguments.begin(), arguments.size()));
}

// A float answer truncated toward zero (saturated at the int32 bounds);
// 0 for an answer of any other type.
int32_t IntegerAnswer(const ScriptValue& answer);
inline bool BoolAnswer(const ScriptValue& answer) { return answer.IsTrue(); }
// True when the answer is 1: the bool true, or the number 1 with which the
// media actors answer whether they play, pause or hold their copy (and
// the stream movie whether it shows).
inline bool OneAnswer(const ScriptValue& answer) { return answer.IsTrue() || answer.GetFloat() == 1.0; }
// A 16-bit id answer (a token or an actor id, as the sprite gives its
// segment); a float answer truncated.
int32_t IdAnswer(const ScriptValue& answer);
inline double FloatAnswer(const ScriptValue& answer) { return answer.GetFloat(); }

}  // namespace vardo
