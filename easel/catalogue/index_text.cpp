/*
 * Reads and writes the text of index files. The scanner keeps one position in a text it does not
 * own, and each reader moves it forward past what it took. The append functions build the same
 * layout in a string, and the name check tells beforehand whether a name survives the trip.
 */
#include "easel/catalogue/index_text.h"

#include <limits>
#include <string>

namespace vardo {

bool IsIndexWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void IndexScanner::SkipWhiteSpace() {
    while (at_ < text_.size() && IsIndexWhiteSpace(text_[at_])) ++at_;
}

bool IndexScanner::Number(int32_t& value) {
    SkipWhiteSpace();
    size_t at = at_;
    bool negative = false;
    if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) negative = text_[at++] == '-';
    const size_t digits = at;
    int64_t number = 0;
    constexpr int64_t kLargest = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    while (at < text_.size() && text_[at] >= '0' && text_[at] <= '9') {
        number = number * 10 + (text_[at++] - '0');
        // Checking after each digit keeps the 64-bit number from overflowing on a long run.
        // 2147483648 passes here because it is valid after a minus sign; without one it fails
        // below.
        if (number > kLargest) return false;
    }
    if (at == digits) return false;
    if (negative) number = -number;
    if (number > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(number);
    // A failure leaves the position past the white space but before any sign.
    at_ = at;
    return true;
}

bool IndexScanner::Literal(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
}

bool IndexScanner::Line(std::string& line) {
    size_t end = at_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    // Leading white space is not skipped here, so a caller at a line end must skip it first. 79
    // bytes pass, 80 fail, and a failure leaves the position alone.
    if (end == at_ || end - at_ > kLongestIndexLine) return false;
    line.assign(text_.substr(at_, end - at_));
    at_ = end;
    return true;
}

void AppendIndexLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append(kIndexLineEnd);
}

void AppendIndexNumber(std::string& out, int32_t number) { AppendIndexLine(out, std::to_string(number)); }

void AppendIndexEnd(std::string& out) { out.append(kIndexLineEnd); }

bool IndexCanHoldName(std::string_view name) {
    if (name.empty() || name.size() > kLongestIndexLine || IsIndexWhiteSpace(name.front())) return false;
    for (const char c : name) {
        // As a signed char, bytes from 0x80 up would be negative and be refused as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace vardo
