#pragma once
// A table of script values under script-value keys, in the order the keys
// were first set. Persistent value files and the title's named values keep
// their values in one.
//
// Keys are equal only when they have the same type and the same value
// (ScriptValue::operator==): a text key and an actor-id key never meet, and a
// float key 1.0 is not the bool key true.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/script/script_value.h"

namespace vardo {

class ValueDictionary {
public:
    ValueDictionary() = default;
    ~ValueDictionary();  // deletes the pairs, last first
    ValueDictionary(const ValueDictionary&) = delete;
    ValueDictionary& operator=(const ValueDictionary&) = delete;

    // The pair of an equal key takes the new value; otherwise a pair holding
    // copies of key and value is appended.
    void Set(const ScriptValue& key, const ScriptValue& value);
    // The stored value of an equal key, or none. The value stays owned by the
    // dictionary and lives until the next Set of that key or the dictionary's
    // end; callers copy it.
    const ScriptValue* Get(const ScriptValue& key) const;
    // The 1-based position of the pair of an equal key, 0 when absent.
    int32_t Find(const ScriptValue& key) const;

    int32_t Count() const { return static_cast<int32_t>(pairs_.size()); }
    // The key and value of the pair at a 0-based index below Count().
    const ScriptValue& KeyAt(int32_t index) const { return pairs_[static_cast<size_t>(index)]->key; }
    const ScriptValue& ValueAt(int32_t index) const { return pairs_[static_cast<size_t>(index)]->value; }

private:
    struct Pair {
        ScriptValue key;
        ScriptValue value;
    };
    // Each pair on its own, so a value handed out by Get stays where it is
    // while later keys are added.
    std::vector<std::unique_ptr<Pair>> pairs_;
};

}  // namespace vardo
