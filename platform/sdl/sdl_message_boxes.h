#pragma once
// Message boxes on SDL. Every box is also written as one line to standard
// error, as the headless boxes do, so a run leaves a record of what it told
// the user. The box itself is shown only while SDL's video runs on a real
// display; without one (no display, or SDL's dummy or offscreen drivers) the
// box's default button is taken at once, so a run without a user never waits.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/message_boxes.h"

struct SDL_Window;

namespace vardo::platform {

class SdlMessageBoxes final : public MessageBoxes {
public:
    explicit SdlMessageBoxes(std::FILE* log = stderr) : log_(log) {}

    // The window the boxes are shown over; null for none.
    void SetParentWindow(SDL_Window* window) { parent_ = window; }
    SDL_Window* ParentWindow() const { return parent_; }

    MessageBoxAnswer Show(MessageBoxKind kind, bool system_modal, std::string_view caption,
                          std::string_view text) override;

    // Whether boxes can be shown now: SDL's video runs, on a driver that has
    // a display.
    static bool CanShowBoxes();

private:
    std::FILE* log_;
    SDL_Window* parent_ = nullptr;
};

// The text as SDL shows it: each Windows line end ("\r\n") becomes one line
// break, where SDL would show two.
std::string BoxTextLines(std::string_view text);

}  // namespace vardo::platform
