#pragma once
// A four-character id ("RIFF", "data", "CFTC"), as chunks and typed fields
// carry it. The four characters live in one 32-bit word, the first character
// in the lowest byte, so the word of "data" is the same on every host and the
// characters are never reordered by a stream's byte order.

#include <cstdint>
#include <string>
#include <string_view>

namespace vardo {

class FourCC {
public:
    // "!!!!", the null id.
    constexpr FourCC() : FourCC('!', '!', '!', '!') {}
    constexpr FourCC(char a, char b, char c, char d)
        : word_(Byte(a) | (Byte(b) << 8) | (Byte(c) << 16) | (Byte(d) << 24)) {}
    // The first four bytes of a text; a shorter text is padded with 0 bytes
    // (nothing past its end is read).
    explicit constexpr FourCC(std::string_view text)
        : FourCC(At(text, 0), At(text, 1), At(text, 2), At(text, 3)) {}
    explicit constexpr FourCC(const char* text) : FourCC(std::string_view(text != nullptr ? text : "")) {}

    static constexpr FourCC FromWord(uint32_t word) {
        FourCC id;
        id.word_ = word;
        return id;
    }

    // The 32-bit word, first character in the lowest byte.
    constexpr uint32_t Value() const { return word_; }
    // Character 0 to 3.
    constexpr char CharAt(int index) const { return static_cast<char>((word_ >> (8 * index)) & 0xFF); }
    std::string Text() const { return {CharAt(0), CharAt(1), CharAt(2), CharAt(3)}; }

    constexpr bool operator==(const FourCC&) const = default;
    // Byte by byte against the first four bytes of a text; case matters. A
    // shorter text compares its missing bytes as 0.
    constexpr bool operator==(std::string_view text) const { return *this == FourCC(text); }
    constexpr bool operator==(const char* text) const {
        return *this == std::string_view(text != nullptr ? text : "");
    }

    // The null id, "!!!!".
    static const FourCC kNull;

private:
    static constexpr uint32_t Byte(char c) { return static_cast<uint8_t>(c); }
    static constexpr char At(std::string_view text, size_t index) { return index < text.size() ? text[index] : '\0'; }

    uint32_t word_;
};

inline constexpr FourCC FourCC::kNull{};

}  // namespace vardo
