#pragma once
// The install path as the user gives it in Custom Install: the characters
// the path field takes, the file-name parse each change goes through, the
// check on OK, and the folder list's walk over drive C:.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "setup/base/launcher_texts.h"
#include "setup/install/drive_space.h"

namespace vardo::setup {

// The twelve characters a path may not hold; the colon, the backslash and
// the full stop are allowed.
inline constexpr std::string_view kInvalidPathCharacters = " \"&*+,/<>?^|";

// Where the first invalid character stands; none when there is none.
std::optional<size_t> FirstInvalidPathCharacter(std::string_view path);

// The longest name of one folder or file, and of a whole path.
inline constexpr size_t kLongestPathComponent = 255;
inline constexpr size_t kLongestPath = 259;

// Parses the text, a backslash where it does not end with one, and "x" as
// a file name: nothing when it parses, else the error number (EINVAL for a
// control character, ENAMETOOLONG for a name or a path too long). A drive
// or a relative path is left to CheckInstallPath.
std::optional<int> ParseFileNameError(std::string_view text);

// What the path check needs beyond the path.
struct InstallPathCheck {
    const LauncherTexts& texts;
    DriveSpaces& spaces;
    uint64_t needed_bytes = 0;
    // Shows an error box owned by Custom Install.
    std::function<void(const std::string& caption, const std::string& text)> show_error;
};

// The room an install must leave besides the needed size.
inline constexpr uint64_t kInstallMarginBytes = 1'000'000;

// Accepts a path on a fixed drive ("C:\...") with room for the needed size
// and the margin; otherwise shows why in a box captioned with block string 5
// and refuses it: block string 58 for a path on no drive of ours (another
// letter, a relative path, nothing), block string 46 with the missing
// kilobytes for too little room (all of needed + margin when the space
// cannot be had).
bool CheckInstallPath(std::string_view path, const InstallPathCheck& check);

// The folder list's current path ("c:\", "c:\PELLAM\") with a listed name
// joined to it, a backslash after each: ".." takes one folder off, never
// going above the drive's root.
std::string JoinListedFolder(std::string_view current, std::string_view name);

}  // namespace vardo::setup
