#pragma once
// The title's full-screen mode and the check for the 3D view's renderer.
//
// The title asks for a 640 × 480 × 8 screen covering the display. Our window
// gives it that without changing the display's mode: it covers the desktop
// with the stage letterboxed in it, unless the player's settings ask for a
// window of the stage's size. So setting the mode holds the window and
// answers whether it covers the desktop, and releasing it leaves the desktop
// as it is.
//
// The probe answers the renderer's version the 3D view asks for: always one
// it can work with, since the renderer is our own, unless it is switched off
// (which the tests of the paths without a 3D view do).

#include <cstdint>

namespace vardo::platform {
class StageScreen;
}

namespace vardo {

// 1 when the window covers the desktop at the stage's 640 × 480 in 8 bits,
// which is the only mode it takes; 0 otherwise (a window of the stage's
// size, or another mode asked for). A mode held before is released first.
int32_t SetFullScreenMode(int32_t width, int32_t height, int32_t bits_per_pixel, platform::StageScreen* window);
// Forgets the window held, if any; the desktop stays as it is.
void ReleaseFullScreen();
// The window held since the last successful SetFullScreenMode, or none.
platform::StageScreen* FullScreenWindow();

struct DirectXVersion {
    uint32_t version = 0;   // 0 none, 0x100 .. 0x500, 0x501 five or later
    uint32_t platform = 0;  // 0 not known, 1 the 95 family, 2 NT
};

inline constexpr uint32_t kDirectX5 = 0x500;
inline constexpr uint32_t kDirectX5OrLater = 0x501;

// (0x501, 2), or (0, 0) while switched off.
DirectXVersion ProbeDirectXVersion();
// Whether the probe finds a renderer (on at start).
void SetDirectXAvailable(bool available);

}  // namespace vardo
