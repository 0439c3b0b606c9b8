#pragma once
// The player's host on SDL2: the lock that keeps one player per user, the
// machine as SDL sees it, the main window with its stage (the whole desktop,
// or a window of the stage's size when the player's settings say
// "Windowed=1" in section "Zot" of "ylmplay.ini"; the stage scaled by whole
// factors only with "IntegerScale=1"), the message pump and the
// pointer on it, the message boxes and the default beep. The optical
// drive's door is left alone: the player locks none, and one that is locked
// is another program's (or the system's, while the disc is mounted).
//
// SDL's video runs from the host's construction to its end, so the boxes can
// be shown before the window opens and after it closes.

#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/shell/sdl/sdl_message_pump.h"
#include "engine/runtime/shell/sdl/sdl_system_info.h"
#include "engine/runtime/shell/stage_input.h"
#include "engine/runtime/shell/stage_pointer_control.h"
#include "platform/beeper.h"
#include "platform/message_boxes.h"
#include "platform/sdl/sdl_beeper.h"
#include "platform/sdl/sdl_message_boxes.h"
#include "platform/sdl/sdl_stage_screen.h"
#include "platform/single_instance.h"

namespace vardo {

class SdlPlayerHost final : public PlayerHost {
public:
    // The player's settings file, as the display reads it too.
    static constexpr std::string_view kSettingsFile = "ylmplay.ini";
    static constexpr std::string_view kSettingsSection = "Zot";
    static constexpr std::string_view kWindowedKey = "Windowed";
    static constexpr std::string_view kIntegerScaleKey = "IntegerScale";

    // Starts SDL's video when it can and installs the SDL message boxes.
    SdlPlayerHost();
    ~SdlPlayerHost() override;
    SdlPlayerHost(const SdlPlayerHost&) = delete;
    SdlPlayerHost& operator=(const SdlPlayerHost&) = delete;

    // The lock is taken in the private runtime folder; when it cannot be had
    // at all the player runs anyway (after saying why on standard error).
    // A copy that holds it and does not answer the raise request is named
    // on standard error as this one ends.
    bool ClaimSingleInstance() override;
    const SystemInfo& Machine() override { return machine_; }
    std::string ProgramPath() override;

    bool OpenMainWindow(std::string_view caption, PlatformServices& services) override;
    void CloseMainWindow() override;
    void RestoreMainWindow() override;
    void FocusMainWindow() override;

    // Whether the player's settings ask for a window instead of the desktop.
    static bool WindowedBySetting();
    // Whether they ask for the stage scaled by whole factors only.
    static bool IntegerScaleBySetting();

    // While the window is open; null otherwise.
    platform::SdlStageScreen* Screen() const { return screen_.get(); }

private:
    bool video_started_ = false;
    platform::SdlMessageBoxes boxes_;
    platform::ScopedMessageBoxes installed_boxes_{boxes_};
    platform::SdlBeeper beeper_;
    platform::ScopedBeeper installed_beeper_{beeper_};
    SdlSystemInfo machine_;
    std::unique_ptr<platform::InstanceLock> instance_lock_;
    std::unique_ptr<platform::SdlStageScreen> screen_;
    std::unique_ptr<StageInput> input_;
    std::unique_ptr<StagePointerControl> pointer_;
    std::unique_ptr<SdlMessagePump> pump_;
};

}  // namespace vardo
