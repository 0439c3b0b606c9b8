/*
 * Owns the player's SDL side: the video subsystem, the one-copy lock and the main window with the
 * input, pointer and pump built on it. These parts refer to one another, so OpenMainWindow builds
 * them from the screen upwards and CloseMainWindow takes them down from the pump.
 * ClaimSingleInstance has to come before OpenMainWindow, because the pump is given the lock when
 * it is made.
 */
#include "engine/runtime/shell/sdl/sdl_player_host.h"

#include <SDL.h>

#include <cstdio>

#include "engine/runtime/shell/about_box.h"
#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/temporary_folder.h"

namespace vardo {
namespace {

// Drops the focus changes of the player's own windows.
int KeepAllButFocusChanges(void*, SDL_Event* event) {
    // For SDL_FilterEvents, 1 keeps an event and 0 drops it.
    if (event->type != SDL_WINDOWEVENT) return 1;
    const uint8_t what = event->window.event;
    return what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_FOCUS_GAINED ? 0 : 1;
}

// The About box belongs to the player: the focus it took from the main
// window and gave back is no reason to pause (or, over the whole desktop, to
// minimise the window).
void ShowAboutBoxOverTheStage() {
    ShowAboutBox();
    // The filter sees only queued events, so the focus changes still held by the system are
    // fetched first. It runs once over the queue, and later focus changes pause the player as
    // usual.
    SDL_PumpEvents();
    SDL_FilterEvents(KeepAllButFocusChanges, nullptr);
}

}  // namespace

SdlPlayerHost::SdlPlayerHost() { video_started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

// The window must go before the video subsystem it belongs to. SDL_Quit ends all of SDL, so
// nothing may use SDL after the host is gone.
SdlPlayerHost::~SdlPlayerHost() {
    CloseMainWindow();
    boxes_.SetParentWindow(nullptr);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// Only another running copy stops the start. Without a temporary folder or a lock the player runs
// on, and the pump gets a null lock.
bool SdlPlayerHost::ClaimSingleInstance() {
    platform::TemporaryFolder* folder = platform::TemporaryFiles();
    if (folder == nullptr) return true;  // the folder's trouble has been reported
    platform::InstanceClaim claim = platform::ClaimSingleInstance(folder->Path(), platform::kPlayerInstance);
    switch (claim.outcome) {
        case platform::InstanceClaim::Outcome::kFirstCopy:
            instance_lock_ = std::move(claim.lock);
            return true;
        case platform::InstanceClaim::Outcome::kAnotherCopyRuns:
            // Otherwise nothing would tell why this copy ends at once.
            if (!claim.raise_answered) {
                std::fprintf(stderr,
                             "Vardo_Speedline: a running copy holds the lock but did not answer; this copy ends\n");
            }
            return false;
        case platform::InstanceClaim::Outcome::kUnavailable:
            std::fprintf(stderr, "Vardo_Speedline: running without the one-copy lock: %s\n", claim.why_not.c_str());
            return true;
    }
    return true;
}

std::string SdlPlayerHost::ProgramPath() { return platform::ProgramPath(); }

bool SdlPlayerHost::WindowedBySetting() {
    // Only the value 1 turns the setting on; a missing entry reads as 0 and gives the full screen.
    return platform::ReadProfileInt(kSettingsFile, kSettingsSection, kWindowedKey, 0) == 1;
}

bool SdlPlayerHost::IntegerScaleBySetting() {
    return platform::ReadProfileInt(kSettingsFile, kSettingsSection, kIntegerScaleKey, 0) == 1;
}

bool SdlPlayerHost::OpenMainWindow(std::string_view caption, PlatformServices& services) {
    // A repeated call replaces the window, and a failed one leaves none open.
    CloseMainWindow();
    platform::StageWindowOptions options;
    options.caption = std::string(caption);
    options.windowed = WindowedBySetting();
    options.whole_factors = IntegerScaleBySetting();
    std::string why_not;
    screen_ = platform::SdlStageScreen::Open(options, &why_not);
    if (screen_ == nullptr) {
        std::fprintf(stderr, "Vardo_Speedline: %s\n", why_not.c_str());
        return false;
    }
    boxes_.SetParentWindow(screen_->Window());
    input_ = std::make_unique<StageInput>(ShowAboutBoxOverTheStage);
    pointer_ = std::make_unique<StagePointerControl>(*screen_, *input_);
    SdlMessagePump::Options pump_options;
    // Losing the focus minimises only a window that covers the desktop.
    pump_options.full_screen = !options.windowed;
    pump_ = std::make_unique<SdlMessagePump>(*screen_, *input_, services, instance_lock_.get(), pump_options);
    return true;
}

// The pump refers to the input and the screen, and the pointer to both as well, so they go first.
// Message boxes let go of their parent before the window is destroyed. Calling this with nothing
// open is harmless.
void SdlPlayerHost::CloseMainWindow() {
    pump_.reset();
    pointer_.reset();
    input_.reset();
    boxes_.SetParentWindow(nullptr);
    screen_.reset();
}

void SdlPlayerHost::RestoreMainWindow() {
    if (screen_ == nullptr) return;
    SDL_Window* window = screen_->Window();
    // SDL_RestoreWindow would also shrink a maximised window, hence the test.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window);
}

void SdlPlayerHost::FocusMainWindow() {
    if (screen_ != nullptr) SDL_RaiseWindow(screen_->Window());
}

}  // namespace vardo
