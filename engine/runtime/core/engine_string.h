#pragma once
// The engine's text value: a handle to a shared, reference-counted body that is
// copied only when a shared text is about to change. Characters are bytes; no
// encoding is interpreted.
//
// A string may have no text at all, or a present text that is empty. Both have
// length 0, but they are different values: a missing text equals only a missing
// text and sorts before every present one.

#include <cstdint>
#include <string>
#include <string_view>

namespace vardo {

class String {
public:
    String();
    String(const String& other);
    String(const char* text);  // NOLINT: implicit on purpose; null gives no text
    String(std::string_view text);  // NOLINT: always a present text
    ~String();

    String& operator=(const String& other) {
        Assign(other);
        return *this;
    }
    String& operator=(const char* text);  // null leaves the string with no text

    // Shares the other string's body.
    void Assign(const String& other);
    // Exchanges the two bodies; no count changes.
    void Swap(String& other) noexcept {
        Body* mine = body_;
        body_ = other.body_;
        other.body_ = mine;
    }

    int32_t Length() const;
    // The zero-terminated text, or null when there is none.
    const char* Text() const;
    bool HasText() const { return Text() != nullptr; }
    // The text, empty when there is none; for host calls and messages.
    std::string_view View() const;
    std::string ToStdString() const { return std::string(View()); }

    // Unshares the body and answers the address of a character; a string
    // without text first gets an empty text. The caller keeps index <= length.
    char* WritableCharAt(int32_t index);
    // 0 on success, 1 when pos lies past the end (nothing changes).
    int InsertChar(char c, int32_t pos);
    // 0 on success, 1 when pos + count passes the end (nothing changes).
    int Erase(int32_t pos, int32_t count);
    void Append(const String& other);

    friend bool operator==(const String& a, const String& b);
    friend bool operator<(const String& a, const String& b);
    friend bool operator!=(const String& a, const String& b) { return !(a == b); }
    friend bool operator>(const String& a, const String& b) { return b < a; }
    friend bool operator<=(const String& a, const String& b) { return !(b < a); }
    friend bool operator>=(const String& a, const String& b) { return !(a < b); }

    // True when both handles share one body (copies and assignments do).
    bool SharesBodyWith(const String& other) const { return body_ == other.body_; }

private:
    struct Body {
        char* text = nullptr;
        int32_t count = 1;
    };

    static Body* NewBody(const char* text, size_t length);
    static void Release(Body* body);
    void Unshare();

    Body* body_;
};

}  // namespace vardo
