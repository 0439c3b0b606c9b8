// Registered command lines over untrusted bytes: the launcher splits a value
// of its registry file into the words of a program's argument vector.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/base/registered_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    size_t characters = 0;
    for (const std::string& word : vardo::setup::SplitCommandLine(line)) {
        // Quotes only group; they never reach a word, and no word makes up bytes.
        if (word.find('"') != std::string::npos) std::abort();
        characters += word.size();
    }
    if (characters > size) std::abort();
    return 0;
}
