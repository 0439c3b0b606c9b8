#pragma once
// The stage screen on SDL2: one window covering the desktop (or a 640 × 480
// window when asked), the stage letterboxed in it. The 8-bit picture is
// turned into true colour through the device palette each time it is shown
// and drawn from a streaming texture.
//
// The event pump calls Redraw when the window is uncovered or changes size;
// pointer coordinates of SDL's mouse events are window coordinates and go
// through WindowToStage.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/stage_letterbox.h"
#include "platform/stage_picture.h"
#include "platform/stage_screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace vardo::platform {

struct StageWindowOptions {
    std::string caption;
    // A resizable window of the stage's size instead of the whole desktop.
    bool windowed = false;
};

class SdlStageScreen final : public StageScreen {
public:
    // Starts SDL's video, opens the window and shows a black stage. Answers
    // nothing when there is no display to be had, saying why when asked.
    static std::unique_ptr<SdlStageScreen> Open(const StageWindowOptions& options,
                                                std::string* why_not = nullptr);

    ~SdlStageScreen() override;
    SdlStageScreen(const SdlStageScreen&) = delete;
    SdlStageScreen& operator=(const SdlStageScreen&) = delete;

    void Present(const StageFrameView& frame, const StageArea& area) override;
    using StageScreen::Present;
    void SetPalette(const DevicePalette& palette) override;
    const DevicePalette& Palette() const override { return palette_; }
    void Redraw() override;

    StagePoint PointerPosition() const override;
    void MovePointer(StagePoint position) override;

    void Raise() override;
    void Minimise() override;

    // For the event pump: the window, and the stage point under a position
    // in window coordinates (those of SDL's mouse events).
    SDL_Window* Window() const { return window_; }
    uint32_t WindowId() const;
    StagePoint WindowToStage(int window_x, int window_y) const;

private:
    SdlStageScreen(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture);

    // Window coordinates, which the pointer uses.
    StageLetterbox PointerLetterbox() const;
    // Works out true colours for an area of the picture and hands them to the texture.
    void Convert(const StageArea& area);
    void Upload(const StageArea& area);
    void Show();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    StagePicture picture_;
    DevicePalette palette_{};
    std::array<uint32_t, 256> device_colours_{};  // the palette as texture pixels
    std::vector<uint32_t> colours_;                // the picture as texture pixels
};

}  // namespace vardo::platform
