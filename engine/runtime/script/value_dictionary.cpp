/*
 * Keeps the pairs in a plain list that is searched from the front, so a lookup takes longer as
 * keys are added. Set and Get both go through Find, whose 1-based answer leaves 0 free to mean
 * absent.
 */
#include "engine/runtime/script/value_dictionary.h"

namespace vardo {

ValueDictionary::~ValueDictionary() {
    while (!pairs_.empty()) pairs_.pop_back();
}

void ValueDictionary::Set(const ScriptValue& key, const ScriptValue& value) {
    const int32_t found = Find(key);
    if (found != 0) {
        // Position 1 is index 0; the key keeps its place in the order.
        pairs_[static_cast<size_t>(found - 1)]->value = value;
        return;
    }
    auto pair = std::make_unique<Pair>();
    pair->key = key;
    pair->value = value;
    pairs_.push_back(std::move(pair));
}

const ScriptValue* ValueDictionary::Get(const ScriptValue& key) const {
    const int32_t found = Find(key);
    return found != 0 ? &pairs_[static_cast<size_t>(found - 1)]->value : nullptr;
}

int32_t ValueDictionary::Find(const ScriptValue& key) const {
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i]->key == key) return static_cast<int32_t>(i + 1);
    }
    return 0;
}

}  // namespace vardo
