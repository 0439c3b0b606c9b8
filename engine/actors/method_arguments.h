#pragma once
// The arguments of a script method call as an actor reads them: a missing
// argument reads as none, so a call with too few arguments never reads past
// the ones it was given; numbers become coordinates by truncation, saturated.

#include <cstdint>

#include "engine/runtime/core/numeric.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

class MethodArguments {
public:
    MethodArguments(uint16_t count, const ScriptValue* values) : count_(values != nullptr ? count : 0), values_(values) {}

    uint16_t Count() const { return count_; }
    bool Has(uint16_t n) const { return count_ >= n; }
    // Argument i, or none past the last one.
    const ScriptValue& At(uint16_t i) const { return i < count_ ? values_[i] : None(); }
    double Number(uint16_t i) const { return At(i).GetFloat(); }
    int32_t Integer(uint16_t i) const { return SaturatingToInt(Number(i)); }

private:
    static const ScriptValue& None() {
        static const ScriptValue none;
        return none;
    }

    uint16_t count_;
    const ScriptValue* values_;
};

}  // namespace vardo
