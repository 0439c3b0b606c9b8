#pragma once
// Drive A:, through which tracks and cars are exchanged: the folder
// "drive_a" under the user's root, made at start when missing, or the folder
// that "FloppyFolder" in section "Zot" of "ylmplay.ini" names (a host path,
// or a Windows path on drive C:), such as a mounted USB stick. A named
// folder is never made: while it is missing there is no disk in the drive.

#include <string_view>

namespace vardo {

inline constexpr std::string_view kFloppyFolderKey = "FloppyFolder";

// Maps drive A: in the process's path mapping, once at start.
void SetUpFloppyDrive();

}  // namespace vardo
