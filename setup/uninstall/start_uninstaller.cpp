/*
 * Runs the uninstaller as a program of its own on behalf of the autorun dialog. The button's
 * handler starts it, the dialog hides and watches its pid, and ComeBackAfterUninstaller, handed
 * over as the callback, brings the dialog back from a fresh reading of the setup state.
 */
#include "setup/uninstall/start_uninstaller.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/paths.h"
#include "setup/autorun/setup_state.h"
#include "setup/base/launcher_strings.h"
#include "setup/install/system_error.h"

namespace vardo::setup {

bool StartUninstaller(AutorunDialog& autorun) {
    // One at a time: a second start's raise shows the dialog meanwhile.
    if (autorun.IsWatching()) return false;
    const AutorunContext& context = autorun.Context();
    const std::string folder = InstallFolderOf(autorun.InstalledStreamPath());
    if (folder.empty()) return false;
    const std::optional<std::string> host_folder = platform::Paths().ToHost(folder);
    if (!host_folder) return false;
    const std::string program = *host_folder + "/" + context.texts.Common(common_string::kUninstaller);
    struct stat info {};
    // lstat does not follow a link, so a link under the uninstaller's name is refused even when it
    // leads to an executable file.
    if (::lstat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(program.c_str(), X_OK) != 0) {
        return false;
    }
    // Cleared so that a start failing without setting errno does not show a stale error; ENOEXEC
    // stands in then.
    errno = 0;
    const std::optional<pid_t> pid = context.starter.Start({program});
    if (!pid) {
        ShowSystemError(errno != 0 ? errno : ENOEXEC, autorun.Modal());
        return false;
    }
    autorun.HideWhileRunning(*pid, ComeBackAfterUninstaller);
    return true;
}

void ComeBackAfterUninstaller(AutorunDialog& autorun) {
    // That the uninstaller ended does not tell whether the install went: the user may have
    // cancelled it.
    const SetupStateAnswer now = GetSetupState(autorun.Context().texts);
    if (now.state != SetupState::kInstalled) {
        autorun.BackToSetupNeeded();
        return;
    }
    autorun.ShowInstalled(now.installed_stream_path);
    autorun.BringForward();
}

void ConnectUninstallButton(AutorunDialog& autorun) {
    autorun.on_uninstall = [](AutorunDialog& dialog) { StartUninstaller(dialog); };
}

}  // namespace vardo::setup
