#pragma once
// Settings files in the Windows profile format ("[section]" headers and
// "key=value" lines), with the lookup rules the title and its launcher expect:
// section and key names compare without regard to case, values are trimmed of
// surrounding blanks and of one pair of enclosing quotes, and a file named
// without a folder lives in the Windows folder.
//
// Writing replaces the file atomically (a new file beside it, renamed over the
// old one), so a failed write never loses the settings that were there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::platform {

// The host path of a profile file name: a bare name goes to the Windows folder.
std::string ProfileHostPath(std::string_view file);

// The value of a key, or nothing when the file, section or key is missing.
std::optional<std::string> ReadProfileString(std::string_view file, std::string_view section,
                                             std::string_view key);

// ReadProfileString, or the default.
std::string ReadProfileString(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view default_value);

// The key's value read as a decimal integer (leading digits only, as the
// original did), or the default when the key is missing or holds no number.
int ReadProfileInt(std::string_view file, std::string_view section, std::string_view key, int default_value);

// Sets a key (creating the file and the section when needed); a missing value
// removes the key. Answers false when the file could not be written; the old
// file is then untouched.
bool WriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value);

// Parsing and editing of the text itself, for the functions above and tests.
class ProfileText {
public:
    explicit ProfileText(std::string_view text);

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::optional<std::string_view> value);
    std::string Text() const;

private:
    std::vector<std::string> lines_;
};

}  // namespace vardo::platform
