/*
 * Turns a cursor shape into an SDL cursor and puts it on the screen. A shape with a picture of our
 * own is painted into a surface and made a colour cursor; the rest go through a table to the
 * host's system cursors. The cursor object owns the SDL cursor from construction to destruction,
 * and showing it also switches the pointer on or off, which is one state for the whole program.
 */
#include "platform/sdl/sdl_cursors.h"

#include <SDL.h>

namespace vardo::platform {

namespace {

// Shapes without a case of their own get the arrow. The hidden shape never comes here, as the
// cursor's constructor returns before it.
SDL_SystemCursor SdlSystemCursorOf(CursorShape shape) {
    switch (shape) {
        case CursorShape::kIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorShape::kWait: return SDL_SYSTEM_CURSOR_WAIT;
        case CursorShape::kCrosshair: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorShape::kSizeNorthwestSoutheast: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case CursorShape::kSizeNortheastSouthwest: return SDL_SYSTEM_CURSOR_SIZENESW;
        case CursorShape::kSizeWestEast: return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::kSizeNorthSouth: return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorShape::kMove: return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorShape::kNo: return SDL_SYSTEM_CURSOR_NO;
        case CursorShape::kHand: return SDL_SYSTEM_CURSOR_HAND;
        case CursorShape::kArrowWait: return SDL_SYSTEM_CURSOR_WAITARROW;
        default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// A colour cursor of one of our pictures; none when SDL cannot make one.
SDL_Cursor* CursorOfPicture(const CursorPicture& picture) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    SDL_Cursor* cursor = nullptr;
    if (SDL_LockSurface(surface) == 0) {
        for (int y = 0; y < picture.Height(); ++y) {
            // The pitch counts bytes and may exceed width times 4, so the row is found in bytes
            // before it is read as pixels.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < picture.Width(); ++x) {
                const char c = picture.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                // A dot is opaque white, a space is transparent and any other character is opaque
                // black.
                const Uint8 level = c == '.' ? 255 : 0;
                const Uint8 alpha = c == ' ' ? 0 : 255;
                row[x] = SDL_MapRGBA(surface->format, level, level, level, alpha);
            }
        }
        SDL_UnlockSurface(surface);
        cursor = SDL_CreateColorCursor(surface, picture.hot_x, picture.hot_y);
    }
    SDL_FreeSurface(surface);
    return cursor;
}

class SdlCursor final : public PlatformCursor {
public:
    explicit SdlCursor(CursorShape shape) : PlatformCursor(shape) {
        // The hidden cursor keeps a null cursor_; Show switches the pointer off for it instead.
        if (shape == CursorShape::kHidden) return;
        const CursorPicture* picture = OwnCursorPicture(shape);
        cursor_ = picture != nullptr ? CursorOfPicture(*picture) : SDL_CreateSystemCursor(SdlSystemCursorOf(shape));
    }
    ~SdlCursor() override {
        // SDL puts its default cursor back when the cursor shown goes.
        if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    }

    void Show() override {
        if (Shape() == CursorShape::kHidden) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        if (SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE) SDL_ShowCursor(SDL_ENABLE);
        // Shown again at every message pump: only a change reaches the window.
        if (cursor_ != nullptr && SDL_GetCursor() != cursor_) SDL_SetCursor(cursor_);
    }

private:
    SDL_Cursor* cursor_ = nullptr;
};

}  // namespace

std::unique_ptr<PlatformCursor> SdlCursorDevice::MakeCursor(CursorShape shape) {
    return std::make_unique<SdlCursor>(shape);
}

}  // namespace vardo::platform
