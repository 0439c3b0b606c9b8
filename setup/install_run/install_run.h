#pragma once
// The install run (RunSetup), which the Setup button starts with the folder
// the Setup dialog took. In order, each step checked:
//   1. the source (LocateSetupSource), asking for the disc in two rounds;
//   2. "Copying Files ...", the dialog disabled; the needed size measured,
//      the install folder made one folder at a time (none through a link),
//      the folder's earlier log read, and a settings key naming this
//      folder's stream removed, so a second install overwrites a broken one;
//   3. the stream's new file, made in the install folder;
//   4. the models tree, then the stream, renamed onto Vardo_Speedline.CXT
//      once complete, with the progress picture (0, then after each file
//      the share of the needed size copied; 100 once the stream is in);
//   5. the uninstaller and the player from the launcher's folder;
//   6. the install log (install_log.h);
//   7. the settings key, which commits the install: the player and the
//      dialog accept an install only through it;
//   8. the uninstall entry and the desktop's menu, whose failures leave the
//      install as it is.
// The dialog then reads "Ready to Play!".
//
// A failure in steps 2 to 7 shows the system's text for it in one box and
// takes the run back: what it made goes, and so does what the folder's
// earlier install made (as its log lists it, files the run overwrote being
// the run's), no key names the folder, an uninstall entry naming it goes
// with the menu, and the dialog says setup is needed.
// A quit request during the copy takes the run back the same way, without
// the box, and the dialog ends. An install folder inside the source's data
// folder, a path through a link, or a target that is its own source, fails
// before anything is written or removed.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "setup/autorun/autorun_dialog.h"
#include "setup/install/setup_steps.h"
#include "setup/install_run/install_files.h"

namespace vardo::setup {

// The source stream's host path: the disc's DATA\INSTALL.CXT when the disc
// is found, else the launcher folder's when it holds one as a regular file.
// Otherwise asks for the disc (Retry looks again), and once more after a
// Cancel; nothing after the second Cancel.
std::optional<std::string> LocateSetupSource(const AutorunContext& context, const AskForCdFunction& ask_for_cd);

// The settings value of an install: the Windows path of its stream file.
std::string InstalledStreamValue(const LauncherTexts& texts, std::string_view install_folder);

// The uninstall entry's key under HKEY_LOCAL_MACHINE, and its two values.
std::string UninstallKeyPath(const LauncherTexts& texts);
inline constexpr std::string_view kDisplayNameValue = "DisplayName";
inline constexpr std::string_view kUninstallStringValue = "UninstallString";

// Whether a path (Windows or host) names the file `name`, in any case, in
// the host folder, however each is reached.
bool NamesFileIn(std::string_view path, const std::string& host_folder, std::string_view name);

// Takes the uninstall entry's values away while its UninstallString names
// the uninstaller in a host folder: an entry another install wrote since is
// that one's. Answers whether it did.
bool RemoveUninstallEntryOf(const LauncherTexts& texts, InstallFiles& files, const std::string& host_folder);

struct InstallRunParts {
    InstallFiles& files;
    // The desktop's menu for the install folder (CreateDesktopMenu).
    std::function<bool(const AutorunContext& context, std::string_view install_folder)> menu;
    // Takes the menu away (RemoveDesktopMenu): a failed run takes back the
    // install that was in its folder, and with it its menu.
    std::function<bool(const LauncherTexts& texts)> remove_menu;
};

// Runs the install into a folder on drive C: from the running autorun
// dialog; answers whether the title was installed.
bool RunSetup(AutorunDialog& autorun, std::string_view install_folder, const InstallRunParts& parts);

// The run on the system's files and the user's desktop menu.
InstallRun SystemInstallRun();

}  // namespace vardo::setup
