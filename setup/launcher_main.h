#pragma once
// The launcher's start-up, in its order:
//   1. the language block;
//   2. the "Autorun Program" hand-over: a registered program starts instead;
//   3. one copy: a running launcher, else a running player, comes forward;
//   4. "/INFO": the box with the disc's volume label;
//   5. the machine check;
//   6. the autorun dialog.
// A step that settles the run ends it; the exit code is always 0.
//
// What the steps ask of the machine comes from a host: the system's own on
// the real machine (system_launcher_host.h), fakes in tests. Message boxes
// go through the process's boxes (platform/message_boxes.h).

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/modal_dialog.h"

#include "platform/mounted_volumes.h"
#include "platform/string_table.h"
#include "setup/base/launcher_texts.h"
#include "setup/base/program_start.h"
#include "setup/base/title_disc.h"
#include "setup/install/setup_steps.h"
#include "setup/startup/machine_check.h"

namespace vardo::setup {

// What a run of the launcher works with once it has started.
struct LauncherSession {
    const LauncherTexts& texts;
    const TitleDiscSearch& discs;
    ProgramStarter& starter;
    const std::string& own_program;
};

class LauncherHost {
public:
    virtual ~LauncherHost() = default;

    // The string table (the shipped one unless a test gives another).
    virtual const platform::StringTable& Strings();
    // The system's language code (platform/system_language.h).
    virtual std::string SystemLanguageCode() = 0;

    virtual ProgramStarter& Starter() = 0;
    // The launcher's own program file.
    virtual std::string OwnProgram() = 0;

    virtual const platform::MountTable& Mounts() = 0;
    virtual const platform::VolumeLabels& Labels() = 0;
    // Where the optical drives' devices are.
    virtual std::string DeviceFolder() { return "/dev"; }

    // Takes the launcher's lock, keeping it for the run; false when a
    // running launcher or player was brought forward instead.
    virtual bool ClaimOneCopy() = 0;

    virtual MachineDescription DescribeMachine(const TitleDiscSearch& discs) = 0;

    // Runs the autorun dialog until it ends (RunAutorunDialogOn).
    virtual void RunAutorunDialog(LauncherSession& session) = 0;
};

// Runs the autorun dialog on a dialog system, its loop fed by the sources,
// the windows with the launcher's icon; `prepare` sees the loop first (the
// tests' scripted user attaches there). Setup asks through its dialogs and
// then hands the folder chosen to `install` (the system's install run,
// SystemInstallRun, when none is given). Ended children of the session's
// starter are reaped from the loop's idle passes. The launcher stays until the
// dialog ends: Exit, a successful Play, the title disc going away, or a
// quit request. Answers the dialog's code.
int RunAutorunDialogOn(LauncherSession& session, platform::DialogSystem& system, platform::DialogLoopSources sources,
                       const std::function<void(platform::DialogLoop&)>& prepare = nullptr,
                       InstallRun install = nullptr);

inline constexpr int kLauncherExitCode = 0;

// Runs the launcher with its program arguments (without the program's name).
int LauncherMain(const std::vector<std::string>& arguments, LauncherHost& host);

}  // namespace vardo::setup
