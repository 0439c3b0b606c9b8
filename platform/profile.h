#pragma once
// Settings files in the Windows profile format ("[section]" headers and
// "key=value" lines), with the lookup rules the title and its launcher expect:
// section and key names compare without regard to case, values are trimmed of
// surrounding blanks and of one pair of enclosing quotes, and a file named
// without a folder lives in the Windows folder.
//
// A settings file is read only when it is an ordinary file of at most
// kMaxSettingsBytes; anything else (a FIFO, a device, a giant) reads as no
// file. Each file is read once and its text kept until the file changes.
//
// Writing replaces the file atomically (platform/file_replacement.h: a new
// file beside it, renamed over the old one, keeping its mode), so a failed
// write never loses the settings that were there.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::platform {

inline constexpr size_t kMaxSettingsBytes = size_t{1} << 20;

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
// removes the key. Only a file read whole, or a missing one, is rewritten.
// Answers false when the old file could not be read (it may hold settings
// that would be lost) or the new one could not be written; the old file is
// then untouched.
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
