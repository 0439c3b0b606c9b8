/*
 * Looks screens up by name through two parallel arrays: a name's index in kScreenNames is also its
 * slot in factories_, so Register and Find both go through FindName and turn the returned pointer
 * into that index.
 */
#include "title/framework/screens/screen_factory.h"

#include <algorithm>
#include <utility>

namespace vardo {

const std::string_view* ScreenFactory::FindName(std::string_view name) {
    const auto found = std::find(kScreenNames.begin(), kScreenNames.end(), name);
    return found != kScreenNames.end() ? &*found : nullptr;
}

bool ScreenFactory::Register(std::string_view name, Factory factory) {
    const std::string_view* found = FindName(name);
    if (found == nullptr) return false;
    factories_[static_cast<size_t>(found - kScreenNames.data())] = std::move(factory);
    return true;
}

const ScreenFactory::Factory* ScreenFactory::Find(std::string_view name) const {
    const std::string_view* found = FindName(name);
    if (found == nullptr) return nullptr;
    const Factory& factory = factories_[static_cast<size_t>(found - kScreenNames.data())];
    // A slot nobody filled holds an empty std::function, which tests false here.
    return factory ? &factory : nullptr;
}

}  // namespace vardo
