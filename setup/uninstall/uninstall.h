#pragma once
// The uninstaller, started from its install folder: it reads the install
// log beside it (install_log.h), asks once, and takes away what the install
// wrote, in an order that never leaves a half-removed install that the
// player or the launcher would accept:
//   1. the settings key, only while it names this folder's stream; a key
//      that cannot be removed stops the run before anything else goes;
//   2. the files the log lists, each only while it is still the regular
//      file the install wrote (its size and modification time), so a file
//      changed since is kept, and the unfinished copies onto them that a
//      run ended in its copy left;
//   3. the uninstall entry's values, only while its UninstallString names
//      this folder's uninstaller;
//   4. the desktop's menu, only while its player item names this folder's
//      player;
//   5. the log, then the uninstaller itself (a running program's file may go);
//   6. the folders the install made, the deepest first, each only when it
//      is empty: the install folder stays while it holds anything the
//      install did not write (the easel's drawings among them).
// Then it says whether the folder was kept for what it still holds (a
// folder there before the install stays, empty, unsaid). The players' names
// and records live in the Windows folder: a record there is never the
// install's, even when the install folder holds the Windows folder.
//
// The log is untrusted: a record naming anything outside the folder (an
// absolute path, "..", a name reached through a link) is passed over, and
// nothing is removed through a link. A log that cannot be read leaves
// everything in place.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/base/launcher_texts.h"
#include "setup/install_run/install_files.h"
#include "setup/install_run/install_log.h"

namespace vardo::setup {

struct UninstallParts {
    InstallFiles& files;
    // The program the desktop menu's player item starts (DesktopMenuPlayer).
    std::function<std::optional<std::string>(const LauncherTexts& texts)> menu_player;
    // Takes the desktop's menu away (RemoveDesktopMenu).
    std::function<void(const LauncherTexts& texts)> remove_menu;
};

enum class UninstallOutcome {
    kNotInstalled,  // no log to read: nothing removed
    kCancelled,     // the user kept it: nothing removed
    kKeyKept,       // the settings key could not be removed: nothing else either
    kRemoved,       // the install folder went too, or stays empty as it was before
    kFolderKept,    // removed, but the install folder holds what the install did not write
};

// Steps 2 and 6 for a log, in a host folder of that log, inside drive C:'s
// host folder; files named in `last` are left for the caller.
void RemoveLoggedFiles(const InstallLog& log, const std::string& host_folder, InstallFiles& files,
                       const std::vector<std::string>& last);
void RemoveLoggedFolders(const InstallLog& log, const std::string& host_folder, const std::string& drive_folder,
                         InstallFiles& files);

// The uninstall of the install in a host folder, its boxes captioned with
// the title's name through the process's boxes.
UninstallOutcome RunUninstall(const LauncherTexts& texts, const std::string& host_folder, const UninstallParts& parts);

// The parts on the system's files and the user's desktop menu.
UninstallParts SystemUninstallParts();

}  // namespace vardo::setup
