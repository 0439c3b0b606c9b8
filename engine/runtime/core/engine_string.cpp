/*
 * Implements a copy-on-write text handle. Copying a handle only raises the count in the shared
 * body, and the body is freed when the last handle lets go. Operations that change text either
 * make the body private first or build a new text and attach it, so the other handles keep what
 * they had. Every handle points to a body, even one without text, so the code tests the text
 * pointer but not the body pointer.
 */
#include "engine/runtime/core/engine_string.h"

#include <cstring>

namespace vardo {

namespace {

char* CopyText(const char* text, size_t length) {
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace

// Null gives a body without text and ignores the length. The new body starts with a count of 1,
// which belongs to the caller.
String::Body* String::NewBody(const char* text, size_t length) {
    Body* body = new Body;
    if (text != nullptr) body->text = CopyText(text, length);
    return body;
}

void String::Release(Body* body) {
    if (--body->count == 0) {
        delete[] body->text;
        delete body;
    }
}

String::String() : body_(new Body) {}

// The count is a plain integer, so handles that share a body must not be copied or dropped on two
// threads at once.
String::String(const String& other) : body_(other.body_) { ++body_->count; }

String::String(const char* text) : body_(NewBody(text, text != nullptr ? std::strlen(text) : 0)) {}

// A view with null data is swapped for "" because NewBody would otherwise leave the body without
// text.
String::String(std::string_view text) : body_(NewBody(text.data() != nullptr ? text.data() : "", text.size())) {}

String::~String() { Release(body_); }

String& String::operator=(const char* text) {
    if (body_->count < 2) {
        delete[] body_->text;
        body_->text = nullptr;
    } else {
        // Other handles still hold the old body, so it is left to them with one count less and
        // this handle starts a fresh one.
        --body_->count;
        body_ = new Body;
    }
    if (text != nullptr) body_->text = CopyText(text, std::strlen(text));
    return *this;
}

void String::Assign(const String& other) {
    // Raising the other count first keeps self-assignment safe.
    ++other.body_->count;
    Release(body_);
    body_ = other.body_;
}

// The length is not stored, so each call scans the text up to its first zero byte.
int32_t String::Length() const {
    return body_->text != nullptr ? static_cast<int32_t>(std::strlen(body_->text)) : 0;
}

const char* String::Text() const { return body_->text; }

std::string_view String::View() const {
    return body_->text != nullptr ? std::string_view(body_->text) : std::string_view();
}

void String::Unshare() {
    if (body_->count > 1) {
        Body* own = NewBody(body_->text, body_->text != nullptr ? std::strlen(body_->text) : 0);
        // No test for zero is needed: the count was above 1, so another handle still owns the old
        // body.
        --body_->count;
        body_ = own;
    }
}

char* String::WritableCharAt(int32_t index) {
    Unshare();
    if (body_->text == nullptr) body_->text = CopyText("", 0);
    return body_->text + index;
}

int String::InsertChar(char c, int32_t pos) {
    const int32_t len = Length();
    if (pos < 0 || len < pos) return 1;
    // The extra two bytes are for the new character and the terminating zero. Inserting 'c' at 2
    // in "abd" allocates 5 bytes, copies "ab", writes 'c', then copies "d" with its zero.
    char* text = new char[static_cast<size_t>(len) + 2];
    if (pos > 0) std::memcpy(text, body_->text, static_cast<size_t>(pos));
    text[pos] = c;
    const char* rest = body_->text != nullptr ? body_->text + pos : "";
    std::memcpy(text + pos + 1, rest, static_cast<size_t>(len - pos) + 1);
    if (body_->count < 2) {
        delete[] body_->text;
        body_->text = text;
    } else {
        --body_->count;
        body_ = new Body;
        body_->text = text;
    }
    return 0;
}

int String::Erase(int32_t pos, int32_t count) {
    const int32_t len = Length();
    // The sum is taken in 64 bits so that a large pos plus a large count cannot overflow and slip
    // past the test.
    if (pos < 0 || count < 0 || static_cast<int64_t>(len) < static_cast<int64_t>(pos) + count) return 1;
    Unshare();
    if (body_->text == nullptr) return 0;  // only 0 characters at 0 can reach here
    // The ranges may overlap, hence memmove. Erasing 2 at 1 in "abcde" moves 3 bytes, "de" and the
    // zero, and leaves "ade".
    std::memmove(body_->text + pos, body_->text + pos + count, static_cast<size_t>(len - pos - count) + 1);
    return 0;
}

void String::Append(const String& other) {
    const int32_t other_len = other.Length();
    if (other_len == 0) return;
    const int32_t len = Length();
    if (len == 0) {
        Assign(other);
        return;
    }
    // The joined text is built in a separate body before this handle lets go of its own, so
    // appending a string to itself works.
    String joined;
    joined.body_->text = new char[static_cast<size_t>(len) + static_cast<size_t>(other_len) + 1];
    std::memcpy(joined.body_->text, body_->text, static_cast<size_t>(len));
    std::memcpy(joined.body_->text + len, other.body_->text, static_cast<size_t>(other_len) + 1);
    Assign(joined);
}

bool operator==(const String& a, const String& b) {
    const char* ta = a.body_->text;
    const char* tb = b.body_->text;
    if (ta != nullptr && tb != nullptr) return std::strcmp(ta, tb) == 0;
    return ta == nullptr && tb == nullptr;
}

bool operator<(const String& a, const String& b) {
    const char* ta = a.body_->text;
    const char* tb = b.body_->text;
    if (ta == nullptr) return tb != nullptr;
    if (tb == nullptr) return false;
    // strcmp compares as unsigned char, so "B" < "a" by byte value.
    return std::strcmp(ta, tb) < 0;
}

}  // namespace vardo
