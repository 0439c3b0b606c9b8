#pragma once
// Sets the locale variables (LC_ALL, LC_MESSAGES, LANG) for a scope and puts
// the old values back; a null value unsets the variable.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vardo::test_support {

class ScopedLocale {
public:
    ScopedLocale(const char* lc_all, const char* lc_messages, const char* lang) {
        Set("LC_ALL", lc_all);
        Set("LC_MESSAGES", lc_messages);
        Set("LANG", lang);
    }
    ~ScopedLocale() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace vardo::test_support
