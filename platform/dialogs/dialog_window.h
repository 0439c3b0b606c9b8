#pragma once
// The window a dialog shows in, and the system that makes such windows and
// waits for their input. The window is a fixed-size client area that shows
// a picture of ours: it cannot be resized or maximised; it can be
// minimised, hidden, shown and raised. Two backends: SDL's windows
// (platform/sdl/sdl_dialogs.h), and the headless one of the tests
// (headless_dialogs.h), which records what each window presented and takes
// its input from a script.

#include <poll.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialog_input.h"
#include "platform/message_boxes.h"
#include "platform/true_colour_picture.h"

namespace vardo::platform {

class DialogWindow {
public:
    virtual ~DialogWindow() = default;

    // UTF-8.
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetClientSize(int32_t width, int32_t height) = 0;
    // Where the client area's top left corner goes on the desktop.
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void SetIcon(const TrueColourPicture& icon) = 0;

    // Shows the picture, which has the client area's size.
    virtual void Present(const TrueColourPicture& picture) = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Minimise() = 0;
    // Restores a minimised window, shows it and puts it above the others.
    virtual void Raise() = 0;

    // A disabled window takes no input (its owner while a dialog of its own
    // runs over it); what the user did to it is dropped.
    virtual void SetEnabled(bool enabled) = 0;
    // The wait cursor over the window, or the arrow.
    virtual void SetWaitCursor(bool waiting) = 0;

    // The next input of the user's that the window took, if any; the system's
    // Pump has moved it there.
    virtual std::optional<DialogInput> TakeInput() = 0;
    // Input as the user would give it, through the same path: into the
    // system's queue for this window (the scripted user of the tests).
    virtual void PushUserInput(const DialogInput& input) = 0;

    // A message box owned by the window: over it, and answered before the
    // window goes on.
    virtual MessageBoxAnswer ShowMessageBox(MessageBoxKind kind, std::string_view caption, std::string_view text) = 0;
};

struct DesktopGeometry {
    PixelRect screen;
    PixelRect work_area;  // without the desktop's panels; may be empty
};

class DialogSystem {
public:
    virtual ~DialogSystem() = default;

    // A hidden window with the client size and caption.
    virtual std::unique_ptr<DialogWindow> OpenWindow(std::string_view caption, int32_t width, int32_t height) = 0;
    virtual DesktopGeometry Desktop() const = 0;

    // Moves what the user did into the windows' queues.
    virtual void Pump() = 0;
    // Waits until a window has input or one of the descriptors is ready, or
    // `timeout_ms` has passed; each descriptor's `revents` tells what it saw.
    virtual void Wait(std::vector<pollfd>& descriptors, uint32_t timeout_ms) = 0;
    // Whether the system asked the program to end (its quit event) since the
    // last call.
    virtual bool TakeQuitRequest() = 0;
};

// Polls the descriptors (those of -1 are left alone) for up to `timeout_ms`.
void PollDescriptors(std::vector<pollfd>& descriptors, uint32_t timeout_ms);

}  // namespace vardo::platform
