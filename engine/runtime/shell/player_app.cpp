/*
 * Takes the player from start-up checks through the title's run to shutdown, and supplies the
 * engine's host with its window, sound and pausing. InitApplication settles language and data
 * folder, InitInstance opens the window, and Run hands control to the title. The bring-up and
 * tear-down in PlatformServices call back into StartPeriodicWork and StopPeriodicWork, which move
 * application_state_; Pause, Resume and SetSoundMode act according to that state.
 */
#include "engine/runtime/shell/player_app.h"

#include <cstdio>
#include <exception>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/shell/data_location.h"
#include "engine/runtime/core/error_reporter.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/core/failure_report.h"
#include "engine/runtime/shell/language.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/events/periodic_click_timer.h"
#include "engine/runtime/shell/pointer_control.h"
#include "engine/runtime/shell/requirement_check.h"
#include "engine/runtime/shell/stage_size.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/core/string_resources.h"
#include "engine/runtime/shell/title_app.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/paths.h"
#include "platform/system_language.h"
#include "platform/temporary_folder.h"

namespace vardo {
namespace {

// A missing text becomes an empty string, so callers need no check of their own.
std::string Block(uint32_t code) { return std::string(BlockString(code).value_or(std::string_view())); }

}  // namespace

PlayerApp::PlayerApp(PlayerHost& host, EngineServices& services, std::string command_line)
    : PlatformServices(services), host_(host), command_line_(std::move(command_line)) {}

PlayerApp::~PlayerApp() {
    // Torn down here, while the player's own parts are still there for it.
    try {
        // In the base destructor virtual calls no longer reach this class, so StopPeriodicWork
        // would not run its override there. Once this call has gone through, the base's own
        // tear-down finds nothing to do.
        TearDownEngine();
    } catch (...) {
        // The program is ending.
    }
    ErrorReporter::FreeTexts();
}

bool PlayerApp::InitApplication() {
    // Failure is assumed up front, so each early return below counts as one unless it sets
    // kNormalExit first.
    end_code_ = kFailureExit;
    // Without a folder of the user's own for the player's files nothing is
    // read or written: the settings and saves would be anybody's.
    const std::string& no_user_root = platform::Paths().UserRootProblem();
    if (!no_user_root.empty()) {
        platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kError, false,
                                            Block(RequirementCheck::kTitleNameCode),
                                            "The player cannot start: " + no_user_root + ".");
        return false;
    }
    // Has to precede the later Block lookups, such as the volume label and the window title, so
    // that they come from the chosen block.
    SetLanguageStringBase(ChooseLanguageStringBase());
    RequirementCheck check(host_.Machine());

    // A second player leaves here with a normal exit code, before any machine check or data
    // search.
    if (!host_.ClaimSingleInstance()) {
        end_code_ = kNormalExit;
        return false;
    }
    if (check.CheckMachine() != 0) return false;

    // The whole joined command line is compared, so the switch followed by another argument is
    // taken as a data path instead.
    if (platform::NamesEqualIgnoringCase(command_line_, kInfoSwitch)) {
        ShowEngineInfo();
        end_code_ = kNormalExit;
        return false;
    }

    if (LocateData(check, command_line_, host_.ProgramPath(), data_folder_) != 0) {
        // The boxes of the search have said what they had to; this line
        // tells a caller that named a path why nothing happened.
        std::fprintf(stderr, "Vardo_Speedline: the title's boot stream was not found%s%s\n",
                     command_line_.empty() ? "" : " at ", command_line_.c_str());
        return false;
    }
    // Comes after the instance claim, so a second player that is turned away never deletes the
    // running one's temporary files.
    DeleteLeftoverTemporaryFiles();
    return true;
}

void PlayerApp::ShowEngineInfo() {
    const std::string label = Block(RequirementCheck::kVolumeLabelCode);
    if (label.empty()) return;
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kInformation, false, kInfoCaption,
                                        std::string(kVolumeLabelText) + label);
}

void PlayerApp::DeleteLeftoverTemporaryFiles() {
    platform::TemporaryFolder* folder = platform::TemporaryFiles();
    if (folder == nullptr) return;
    for (const std::string_view prefix : kLeftoverPrefixes) folder->DeleteLeftovers(prefix);
}

bool PlayerApp::InitInstance() {
    end_code_ = kFailureExit;
    // Loaded before the window is opened, because a failure to open it is already reported through
    // ErrorReporter. The destructor frees the texts.
    ErrorReporter::LoadTexts(ErrorReporter::kCaptionCode, ErrorReporter::kOutOfMemoryCode,
                             ErrorReporter::kGenericCode);
    if (!host_.OpenMainWindow(Block(RequirementCheck::kTitleNameCode), *this)) {
        ErrorReporter::ReportCode(ErrorReporter::kMainWindowCode);
        return false;
    }
    SetStageSize(kTitleStageSize);
    // Whether the sound device opened is for the sounds to find out.
    Services().OpenWaveDevice();
    return true;
}

