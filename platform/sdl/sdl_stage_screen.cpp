#include "platform/sdl/sdl_stage_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>

#include "platform/display_awake.h"
#include "platform/sdl/sdl_window_manager.h"

namespace vardo::platform {

namespace {

// The shift of an 8-bit channel mask, or −1 when the mask is not one.
int ChannelShift(Uint32 mask) {
    for (int shift = 0; shift <= 24; shift += 8) {
        if (mask == (0xFFu << shift)) return shift;
    }
    return -1;
}

// The layout of a 32-bit format with 8 bits a channel, when it is one.
bool LayoutOf(Uint32 format, PixelLayout& layout) {
    if (SDL_ISPIXELFORMAT_FOURCC(format) || SDL_BYTESPERPIXEL(format) != 4) return false;
    int bits = 0;
    Uint32 red = 0, green = 0, blue = 0, alpha = 0;
    if (SDL_PixelFormatEnumToMasks(format, &bits, &red, &green, &blue, &alpha) != SDL_TRUE) return false;
    const int red_shift = ChannelShift(red);
    const int green_shift = ChannelShift(green);
    const int blue_shift = ChannelShift(blue);
    if (red_shift < 0 || green_shift < 0 || blue_shift < 0) return false;
    layout = PixelLayout{red_shift, green_shift, blue_shift, alpha};
    return true;
}

// The renderer's own 32-bit format, so the texture needs no conversion of
// its own when drawn; ARGB when the renderer names none.
Uint32 NativeFormat(SDL_Renderer* renderer, PixelLayout& layout) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            if (LayoutOf(info.texture_formats[i], layout)) return info.texture_formats[i];
        }
    }
    LayoutOf(SDL_PIXELFORMAT_ARGB8888, layout);
    return SDL_PIXELFORMAT_ARGB8888;
}

// With no window manager to grant full screen, a borderless window over
// the display the window is on. False (the window then shown as it is) when
// the display's bounds cannot be had.
bool CoverTheDesktop(SDL_Window* window) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_Rect bounds;
    const bool known = SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0;
    if (known) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    SDL_ShowWindow(window);
    // A hidden window is not moved: moved once it is shown.
    if (known) SDL_SetWindowPosition(window, bounds.x, bounds.y);
    return known;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// One axis of a part of the stage and the window pixels it is stretched to.
struct StretchedSpan {
    int from = 0;  // stage pixels
    int length = 0;
    int window_from = 0;
    int window_length = 0;
};

// The span [from, from + length) of a stage axis of `stage` pixels shown on
// `window` pixels from `window_from`, grown to whole steps of the scale, when
// a nearest-neighbour stretch of that span alone lands every window pixel on
// the stage pixel the whole axis' stretch gives it. That holds where the
// stage pixels per window pixel are a whole number of 1/65536ths (the
// stretch's fixed-point step is then exact) and the span starts on a window
// pixel: a step of stage / gcd(stage, window) stage pixels.
std::optional<StretchedSpan> ExactStretch(int from, int length, int stage, int window_from, int window) {
    if (window <= 0 || (static_cast<int64_t>(stage) << 16) % window != 0) return std::nullopt;
    const int step = stage / std::gcd(stage, window);
    const int first = from / step * step;
    const int end = std::min((from + length + step - 1) / step * step, stage);
    const auto to_window = [&](int x) { return static_cast<int>(static_cast<int64_t>(x) * window / stage); };
    return StretchedSpan{first, end - first, window_from + to_window(first), to_window(end) - to_window(first)};
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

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
    // Hidden until it is known who makes it cover the desktop.
    const Uint32 flags = options.windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(options.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kStageWidth, kStageHeight, flags);
    if (window == nullptr) {
        auto result = fail("no window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    // Whole stage pixels, not smoothed ones, when the stage is scaled up.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Renderer* renderer = CreateRenderer(window);
    PixelLayout layout;
    SDL_Texture* texture = nullptr;
    if (renderer != nullptr) {
        const Uint32 format = NativeFormat(renderer, layout);
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, kStageWidth, kStageHeight);
    }
    if (texture == nullptr) {
        auto result = fail(renderer == nullptr ? "no renderer" : "no texture");
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    // After the renderer, which may make the window anew.
    bool covers_by_itself = false;
    if (!options.windowed) {
        if (WindowManagerRuns(window)) {
            SDL_ShowWindow(window);
        } else {
            covers_by_itself = CoverTheDesktop(window);
        }
    }
    std::unique_ptr<SdlStageScreen> screen(
        new SdlStageScreen(window, renderer, texture, layout, options.whole_factors, covers_by_itself));
    screen->Redraw();
    // The engine's periodic keep-awake (its click timer) keeps the screen
    // saver off while the stage is shown.
    InstallKeepDisplayAwake([] { SDL_DisableScreenSaver(); });
    return screen;
}

SdlStageScreen::SdlStageScreen(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, PixelLayout layout,
                               bool whole_factors, bool covers_by_itself)
    : window_(window),
      renderer_(renderer),
      texture_(texture),
      colours_(layout),
      whole_factors_(whole_factors),
      covers_by_itself_(covers_by_itself),
      keeps_what_it_drew_(IsSoftware(renderer)) {}

SdlStageScreen::~SdlStageScreen() {
    InstallKeepDisplayAwake(nullptr);
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlStageScreen::Show(const StagePicture& picture, const DevicePalette& palette, const Changes& changes) {
    StageArea area = Intersect(changes.area, kWholeStage);
    if (changes.palette) {
        colours_.Rebuild(palette);
        area = kWholeStage;
    }
    if (!area.IsEmpty()) {
        const SDL_Rect rect{area.x, area.y, area.width, area.height};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &rect, &pixels, &pitch) == 0) {
            colours_.Convert(picture, area, pixels, pitch);
            SDL_UnlockTexture(texture_);
        }
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        SDL_GetWindowSize(window_, &width, &height);
    }
    const WindowArea stage = StageLetterbox(width, height, whole_factors_).StageInWindow();
    if (keeps_what_it_drew_ && !changes.palette && stage == shown_stage_ && PresentPart(area, stage)) return;
    const SDL_Rect destination{stage.x, stage.y, stage.width, stage.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
    SDL_RenderPresent(renderer_);
    shown_stage_ = stage;
}

// The software renderer draws into the window's own surface, which holds the
// last frame until drawn over: a change then needs only its part stretched,
// where that part lands exactly as in the whole stage's stretch. An idle
// screen's blinking caret otherwise costs a stretch of the whole desktop.
bool SdlStageScreen::PresentPart(const StageArea& area, const WindowArea& stage) {
    if (area.IsEmpty()) {
        SDL_RenderPresent(renderer_);
        return true;
    }
    const auto across = ExactStretch(area.x, area.width, kStageWidth, stage.x, stage.width);
    const auto down = ExactStretch(area.y, area.height, kStageHeight, stage.y, stage.height);
    if (!across || !down) return false;
    const SDL_Rect source{across->from, down->from, across->length, down->length};
    const SDL_Rect destination{across->window_from, down->window_from, across->window_length, down->window_length};
    SDL_RenderCopy(renderer_, texture_, &source, &destination);
    SDL_RenderPresent(renderer_);
    return true;
}

StageLetterbox SdlStageScreen::PointerLetterbox() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return StageLetterbox(width, height, whole_factors_);
}

bool SdlStageScreen::CoversDesktop() const {
    return covers_by_itself_ ||
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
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
