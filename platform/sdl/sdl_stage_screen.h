#pragma once
// The stage screen on SDL2: one window covering the desktop (or a 640 × 480
// window when asked), the stage letterboxed in it, nearest-neighbour. The
// window manager makes it full screen; with none running (an X server on
// its own), it is a borderless window of the desktop's size. At a
// present the palette goes into a table of the renderer's own 32-bit pixels
// (rebuilt only when the palette changed), the changed part of the picture
// goes through the table into a streaming texture, and the texture is drawn
// (on the software renderer, which keeps the last frame, only the changed
// part where that shows the same).
// The renderer waits for the display's refresh where it can, which paces the
// steps of blocking fades.
//
// The event pump calls Redraw when the window is uncovered or changes size;
// pointer coordinates of SDL's mouse events are window coordinates and go
// through WindowToStage.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen_colours.h"
#include "platform/sdl/sdl_cursors.h"
#include "platform/stage_letterbox.h"
#include "platform/stage_screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace vardo::platform {

struct StageWindowOptions {
    std::string caption;
    // A resizable window of the stage's size instead of the whole desktop.
    bool windowed = false;
    // The stage scaled only by whole factors (each stage pixel the same
    // number of window pixels), with wider bars.
    bool whole_factors = false;
};

class SdlStageScreen final : public StageScreen {
public:
    // Starts SDL's video, opens the window and shows a black stage. Answers
    // nothing when there is no display to be had, saying why when asked.
    static std::unique_ptr<SdlStageScreen> Open(const StageWindowOptions& options,
                                                std::string* why_not = nullptr);

    ~SdlStageScreen() override;

    StagePoint PointerPosition() const override;
    void MovePointer(StagePoint position) override;
    // Cursors made while the window is open must go before it closes.
    SdlCursorDevice* Cursors() override { return &cursors_; }

    void Raise() override;
    void Minimise() override;
    bool CoversDesktop() const override;

    // For the event pump: the window, and the stage point under a position
    // in window coordinates (those of SDL's mouse events).
    SDL_Window* Window() const { return window_; }
    uint32_t WindowId() const;
    StagePoint WindowToStage(int window_x, int window_y) const;

protected:
    void Show(const StagePicture& picture, const DevicePalette& palette, const Changes& changes) override;

private:
    SdlStageScreen(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, PixelLayout layout,
                   bool whole_factors, bool covers_by_itself);

    // Window coordinates, which the pointer uses.
    StageLetterbox PointerLetterbox() const;
    // Shows only the changed area over the frame last shown, where that
    // shows the same as a whole present; false where it cannot.
    bool PresentPart(const StageArea& area, const WindowArea& stage);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    ScreenColourTable colours_;
    bool whole_factors_;
    // Over the desktop as a borderless window of its size, with no window
    // manager to make it full screen.
    bool covers_by_itself_;
    // The renderer draws into memory that keeps the last frame (the
    // software one), so a present may draw over it in part.
    bool keeps_what_it_drew_;
    // Where the last whole present put the stage; none before it.
    WindowArea shown_stage_{0, 0, -1, -1};
    SdlCursorDevice cursors_;
};

}  // namespace vardo::platform
