/*
 * Each Set saves the value it finds before changing the variable, and the destructor undoes the
 * calls from last to first.
 */
#pragma once
// Environment variables set or unset for a scope, and put back after it.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vardo::test_support {

class ScopedEnvironment {
public:
    void Set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        // A variable that was absent is saved as nullopt, distinct from an empty value, so it is
        // unset again.
        saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // With A=1, setting 2 then 3 saves 1 then 2; going backwards ends at 1.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace vardo::test_support
