/*
 * Converts text between UTF-8 and Windows-1252 one character at a time, with a Unicode code point
 * as the step between. NextCodePoint decodes and checks the UTF-8, and a 32-entry table covers
 * bytes 0x80 to 0x9F, the one range where byte and code point differ. Both text conversions skip
 * what they cannot map instead of substituting a character, so the result can hold fewer
 * characters than the input.
 */
#include "platform/windows_1252.h"

#include <array>

namespace vardo::platform {
namespace {

// The characters of 0x80 to 0x9F; 0 where the code is unassigned.
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// Decodes one UTF-8 character at `pos` and moves past it. Answers nothing for
// a malformed sequence (then `pos` has moved past its first byte only), an
// overlong form, a surrogate or a value above U+10FFFF.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    // Needs pos inside the text. It advances before any check, so even a malformed sequence makes
    // progress and the caller's loop ends.
    const uint8_t first = byte(pos++);
    if (first < 0x80) return first;
    size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 1, value = first & 0x1F, smallest = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 2, value = first & 0x0F, smallest = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 3, value = first & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // length counts the continuation bytes alone, since pos is already past the first byte; this
    // keeps the loop below from reading beyond the text.
    if (text.size() - pos < length) return std::nullopt;
    for (size_t i = 0; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte(pos + i) & 0x3F);
    }
    pos += length;
    // The bytes C0 AF decode to 0x2F, below the two-byte minimum of 0x80, and are refused as
    // overlong. By now pos is past the whole sequence.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<uint8_t> Windows1252FromCodePoint(char32_t code_point) {
    // Code point 0 is answered here, so it never reaches the search below and cannot match the
    // table's 0 entries.
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) return static_cast<uint8_t>(code_point);
    for (size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] == code_point) return static_cast<uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<char32_t> CodePointOfWindows1252(uint8_t byte) {
    const char32_t code_point = byte >= 0x80 && byte < 0xA0 ? kHighControlRange[byte - 0x80] : byte;
    // A 0 from the table means unassigned, while byte 0 is a real character and maps to itself.
    if (code_point == 0 && byte != 0) return std::nullopt;
    return code_point;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<char32_t> code_point = NextCodePoint(utf8, pos);
        if (!code_point) continue;
        const std::optional<uint8_t> byte = Windows1252FromCodePoint(*code_point);
        if (byte) out.push_back(static_cast<char>(*byte));
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const std::optional<char32_t> character = CodePointOfWindows1252(static_cast<uint8_t>(c));
        // A zero byte is dropped here too, although CodePointOfWindows1252 maps it.
        if (!character || *character == 0) continue;
        const char32_t code_point = *character;
        if (code_point < 0x80) {
            out.push_back(static_cast<char>(code_point));
        } else if (code_point < 0x800) {
            out.push_back(static_cast<char>(0xC0 | code_point >> 6));
            out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
        } else {
            // Three bytes are enough, as the table's largest value is 0x2122. Byte 0x80 becomes
            // 0x20AC and is written as E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | code_point >> 12));
            out.push_back(static_cast<char>(0x80 | (code_point >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
        }
    }
    return out;
}

}  // namespace vardo::platform
