// Settings-file text over untrusted bytes. The input's first two lines name
// a section and a key; the rest is the file's text, which is read, edited
// and written again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile.h"

using vardo::platform::ProfileText;

namespace {

std::string_view TakeLine(std::string_view& text) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string section(TakeLine(input));
    const std::string key(TakeLine(input));

    ProfileText profile(input);
    (void)profile.Get(section, key);
    (void)profile.Get("Zot", "Windowed");
    profile.Set(section, key, "1");
    profile.Set("Vardo Speedline", "INSTALL", section);
    profile.Set(section, "other", std::nullopt);
    ProfileText again(profile.Text());
    (void)again.Get(section, key);
    return 0;
}
