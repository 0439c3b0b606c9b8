#pragma once
// Text typed on the host arrives as UTF-8; the title was made for the
// Windows-1252 character set. These turn one into the other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vardo::platform {

// The Windows-1252 byte of a Unicode character, or nothing when the set has
// no such character (the five unassigned codes 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D included).
std::optional<uint8_t> Windows1252FromCodePoint(char32_t code_point);

// The Unicode character of a Windows-1252 byte, or nothing for the five
// unassigned codes.
std::optional<char32_t> CodePointOfWindows1252(uint8_t byte);

// The characters of a UTF-8 text that Windows-1252 can hold, as its bytes.
// Characters it cannot hold and malformed UTF-8 sequences are left out.
std::string Utf8ToWindows1252(std::string_view utf8);

// A Windows-1252 text as UTF-8; the five unassigned codes are left out.
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace vardo::platform
