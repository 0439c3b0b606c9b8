#pragma once
// The root interface of everything that answers numbered script method calls:
// actors answer them, and scripts reach actors through it.

#include <cstdint>

namespace vardo {

class ScriptValue;

class ScriptObject {
public:
    virtual ~ScriptObject() = default;

    // Runs method `method_id` with `argument_count` arguments. A method with a
    // result stores it in `result`; one without leaves it as it is. After the
    // last argument the caller keeps one spare none value.
    virtual void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                              const ScriptValue* arguments) = 0;
};

}  // namespace vardo
