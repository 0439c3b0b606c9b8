#pragma once
// The event loop's pump on SDL's event queue. It turns the window's events
// into the engine's: mouse and keys through the stage input, a quit or a
// closed window into a quit request, the lost focus or a minimised window
// into a pause and their return into a resume, an uncovered window into a
// redraw, the desktop session's end (SDL's terminating event, SIGTERM,
// SIGHUP, SIGINT) into channels given up and a quit request, and hands the notice
// of an audio output gone to the SDL wave output. Between passes it
// answers a second copy's request to raise the window, and after a pass
// without work it waits for the next event (or the clock's next timer)
// rather than spin.

#include <cstdint>
#include <optional>

#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/shell/stage_input.h"
#include "platform/session_end.h"
#include "platform/sdl/sdl_event_wait.h"

union SDL_Event;

namespace vardo {

namespace platform {
class InstanceLock;
class SdlStageScreen;
}  // namespace platform

class PlatformServices;

// SDL's key description turned into the stage input's.
StageKey StageKeyOf(int32_t sdl_keycode, uint16_t sdl_modifiers, bool repeat);

class SdlMessagePump final : public MessagePump {
public:
    struct Options {
        // The window covers the desktop: losing the focus also minimises it,
        // so the desktop is free again.
        bool full_screen = true;
        // Longest wait for an event in the modal loop, so raise requests are
        // still answered while the program is paused.
        uint32_t modal_wait_ms = 100;
    };

    // All of them must outlive the pump; `instance_lock` may be null.
    SdlMessagePump(platform::SdlStageScreen& screen, StageInput& input, PlatformServices& services,
                   platform::InstanceLock* instance_lock, Options options);
    ~SdlMessagePump() override;

    int IsMessagePending() override;
    // Delivers SDL events until one posts an engine event or none is left.
    void PumpMessages() override;
    // Waits for events and delivers them until the modal state ends.
    void RunModalLoop() override;
    void EndModalLoop() override { modal_loop_flag_ = 0; }
    void TickClock() override;
    void FrameworkIdle(int32_t count) override;
    // Presents the stage screen when the pass changed it.
    void EndPass() override;

    // Handles one SDL event as the pump would.
    void Deliver(const SDL_Event& event);

    bool InModalLoop() const { return modal_loop_flag_ == 1; }

private:
    void WaitForMessage(Time longest) override;
    void OnWindowEvent(const SDL_Event& event);
    // The stage window's paint: the display's frame, shown at once.
    void PaintStage();
    void EndSessionWhenSignalled();
    void EndSession();
    void AnswerRaiseRequests();
    Point StagePosition(int window_x, int window_y) const;

    platform::SdlStageScreen& screen_;
    StageInput& input_;
    PlatformServices& services_;
    platform::InstanceLock* instance_lock_;
    Options options_;
    uint32_t window_id_;
    platform::SdlEventWait event_wait_;
    int32_t modal_loop_flag_ = 0;
    // The repeat flag of the last key press, which the text it typed shares.
    bool last_key_repeat_ = false;
    platform::SessionEndWatch session_end_;
};

}  // namespace vardo
