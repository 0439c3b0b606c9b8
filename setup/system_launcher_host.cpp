#include "setup/system_launcher_host.h"

#include <SDL.h>

#include <cstdio>

#include "platform/message_boxes.h"
#include "platform/program_path.h"
#include "platform/system_language.h"
#include "platform/temporary_folder.h"
#include "setup/startup/machine_probe.h"
#include "setup/startup/one_copy.h"

namespace vardo::setup {

SystemLauncherHost::SystemLauncherHost() {
    video_started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    platform::InstallMessageBoxes(&boxes_);
}

SystemLauncherHost::~SystemLauncherHost() {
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
    OneCopy one = setup::ClaimOneCopy(folder->Path());
    if (one.outcome != OneCopy::Outcome::kThisCopyRuns) return false;
    if (one.lock == nullptr) std::fprintf(stderr, "setup: running without the one-copy lock: %s\n", one.why_no_lock.c_str());
    lock_ = std::move(one.lock);
    return true;
}

MachineDescription SystemLauncherHost::DescribeMachine(const TitleDiscSearch& discs) { return ProbeMachine(discs); }

void SystemLauncherHost::RunAutorunDialog(LauncherSession& /*session*/) {}

}  // namespace vardo::setup
