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
    // A flag argument is set when it is 1: a number, a true value or a token.
    bool Flag(uint16_t i) const {
        const ScriptValue& flag = At(i);
        return flag.GetFloat() == 1.0 || flag.IsTrue() || flag.GetPtok() == 1;
    }
    // A time value, or a number of seconds.
    Time Seconds(uint16_t i) const {
        const ScriptValue& value = At(i);
        return value.GetType() == ScriptValueType::kTime ? value.GetTime() : Time(value.GetFloat());
    }
    // An id or a small number: a float truncated, or the 16-bit value of a
    // token or an id, as scripts and the title's proxies pass them.
    int32_t Id(uint16_t i) const {
        const ScriptValue& value = At(i);
        switch (value.GetType()) {
            case ScriptValueType::kPtok: return value.GetPtok();
            case ScriptValueType::kAid: return value.GetActorId();
            default: return Integer(i);
        }
    }

private:
    static const ScriptValue& None() {
        static const ScriptValue none;
        return none;
    }

    uint16_t count_;
    const ScriptValue* values_;
};

}  // namespace vardo
