#include "platform/sdl/sdl_stage_screen.h"

#include <SDL.h>

#include "platform/display_awake.h"

namespace vardo::platform {

namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

Uint32 TexturePixel(const DeviceColour& colour) {
    return 0xFF000000u | (Uint32{colour.red} << 16) | (Uint32{colour.green} << 8) | Uint32{colour.blue};
}

SDL_Rect ToSdl(const StageArea& area) { return SDL_Rect{area.x, area.y, area.width, area.height}; }

}  // namespace

std::unique_ptr<SdlStageScreen> SdlStageScreen::Open(const StageWindowOptions& options, std::string* why_not) {
    auto fail = [why_not](const char* what) {
        if (why_not != nullptr) {
            *why_not = std::string(what) + ": " + SDL_GetError();
        }
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail("no video");
    }
    const Uint32 flags = options.windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kStageWidth, kStageHeight, flags);
    if (window == nullptr) {
        auto result = fail("no window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    // Whole stage pixels, not smoothed ones, when the stage is scaled up.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_Texture* texture = renderer == nullptr ? nullptr
                                               : SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STREAMING,
                                                                   kStageWidth, kStageHeight);
    if (texture == nullptr) {
        auto result = fail(renderer == nullptr ? "no renderer" : "no texture");
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    std::unique_ptr<SdlStageScreen> screen(new SdlStageScreen(window, renderer, texture));
    screen->SetPalette(DevicePalette{});
    // The engine's periodic keep-awake (its click timer) keeps the screen
    // saver off while the stage is shown.
    InstallKeepDisplayAwake([] { SDL_DisableScreenSaver(); });
    return screen;
}

SdlStageScreen::SdlStageScreen(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
    : window_(window),
      renderer_(renderer),
      texture_(texture),
      colours_(static_cast<size_t>(kStageWidth) * kStageHeight, 0) {}

SdlStageScreen::~SdlStageScreen() {
    InstallKeepDisplayAwake(nullptr);
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlStageScreen::Present(const StageFrameView& frame, const StageArea& area) {
    const StageArea copied = picture_.CopyFrom(frame, area);
    if (!copied.IsEmpty()) {
        Convert(copied);
        Upload(copied);
    }
    Show();
}

void SdlStageScreen::SetPalette(const DevicePalette& palette) {
    palette_ = palette;
    for (size_t i = 0; i < palette_.size(); ++i) {
        device_colours_[i] = TexturePixel(palette_[i]);
    }
    Convert(kWholeStage);
    Upload(kWholeStage);
    Show();
}

void SdlStageScreen::Redraw() {
    // The whole texture again: after a device reset its content may be gone.
    Upload(kWholeStage);
    Show();
}

void SdlStageScreen::Convert(const StageArea& area) {
    const std::vector<uint8_t>& indices = picture_.Indices();
    for (int y = area.y; y < area.y + area.height; ++y) {
        const size_t row = static_cast<size_t>(y) * kStageWidth;
        for (int x = area.x; x < area.x + area.width; ++x) {
            colours_[row + x] = device_colours_[indices[row + x]];
        }
    }
}

void SdlStageScreen::Upload(const StageArea& area) {
    const SDL_Rect rect = ToSdl(area);
    const Uint32* first = &colours_[static_cast<size_t>(area.y) * kStageWidth + area.x];
    SDL_UpdateTexture(texture_, &rect, first, kStageWidth * static_cast<int>(sizeof(Uint32)));
}

void SdlStageScreen::Show() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        SDL_GetWindowSize(window_, &width, &height);
    }
    const WindowArea stage = StageLetterbox(width, height).StageInWindow();
    const SDL_Rect destination{stage.x, stage.y, stage.width, stage.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
    SDL_RenderPresent(renderer_);
}

StageLetterbox SdlStageScreen::PointerLetterbox() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return StageLetterbox(width, height);
}

uint32_t SdlStageScreen::WindowId() const { return SDL_GetWindowID(window_); }

StagePoint SdlStageScreen::WindowToStage(int window_x, int window_y) const {
    return PointerLetterbox().WindowToStage({window_x, window_y});
}

StagePoint SdlStageScreen::PointerPosition() const {
    int x = 0;
    int y = 0;
    if (SDL_GetMouseFocus() == window_) {
        SDL_GetMouseState(&x, &y);
    } else {
        // Outside the window: the desktop position less the window's.
        int window_x = 0;
        int window_y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window_, &window_x, &window_y);
        x -= window_x;
        y -= window_y;
    }
    return WindowToStage(x, y);
}

void SdlStageScreen::MovePointer(StagePoint position) {
    const WindowPoint target = PointerLetterbox().StageToWindow(position);
    SDL_WarpMouseInWindow(window_, target.x, target.y);
}

void SdlStageScreen::Raise() {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window_);
    }
    SDL_RaiseWindow(window_);
}

void SdlStageScreen::Minimise() { SDL_MinimizeWindow(window_); }

}  // namespace vardo::platform
