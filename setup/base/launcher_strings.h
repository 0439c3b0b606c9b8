#pragma once
// The launcher's string table: every text, label, file name and registry
// word it uses. A string is common (a fixed id) or a block string: block
// string n of the language block at base b has the id b + n. The block is
// chosen once at start (language_block.h).
//
// In the path strings a leading "0" is a drive-letter slot: the code puts a
// drive (or the disc's folder) in its place, or drops the three characters
// "0:\" to get a bare file name.

#include <cstdint>

#include "platform/string_table.h"

namespace vardo::setup {

namespace common_string {
inline constexpr uint32_t kWantedBlockName = 1;  // the block the fallback search looks for
inline constexpr uint32_t kBlockChoice = 2;      // "Local": by the system's language (not shipped)
inline constexpr uint32_t kPlayerProgram = 6;
inline constexpr uint32_t kHelpFile = 7;
inline constexpr uint32_t kExtraFile = 8;
inline constexpr uint32_t kSetupMode = 9;
inline constexpr uint32_t kInstallStream = 11;
inline constexpr uint32_t kInstalledStreamName = 12;
inline constexpr uint32_t kUninstaller = 13;
inline constexpr uint32_t kInstallLog = 14;  // in the install folder, read by the uninstaller
inline constexpr uint32_t kBootStream = 16;
inline constexpr uint32_t kPublisherWord = 17;
inline constexpr uint32_t kAutorunProgramValue = 24;
inline constexpr uint32_t kPlayProgramValue = 25;
}  // namespace common_string

// Offsets in a language block.
namespace block_string {
inline constexpr uint32_t kLanguageName = 1;
inline constexpr uint32_t kTitleName = 2;  // caption of every box, and %T
inline constexpr uint32_t kDefaultInstallFolder = 4;
inline constexpr uint32_t kDialogCaption = 5;
inline constexpr uint32_t kVolumeLabel = 11;  // of the title's disc
inline constexpr uint32_t kUninstallButton = 15;
inline constexpr uint32_t kMachineCheckHead = 18;
inline constexpr uint32_t kNoMouse = 20;
inline constexpr uint32_t kNoDisplay = 21;
inline constexpr uint32_t kNoSoundCard = 22;
inline constexpr uint32_t kNoCdRomDrive = 23;
inline constexpr uint32_t kInsertDisc = 24;
inline constexpr uint32_t kPublisherGroup = 25;
inline constexpr uint32_t kUninstallItem = 26;
inline constexpr uint32_t kHelpItem = 27;
inline constexpr uint32_t kTitleKeyWord = 28;  // registry key word; settings section
inline constexpr uint32_t kSettingsFile = 29;
inline constexpr uint32_t kPlayerItem = 30;
inline constexpr uint32_t kExtraItem = 31;
inline constexpr uint32_t kOkButton = 33;
inline constexpr uint32_t kCancelButton = 34;
inline constexpr uint32_t kSetupButton = 35;
inline constexpr uint32_t kHelpButton = 36;
inline constexpr uint32_t kExitButton = 37;
inline constexpr uint32_t kCustomInstallCaption = 39;
inline constexpr uint32_t kPlayButton = 42;
inline constexpr uint32_t kInstallInLabel = 43;
inline constexpr uint32_t kDirectoriesLabel = 44;
inline constexpr uint32_t kDrivesLabel = 45;
inline constexpr uint32_t kNoDiskSpace = 46;
inline constexpr uint32_t kSpaceNeeded = 47;
inline constexpr uint32_t kSpaceAvailable = 48;
inline constexpr uint32_t kBrowseButton = 49;
inline constexpr uint32_t kSetupNeeded = 50;
inline constexpr uint32_t kSetupIncomplete = 51;
inline constexpr uint32_t kCopyingFiles = 52;
inline constexpr uint32_t kReadyToPlay = 53;
inline constexpr uint32_t kSetupExplainsInstall = 54;
inline constexpr uint32_t kSetupExplainsBrowse = 55;
inline constexpr uint32_t kSetupExplainsCancel = 56;
inline constexpr uint32_t kInsufficientSpace = 57;
inline constexpr uint32_t kPathNotValid = 58;
inline constexpr uint32_t kTitleGroup = 70;
}  // namespace block_string

// The base of the one block the table holds, English.
inline constexpr uint32_t kEnglishBlockBase = 160;

// The table the launcher ships with.
const platform::StringTable& LauncherStringTable();

}  // namespace vardo::setup
