#pragma once
// A screen's context as the screen tests declare it on a title test host
// (its id and the screen's name), and the root document's switch to it as
// the host's log shows it.

#include <cstdint>
#include <string>

namespace vardo::test_support {

struct ScreenContext {
    uint16_t id;
    const char* name;
};

inline std::string SwitchTo(const ScreenContext& context) {
    return "document: 201(aid " + std::to_string(context.id) + ", ptok 1801)";
}

}  // namespace vardo::test_support
