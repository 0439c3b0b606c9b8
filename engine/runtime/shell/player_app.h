#pragma once
// The player application: the program's start-up steps (InitApplication,
// InitInstance), its run step (Run) and the engine's host on the player's
// side (PlatformServices): pausing and resuming while the program is away,
// the sound mode, the language, the boot streams.
//
// What it needs of the machine and the window system comes through a
// PlayerHost, so the steps run the same over SDL (engine/runtime/sdl/) and in
// tests.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/shell/platform_services.h"
#include "engine/runtime/shell/system_info.h"

namespace vardo {

class PeriodicClickTimer;

class PlayerHost {
public:
    virtual ~PlayerHost() = default;

    // One player per user. False when another copy runs: it was asked to
    // bring its window to the front, and this copy ends.
    virtual bool ClaimSingleInstance() = 0;
    // The machine as the start-up's machine check sees it.
    virtual const SystemInfo& Machine() = 0;
    // The running program's own file.
    virtual std::string ProgramPath() = 0;

    // Opens the main window with the stage in it, and with it the message
    // pump and the pointer interface, which reach the player through
    // `services` (pausing and resuming). False when it cannot be made.
    virtual bool OpenMainWindow(std::string_view caption, PlatformServices& services) = 0;
    // Closes the main window when it is open.
    virtual void CloseMainWindow() = 0;
    // Restores the main window when it is minimised.
    virtual void RestoreMainWindow() = 0;
    // Gives the main window the keyboard.
    virtual void FocusMainWindow() = 0;
};

class PlayerApp final : public PlatformServices {
public:
    static constexpr int kNormalExit = 0;
    static constexpr int kFailureExit = 255;

    // Application states.
    static constexpr int32_t kEngineNotRunning = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kPaused = 2;

    // The argument that shows the engine's information instead of playing,
    // recognised without regard to case.
    static constexpr std::string_view kInfoSwitch = "/INFO";
    static constexpr std::string_view kInfoCaption = "Engine Info:";
    static constexpr std::string_view kVolumeLabelText = "Volume Label:  ";

    // The boot streams' names: fixed string 20 and the profile stream.
    static constexpr uint32_t kBootFileNameId = 20;
    static constexpr std::string_view kProfileFileName = "profile.stm";

    // The prefixes of the temporary files earlier runs may have left: the
    // stream file cache names its files with the second.
    static constexpr std::string_view kLeftoverPrefixes[] = {"~qkw", "qkw"};

    // `host` and `services` must outlive the application. `command_line` is
    // used as given (the path of the boot stream, or "/INFO").
    PlayerApp(PlayerHost& host, EngineServices& services, std::string command_line);
    ~PlayerApp() override;

    // The start-up: one copy per user, the machine check, "/INFO", the data
    // location, the clean-up of earlier runs' temporary files. False ends the
    // program with EndCode().
    bool InitApplication();
    // The failure texts, the main window, the wave device. False ends the
    // program with EndCode().
    bool InitInstance();
    // Runs the title application, when there is one; every failure that
    // reaches here is reported in its box. Answers the exit code: 0, or 255
    // after a failure.
    int Run();
    // The exit code after InitApplication or InitInstance answered false:
    // 0 when another copy runs or after "/INFO", 255 after a failure.
    int EndCode() const { return end_code_; }

    // The host's seconds, from its monotonic clock.
    double CurrentTime() override;
    // Only while running; a change that fails throws EX_InternalSoundError.
    void SetSoundMode(int32_t mode, const String& file_name) override;
    int32_t GetSoundMode() override { return sound_mode_; }
    int PrepareWindow() override;
    void Shutdown() override;
    void StartPeriodicWork() override;
    void StopPeriodicWork() override;
    void RegisterStreamFiles(int32_t flag) override;
    void ReadLanguage() override;
    // While running: the title's volume is kept and the one from before the
    // title is put back, the sound and the clock stand still, and the event
    // loop waits in its modal loop. Any other time nothing happens.
    void Pause() override;
    // While paused: the reverse, and the pointer is announced back in the
    // window.
    void Resume() override;

    int32_t ApplicationState() const { return application_state_; }
    // The machine and the program around the player.
    PlayerHost& Host() const { return host_; }
    const String& DataFolder() const { return data_folder_; }
    const std::string& CommandLine() const { return command_line_; }
    const PeriodicClickTimer* ClickTimer() const { return click_timer_.get(); }

    // Deletes from the private temporary folder every file whose name begins
    // with one of the leftover prefixes, without regard to case.
    static void DeleteLeftoverTemporaryFiles();

private:
    void ShowEngineInfo();

    PlayerHost& host_;
    std::string command_line_;
    String data_folder_;
    std::unique_ptr<PeriodicClickTimer> click_timer_;
    int32_t application_state_ = kEngineNotRunning;
    int32_t sound_mode_ = kSoundModeWavePlayer;
    int end_code_ = kFailureExit;
};

// The program's arguments after its name, joined by single blanks: a path
// with blanks that was not quoted arrives as it was typed.
std::string CommandLineOf(int argc, const char* const* argv);

}  // namespace vardo
