/*
 * Joins the launcher to SDL and the system. The constructor readies video and message boxes before
 * anything else can need them, ClaimOneCopy stores the lock in the host, and RunAutorunDialog
 * later lends that lock to the dialog's loop. The destructor undoes it all in reverse.
 */
#include "setup/system_launcher_host.h"

#include <SDL.h>

#include <cstdio>

#include "platform/message_boxes.h"
#include "platform/mount_watch.h"
#include "platform/beeper.h"
#include "platform/sdl/sdl_beeper.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/session_end.h"
#include "platform/program_path.h"
#include "platform/system_language.h"
#include "platform/temporary_folder.h"
#include "setup/startup/machine_probe.h"
#include "setup/startup/one_copy.h"

namespace vardo::setup {

SystemLauncherHost::SystemLauncherHost() {
    // A failure is only remembered, so that the destructor quits the video subsystem just when
    // this call started it.
    video_started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    platform::InstallMessageBoxes(&boxes_);
}

SystemLauncherHost::~SystemLauncherHost() {
    // `boxes_` dies with this object, so the installed pointer is withdrawn first.
    platform::InstallMessageBoxes(nullptr);
    lock_.reset();
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

std::string SystemLauncherHost::SystemLanguageCode() { return platform::SystemLanguageCode(); }

std::string SystemLauncherHost::OwnProgram() { return platform::ProgramPath(); }

bool SystemLauncherHost::ClaimOneCopy() {
    platform::TemporaryFolder* folder = platform::TemporaryFiles();
    if (folder == nullptr) return true;  // the folder's trouble has been reported
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    OneCopy one = setup::ClaimOneCopy(folder->Path());
    if (one.outcome != OneCopy::Outcome::kThisCopyRuns) return false;
    if (one.lock == nullptr) std::fprintf(stderr, "setup: running without the one-copy lock: %s\n", one.why_no_lock.c_str());
    // May be null here; the launcher then runs on without a lock.
    lock_ = std::move(one.lock);
    return true;
}

MachineDescription SystemLauncherHost::DescribeMachine(const TitleDiscSearch& discs) { return ProbeMachine(discs); }

void SystemLauncherHost::RunAutorunDialog(LauncherSession& session) {
    std::string why_not;
    const std::unique_ptr<platform::SdlDialogSystem> dialogs = platform::SdlDialogSystem::Open(&why_not);
    if (dialogs == nullptr) {
        // As when the dialog cannot be made at all: said, and the launcher ends.
        std::fprintf(stderr, "setup: no display for the autorun dialog: %s\n", why_not.c_str());
        return;
    }
    platform::SystemMountWatch mounts;
    platform::SessionEndWatch session_end;
    // The path field's refusals beep on the display's sound.
    platform::SdlBeeper beeper;
    platform::ScopedBeeper beeps(beeper);
    // The loop borrows all three sources; the watches are locals that last until it returns.
    RunAutorunDialogOn(session, *dialogs, platform::DialogLoopSources{lock_.get(), &mounts, &session_end});
}

}  // namespace vardo::setup
