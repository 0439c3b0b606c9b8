/*
 * Takes the launcher from its arguments to its exit code. LauncherMain returns at the first step
 * that settles the run and otherwise hands the host a session; RunAutorunDialogOn builds the loop
 * and dialog from such a session and blocks until the dialog ends. The session only refers to
 * LauncherMain's locals, so nothing may keep it past that call.
 */
#include "setup/launcher_main.h"

#include "setup/autorun/autorun_dialog.h"
#include "setup/autorun/autorun_pictures.h"
#include "setup/base/command_line.h"
#include "setup/base/language_block.h"
#include "setup/base/launcher_strings.h"
#include "setup/base/registered_program.h"
#include "setup/install_run/install_run.h"
#include "setup/startup/info_box.h"

namespace vardo::setup {

const platform::StringTable& LauncherHost::Strings() { return LauncherStringTable(); }

int RunAutorunDialogOn(LauncherSession& session, platform::DialogSystem& system, platform::DialogLoopSources sources,
                       const std::function<void(platform::DialogLoop&)>& prepare, InstallRun install) {
    platform::DialogLoop loop(system, sources);
    loop.SetWindowIcon(DrawWindowIcon());
    if (prepare) prepare(loop);
    // Children that ended (the help viewer, a player) are reaped while the
    // dialog waits, so none stays a zombie until the launcher ends.
    loop.SetIdleHook([inner = loop.GetIdleHook(), &starter = session.starter](platform::DialogLoop& running) {
        starter.ReapEnded();
        // The earlier hook is captured before SetIdleHook replaces it, so one that `prepare` set
        // still runs; it may be empty.
        if (inner) inner(running);
    });
    AutorunDialog dialog(AutorunContext{session.texts, session.discs, session.starter, session.own_program},
                         AutorunDialogFont());
    ConnectSetupButton(dialog, SystemSetupSteps(install ? std::move(install) : SystemInstallRun()));
    return dialog.Run(loop);
}

int LauncherMain(const std::vector<std::string>& arguments, LauncherHost& host) {
    const std::string command_line = JoinArguments(arguments);
    const LauncherTexts texts(host.Strings(),
                              SelectLanguageBlock(host.Strings(), [&host] { return host.SystemLanguageCode(); }));

    // Kept in a local because the session stores a reference to it.
    const std::string own_program = host.OwnProgram();
    // Comes before the claim, so a launcher that hands over never takes the lock.
    if (StartRegisteredProgram(texts, texts.Common(common_string::kAutorunProgramValue), host.Starter(),
                               own_program)) {
        return kLauncherExitCode;
    }
    if (!host.ClaimOneCopy()) return kLauncherExitCode;
    // Asked after the claim: with another copy running, no box appears.
    if (IsInfoSwitch(command_line)) {
        ShowInfoBox(texts);
        return kLauncherExitCode;
    }
    const TitleDiscSearch discs(host.Mounts(), host.Labels(), NamedFolder(command_line), host.DeviceFolder());
    if (!CheckMachine(texts, host.DescribeMachine(discs))) return kLauncherExitCode;

    LauncherSession session{texts, discs, host.Starter(), own_program};
    host.RunAutorunDialog(session);
    return kLauncherExitCode;
}

}  // namespace vardo::setup
