#pragma once
// Whether the title must be set up before it plays, as the autorun dialog
// works it out when it opens: from the setup mode of the string table and
// the install recorded in the title's settings file.
//
// The settings file (block string 29 in the Windows folder) is the player's
// too: its key "Install", in the section of the title's name, holds the path
// of the installed stream file, a Windows path ("C:\...") or a host path.
// Keys are read without regard to case, as the player reads them.

#include <string>
#include <string_view>

#include "setup/base/launcher_texts.h"

namespace vardo::setup {

enum class SetupMode {
    kNone = 0,      // the title plays from the disc
    kOptional = 1,  // "Setup:Optional"
    kRequired = 2,  // "Setup:Required", the shipped mode
};

enum class SetupState {
    kNoSetup = 0,
    kOptionalNotDone = 1,
    kRequiredNotDone = 2,
    kInstalled = 3,
    kIncomplete = 4,
};

inline constexpr std::string_view kInstallKey = "Install";

// Common string 9.
SetupMode ReadSetupMode(const LauncherTexts& texts);

// The settings value, or empty when there is none. `section` is the title's
// name (block string 2) for the state, the title's key word (block string
// 28) for Play; both hold the same text in the shipped table.
std::string ReadInstalledStreamPath(const LauncherTexts& texts, uint32_t section_block_string);

// The folder of a stream path: the text before its last "\" or "/"; empty
// when it has neither.
std::string InstallFolderOf(std::string_view stream_path);

// All four hold: the stream file exists; the uninstaller (common string 13)
// and the player (common string 6 as a bare name) lie in its folder; and
// the folder's "models" tree holds more than 0 bytes (FolderSize).
bool IsInstallComplete(const LauncherTexts& texts, std::string_view stream_path);

struct SetupStateAnswer {
    SetupState state = SetupState::kNoSetup;
    // The settings value, read when the mode is not 0 (empty when none).
    std::string installed_stream_path;
};

// The mode when it is 0 or nothing is installed; else 3 for a complete
// install and 4 for an incomplete one.
SetupStateAnswer GetSetupState(const LauncherTexts& texts);

// A path string of the table without its drive slot: "0:\DATA\BOOT.STM"
// gives "DATA\BOOT.STM"; a string without the slot comes back as it is.
std::string WithoutDriveSlot(std::string_view path);

}  // namespace vardo::setup
