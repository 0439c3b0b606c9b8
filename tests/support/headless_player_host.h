#pragma once
// A player host without a window system: its window is a headless stage
// screen with a scripted pump, the stage input and the pointer over it, and
// it counts what the player asks of it. For tests that run the player
// application, up to whole titles.

#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/events/headless_pump.h"
#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/shell/stage_input.h"
#include "engine/runtime/shell/stage_pointer_control.h"
#include "platform/headless_stage_screen.h"
#include "tests/support/fake_system_info.h"

namespace vardo::test_support {

class HeadlessPlayerHost final : public PlayerHost {
public:
    bool ClaimSingleInstance() override { return first_copy; }
    const SystemInfo& Machine() override { return machine; }
    std::string ProgramPath() override { return "/opt/vardo/Vardo_Speedline"; }

    bool OpenMainWindow(std::string_view caption, PlatformServices&) override {
        window_caption = std::string(caption);
        if (!window_opens) return false;
        pump = std::make_unique<HeadlessPump>();
        input = std::make_unique<StageInput>();
        pointer = std::make_unique<StagePointerControl>(screen, *input);
        return true;
    }
    void CloseMainWindow() override { ++closes; }
    void RestoreMainWindow() override { ++restores; }
    void FocusMainWindow() override { ++focuses; }

    bool first_copy = true;
    bool window_opens = true;
    FakeSystemInfo machine;
    std::string window_caption;
    platform::HeadlessStageScreen screen;
    std::unique_ptr<HeadlessPump> pump;
    std::unique_ptr<StageInput> input;
    std::unique_ptr<StagePointerControl> pointer;
    int closes = 0, restores = 0, focuses = 0;
};

}  // namespace vardo::test_support
