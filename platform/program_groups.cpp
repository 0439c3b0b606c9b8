/*
 * Cuts UTF-8 text on a character boundary by counting lead bytes.
 */
#include "platform/program_groups.h"

namespace vardo::platform {

std::string FirstCharacters(std::string_view text, size_t count) {
    size_t end = 0;
    size_t characters = 0;
    while (end < text.size()) {
        const bool starts_character = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts_character) {
            // Stops at the next lead byte, so "éa" with count 1 keeps both bytes of "é".
            if (characters == count) break;
            ++characters;
        }
        ++end;
    }
    return std::string(text.substr(0, end));
}

}  // namespace vardo::platform
