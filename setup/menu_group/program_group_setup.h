#pragma once
// The title's program groups, made at the end of an install and removed by
// the uninstaller: the publisher's group (block string 25) holding the
// title's (block string 70) with its items, in order the player (block
// string 30), the help file (27) and the extra file (31) when the title's
// root holds them, and the uninstaller (26).
//
// Items are argument vectors, never command lines: a folder's name is one
// argument whatever it holds. The player item is the installed player with
// the disc's DATA\BOOT.STM (the root's without a disc); the help and extra
// items open their file with xdg-open, as a document opens with its
// associated program.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/program_groups.h"
#include "platform/true_colour_picture.h"
#include "setup/autorun/autorun_play.h"
#include "setup/base/launcher_texts.h"

namespace vardo::setup {

// Group names keep at most this many characters.
inline constexpr size_t kGroupNameLength = 39;
inline constexpr const char* kHelpIconName = "help-browser";

struct ProgramGroupNames {
    std::string publisher;
    std::string title;
};
ProgramGroupNames ReadProgramGroupNames(const LauncherTexts& texts);

// The theme icon the player and uninstall items show: the title group's
// file id.
std::string TitleIconName(const LauncherTexts& texts);

// The window icon's picture at `size` × `size`.
platform::TrueColourPicture TitleIcon(int32_t size);

// Adds the item as the desktop's groups are asked to: show the group, ask
// whether it lists the item's key, replace it when it does, add it. An
// item without a name is not added (false).
bool AddProgramItem(platform::ProgramGroups& groups, const std::string& group, const platform::ProgramItem& item);

// Creates both groups (the title's only when the publisher's was made;
// nothing more when either fails), adds the items and nests the title group
// in the publisher's; the top-level title group goes only once the nesting
// is made. Answers whether that last deletion succeeded. `install_folder`
// is a Windows path or a host path.
bool CreateProgramGroups(const AutorunContext& context, platform::ProgramGroups& groups,
                         std::string_view install_folder);

// The title group, wherever it stands, with its items; then the publisher
// group, whose menu the desktop keeps while another title names it.
void RemoveProgramGroups(const LauncherTexts& texts, platform::ProgramGroups& groups);

// The same on the user's desktop menu files, with the title's icons; does
// nothing (false) when the user's folders are not known.
bool CreateDesktopMenu(const AutorunContext& context, std::string_view install_folder);
bool RemoveDesktopMenu(const LauncherTexts& texts);

// The program the desktop menu's player item starts, as its entry names
// it; nothing without the entry or the user's folders.
std::optional<std::string> DesktopMenuPlayer(const LauncherTexts& texts);

}  // namespace vardo::setup
