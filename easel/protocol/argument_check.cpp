/*
 * Walks the expected types against the arguments from index 2, testing the count before each read
 * so none goes past the end.
 */
#include "easel/protocol/argument_check.h"

namespace vardo {

bool EaselArgsMatch(uint16_t argument_count, const ScriptValue* arguments, std::span<const ScriptValueType> types) {
    constexpr size_t kFirstOwnArgument = 2;
    for (size_t i = 0; i < types.size(); ++i) {
        const size_t index = kFirstOwnArgument + i;
        if (index >= argument_count || arguments[index].GetType() != types[i]) return false;
    }
    return true;
}

}  // namespace vardo
