#pragma once
// The launcher's dialog windows on SDL2: each a window that cannot be
// resized or maximised, its client area a streaming texture that the
// dialog's picture goes through. One event queue serves them all: the
// system's Pump hands each window the input that is its own, and input
// pushed as the user's enters that queue as SDL events.
//
// With SDL's dummy video driver the windows exist without a display, and
// their boxes take their default buttons (sdl_message_boxes.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/dialogs/dialog_window.h"
#include "platform/sdl/sdl_event_wait.h"

struct SDL_Cursor;

namespace vardo::platform {

class SdlDialogWindow;

class SdlDialogSystem final : public DialogSystem {
public:
    // Starts SDL's video; nothing when it cannot start, with the reason.
    static std::unique_ptr<SdlDialogSystem> Open(std::string* why_not = nullptr);
    ~SdlDialogSystem() override;
    SdlDialogSystem(const SdlDialogSystem&) = delete;
    SdlDialogSystem& operator=(const SdlDialogSystem&) = delete;

    std::unique_ptr<DialogWindow> OpenWindow(std::string_view caption, int32_t width, int32_t height) override;
    DesktopGeometry Desktop() const override;
    void Pump() override;
    void Wait(std::vector<pollfd>& descriptors, uint32_t timeout_ms) override;
    bool TakeQuitRequest() override;

    // The wait cursor, or the arrow, over every window.
    void SetWaitCursor(bool waiting);

private:
    friend class SdlDialogWindow;
    SdlDialogSystem();

    std::unique_ptr<SdlEventWait> event_wait_;
    std::map<uint32_t, SdlDialogWindow*> windows_;
    SDL_Cursor* wait_cursor_ = nullptr;
    SDL_Cursor* arrow_cursor_ = nullptr;
    bool quit_requested_ = false;
};

}  // namespace vardo::platform
