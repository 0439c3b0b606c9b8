/*
 * Holds one process-wide optional string, so an empty prefix still counts as set, while null
 * removes it.
 */
#include "engine/runtime/data_path.h"

#include <optional>

namespace vardo {

namespace {

std::optional<std::string>& Prefix() {
    static std::optional<std::string> prefix;
    return prefix;
}

}  // namespace

void SetDataPathPrefix(const char* text) {
    if (text != nullptr) {
        Prefix() = std::string(text);
    } else {
        Prefix().reset();
    }
}

bool HasDataPathPrefix() { return Prefix().has_value(); }

const std::string& DataPathPrefix() {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return Prefix() ? *Prefix() : none;
}

}  // namespace vardo
