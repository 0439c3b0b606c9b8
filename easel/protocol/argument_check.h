#pragma once
// The check of an operation's own arguments (from the third on) against
// the types its list fixes, before anything is read from them.

#include <cstdint>
#include <span>

#include "engine/runtime/script/script_value.h"

namespace vardo {

// True when every listed argument is there and of its type; arguments
// beyond the list are not looked at.
bool EaselArgsMatch(uint16_t argument_count, const ScriptValue* arguments, std::span<const ScriptValueType> types);

}  // namespace vardo
