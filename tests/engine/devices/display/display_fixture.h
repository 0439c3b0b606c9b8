#pragma once
// The display over the headless screen, for its tests: the palette manager
// and the display on one screen that keeps every frame it presents, the
// fake stage, and a clock that moves 10 ms at every read, so a 0.5 s fade
// takes exactly 50 steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/devices/display/dib_display.h"
#include "engine/devices/display/palette_manager.h"
#include "engine/runtime/script/script_value.h"
#include "platform/clock.h"
#include "platform/headless_stage_screen.h"
#include "tests/support/fake_display_stage.h"

namespace vardo::test_support {

// The display, with a log of its device palette calls and transitions.
class RecordingDisplay final : public DibDisplay {
public:
    using DibDisplay::DibDisplay;

    struct PaletteCall {
        bool animated = false;
        int first = 0;
        int count = 0;
        PaletteBytes rgb{};
    };

    int AnimateDeviceEntries(const PaletteBytes& rgb, int first, int count) override {
        palette_calls.push_back({true, first, count, rgb});
        log.push_back("animate " + std::to_string(first) + " " + std::to_string(count));
        return DibDisplay::AnimateDeviceEntries(rgb, first, count);
    }
    void SetDeviceEntries(const PaletteBytes& rgb, int first, int count) override {
        palette_calls.push_back({false, first, count, rgb});
        log.push_back("set " + std::to_string(first) + " " + std::to_string(count));
        DibDisplay::SetDeviceEntries(rgb, first, count);
    }
    void RunTransition() override {
        const Transition& t = TransitionParameters();
        transitions.push_back(t);
        log.push_back("transition " + std::to_string(t.id));
        DibDisplay::RunTransition();
    }

    // The frame buffer's pixel at (x, y), to draw into it.
    uint8_t& Pixel(int x, int y) { return FrameBitmap()->Pixels()[y * FrameBitmap()->Info().stride + x]; }

    std::vector<PaletteCall> palette_calls;
    std::vector<Transition> transitions;
    std::vector<std::string> log;
};

inline constexpr uint64_t kClockStepMicroseconds = 10'000;

class DisplayFixture : public ::testing::Test {
protected:
    DisplayFixture() { display.SetStage(&stage); }

    // A call of a display method: the id as a ptok, then the arguments.
    static std::vector<ScriptValue> Call(uint16_t id, std::vector<ScriptValue> arguments = {}) {
        arguments.insert(arguments.begin(), ScriptValue::OfPtok(id));
        return arguments;
    }
    static ScriptValue Number(double value) { return ScriptValue::OfFloat(value); }
    static ScriptValue Seconds(double value) { return ScriptValue::OfTime(Time(value)); }

    void Run(const std::vector<ScriptValue>& call) {
        display.CallMethod(static_cast<uint16_t>(call.size()), call.data());
    }
    void Queue(const std::vector<ScriptValue>& call) {
        display.QueueMethodCall(static_cast<uint16_t>(call.size()), call.data());
    }
    void ForgetCalls() {
        display.palette_calls.clear();
        display.transitions.clear();
        display.log.clear();
    }

    // Entry i of a palette as a colour.
    static platform::DeviceColour At(const PaletteBytes& palette, int i) { return EntryOf(palette, i); }

    platform::SteppingClock clock{1'000'000, kClockStepMicroseconds};
    platform::ScopedClock clock_scope{clock};
    platform::HeadlessStageScreen screen{true};
    PaletteManager palettes{&screen};
    FakeDisplayStage stage;
    RecordingDisplay display{&screen, 4};
};

}  // namespace vardo::test_support