int PlayerApp::Run() {
    int exit_code = kNormalExit;
    TitleApp* title = TitleApp::Instance();
    if (title != nullptr) {
        try {
            // No title, or an Init that answers false, still gives the normal exit code; only an
            // exception changes it.
            if (title->Init(*this)) title->Run();
        } catch (...) {
            // Set before the report is attempted, so the code stands even if reporting throws as
            // well.
            exit_code = kFailureExit;
            try {
                ReportFailure(std::current_exception());
            } catch (...) {
                // Not even the box could be shown; the exit code says it.
            }
        }
    }
    return exit_code;
}

double PlayerApp::CurrentTime() { return platform::SystemClock().NowSeconds(); }

void PlayerApp::SetSoundMode(int32_t mode, const String& file_name) {
    // Paused counts as not running here, so a mode change while the program is away throws. Asking
    // for the current mode or an unknown one is quietly ignored.
    if (application_state_ != kRunning) throw EX_InternalSoundError();
    if (mode == sound_mode_ || (mode != kSoundModeWavePlayer && mode != kSoundModeExternal)) return;
    if (mode == kSoundModeWavePlayer) {
        if (!Services().StopExternalSound()) throw EX_InternalSoundError();
        Services().ResumeWavePlayer();
    } else {
        Services().PauseWavePlayer();
        if (!Services().PlayExternalSound(file_name)) throw EX_InternalSoundError();
    }
    // Recorded only after the switch succeeded, since Pause and Resume pick the player to hold or
    // restart by this value.
    sound_mode_ = mode;
}

int PlayerApp::PrepareWindow() {
    host_.RestoreMainWindow();
    return 0;
}

// Execute gets here only when the window and the engine run both succeeded, so the engine is
// already torn down.
void PlayerApp::Shutdown() {
    Services().StopExternalSound();
    host_.CloseMainWindow();
    Services().CloseWaveDevice();
}

void PlayerApp::StartPeriodicWork() {
    click_timer_ = std::make_unique<PeriodicClickTimer>(PeriodicClickTimer::kBringUpInterval);
    host_.FocusMainWindow();
    // The bring-up calls this after creating its services, so the running state implies that they
    // exist.
    application_state_ = kRunning;
}

void PlayerApp::StopPeriodicWork() {
    click_timer_.reset();
    // The tear-down calls this before destroying most services, which turns later Pause and Resume
    // calls into no-ops.
    application_state_ = kEngineNotRunning;
}

void PlayerApp::RegisterStreamFiles(int32_t) {
    // The folder is the one LocateData filled in during InitApplication, so that must have
    // succeeded before the bring-up.
    SetDataPathPrefix(data_folder_);
    StreamRegistry* registry = StreamRegistry::Instance();
    if (registry == nullptr) return;
    const std::string boot_name(FixedString(kBootFileNameId).value_or(std::string_view()));
    // Each boot stream uses one number as both stream id and file id, tying the directory entry to
    // the file name added next.
    registry->Directory().AddStream(kBootStreamId, kBootStreamId, 0);
    registry->Files().AddFile(kBootStreamId, boot_name, true);
    registry->Directory().AddStream(kProfileStreamId, kProfileStreamId, 0);
    registry->Files().AddFile(kProfileStreamId, kProfileFileName, true);
}

void PlayerApp::ReadLanguage() { SetLanguage(LanguageIndexOfCode(platform::SystemLanguageCode())); }

void PlayerApp::Pause() {
    if (application_state_ != kRunning) return;
    // The title's gain must be saved before A overwrites it. If the title plays at 0.5 and A holds
    // 1.0, B keeps 0.5 and the output returns to 1.0.
    SaveVolume(VolumeSlot::kB);
    RestoreVolume(VolumeSlot::kA);
    if (sound_mode_ == kSoundModeWavePlayer) {
        Services().PauseWavePlayer();
    } else if (sound_mode_ != kSoundModeExternal || !Services().PauseExternalSound()) {
        throw EX_InternalSoundError();
    }
    if (Clock* clock = Clock::Instance()) clock->Pause();
    if (EventLoop* loop = EventLoop::Instance()) loop->SetModal(1);
    Services().DeactivatePalette();
    application_state_ = kPaused;
}

void PlayerApp::Resume() {
    if (application_state_ != kPaused) return;
    Services().ReactivatePalette();
    // Saving A again picks up a volume changed while the title was away, so the next Pause returns
    // to that one; B then brings back the title's own.
    SaveVolume(VolumeSlot::kA);
    RestoreVolume(VolumeSlot::kB);
    if (sound_mode_ == kSoundModeWavePlayer) {
        Services().ResumeWavePlayer();
    } else if (sound_mode_ != kSoundModeExternal || !Services().ResumeExternalSound()) {
        throw EX_InternalSoundError();
    }
    if (Clock* clock = Clock::Instance()) clock->Resume();
    if (EventLoop* loop = EventLoop::Instance()) loop->SetModal(0);
    // The cursor and the pointer as they are now, not as they were when the
    // program went away.
    Services().ApplyCursor();
    if (PointerControl* pointer = PointerControl::Instance()) pointer->PostPointerBack();
    application_state_ = kRunning;
    Services().ResendPalette();
}

// Skips the program name and joins the rest with single spaces, so a path split at its spaces is
// whole again: D:\my and disc give "D:\my disc". Without arguments the result is empty.
std::string CommandLineOf(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

}  // namespace vardo
