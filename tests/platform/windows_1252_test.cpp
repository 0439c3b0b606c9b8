/*
 * Checks the conversion between Windows-1252 bytes and Unicode, first for single characters and
 * then for whole strings. Single lookups answer nullopt where there is no counterpart, while the
 * string conversions drop such input and carry on. Loops over the 256 byte values check that
 * converting there and back returns the same byte.
 */
#include "platform/windows_1252.h"

#include <gtest/gtest.h>

namespace vardo::platform {
namespace {

TEST(Windows1252Test, CharactersOfTheSetAndThoseItLacks) {
    struct Case {
        char32_t code_point;
        std::optional<uint8_t> byte;
    };
    const Case cases[] = {
        {U'A', 0x41},     {U'\u00E9', 0xE9}, {U'\u00A0', 0xA0}, {U'\u00FF', 0xFF}, {U'\u20AC', 0x80},
        {U'\u201C', 0x93}, {U'\u0178', 0x9F}, {U'\u2122', 0x99}, {U'\u0081', std::nullopt},
        {U'\u0090', std::nullopt}, {U'\u4E2D', std::nullopt}, {U'\U0001F600', std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows1252FromCodePoint(c.code_point), c.byte) << static_cast<uint32_t>(c.code_point);
    }
}

TEST(Windows1252Test, EachByteHasItsCharacterButTheUnassignedOnes) {
    EXPECT_EQ(CodePointOfWindows1252(0x00), U'\0');
    EXPECT_EQ(CodePointOfWindows1252(0x41), U'A');
    EXPECT_EQ(CodePointOfWindows1252(0x80), U'\u20AC');
    EXPECT_EQ(CodePointOfWindows1252(0x9F), U'\u0178');
    EXPECT_EQ(CodePointOfWindows1252(0xE9), U'\u00E9');
    for (const uint8_t unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(CodePointOfWindows1252(unassigned), std::nullopt) << int{unassigned};
    }
    // The counter is an int because a uint8_t would wrap before reaching 256. Byte 0 is checked
    // too: its optional holds U'\0' and so counts as true.
    for (int byte = 0; byte < 256; ++byte) {
        if (const auto code_point = CodePointOfWindows1252(static_cast<uint8_t>(byte))) {
            EXPECT_EQ(Windows1252FromCodePoint(*code_point), byte);
        }
    }
}

TEST(Windows1252Test, Utf8TextKeepsWhatTheSetHolds) {
    EXPECT_EQ(Utf8ToWindows1252("Caf\xC3\xA9 \xE2\x80\x9Cok\xE2\x80\x9D"), "Caf\xE9 \x93ok\x94");
    // Malformed: a lone continuation byte, a cut sequence, an overlong form, a surrogate.
    EXPECT_EQ(Utf8ToWindows1252("a\x80" "b\xC3"), "ab");
    // Decoded loosely, C0 AF would give 0x2F, a slash. The literal is split because "c" is a hex
    // digit and would join the escape before it.
    EXPECT_EQ(Utf8ToWindows1252("\xC0\xAF" "c"), "c");
    EXPECT_EQ(Utf8ToWindows1252("\xED\xA0\x80" "d"), "d");
    // Well-formed UTF-8 for U+1F600, dropped only because the set lacks it.
    EXPECT_EQ(Utf8ToWindows1252("\xF0\x9F\x98\x80"), "");
}

TEST(Windows1252Test, TextOfTheSetBecomesUtf8) {
    EXPECT_EQ(Windows1252ToUtf8("Caf\xE9 \x93ok\x94 \x80"), "Caf\xC3\xA9 \xE2\x80\x9Cok\xE2\x80\x9D \xE2\x82\xAC");
    EXPECT_EQ(Windows1252ToUtf8("a\x81" "b\x9D"), "ab") << "unassigned codes are left out";
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string utf8 = Windows1252ToUtf8(one);
        // An unassigned byte such as 0x81 becomes empty text, which has nothing to convert back.
        if (!utf8.empty()) EXPECT_EQ(Utf8ToWindows1252(utf8), one) << byte;
    }
}

}  // namespace
}  // namespace vardo::platform
