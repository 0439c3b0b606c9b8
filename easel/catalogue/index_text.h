#pragma once
// The text of the easel's index files, as the C library's text files hold
// it. A line written with the ending "\n\r" ends on disk with CR LF CR, and
// the last line of a file is that ending alone. Reading follows the scanf
// formats the files were read with, where a line end of the format skips
// any run of white space (so blank lines and white space at the start of a
// line are passed over), a number is a signed 32-bit "%ld", and a line runs
// to the first CR or LF and is at most kLongestIndexLine bytes: a longer
// line counts as damage.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vardo {

inline constexpr size_t kLongestIndexLine = 79;
// What "\n\r" becomes on disk.
inline constexpr std::string_view kIndexLineEnd = "\r\n\r";

// White space as the C locale has it: space, tab, LF, VT, FF, CR.
bool IsIndexWhiteSpace(char c);

class IndexScanner {
public:
    explicit IndexScanner(std::string_view text) : text_(text) {}

    // A line end of the format: any run of white space.
    void SkipWhiteSpace();
    bool AtEnd() const { return at_ == text_.size(); }

    // "%ld": white space, an optional sign and digits. False when no digit
    // is there or the number does not fit 32 bits.
    bool Number(int32_t& value);
    // A character the format holds as it is (the comma between two numbers).
    bool Literal(char c);
    // "%[^\n\r]": the bytes up to the first CR or LF or the end; false when
    // there is none or more than kLongestIndexLine.
    bool Line(std::string& line);

private:
    std::string_view text_;
    size_t at_ = 0;
};

// The line and its ending, as the easel writes them.
void AppendIndexLine(std::string& out, std::string_view line);
void AppendIndexNumber(std::string& out, int32_t number);
// The closing line: the ending alone.
void AppendIndexEnd(std::string& out);

// True when an index line gives the name back as it was written: not empty,
// not starting with white space, no control character, at most
// kLongestIndexLine bytes.
bool IndexCanHoldName(std::string_view name);

}  // namespace vardo
