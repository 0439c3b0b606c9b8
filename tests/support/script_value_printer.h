#pragma once
// Shows script values in test failures by their debug text
// ("(float) 1.000000") rather than as raw bytes.

#include <ostream>

#include "engine/runtime/script/script_value.h"

namespace vardo {

inline void PrintTo(const ScriptValue& value, std::ostream* out) { *out << ScriptValueDebugText(value); }

}  // namespace vardo
