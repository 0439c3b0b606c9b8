#pragma once
// A context of the title that is loaded: the owner on whose behalf scripts run.
// Scripts only pass it on (to the functions they call, and to the methods of
// their lists); the title dictionary creates, names and deletes it.

#include <cstdint>

#include "engine/runtime/core/engine_string.h"

namespace vardo {

class LoadedContext {
public:
    explicit LoadedContext(uint16_t id) : id_(id) {}
    LoadedContext(const LoadedContext&) = delete;
    LoadedContext& operator=(const LoadedContext&) = delete;

    uint16_t Id() const { return id_; }
    const String& Name() const { return name_; }
    void SetName(const String& name) { name_ = name; }

private:
    uint16_t id_;
    String name_;
};

}  // namespace vardo
