/*
 * Two values shared by the whole program sit here without a lock: the window last accepted as full
 * screen, borrowed and not owned, and the switch that decides the probe's answer.
 */
#include "engine/devices/display/full_screen_mode.h"

#include "platform/stage_screen.h"

namespace vardo {

namespace {

platform::StageScreen* g_held_window = nullptr;
bool g_directx_available = true;

}  // namespace

int32_t SetFullScreenMode(int32_t width, int32_t height, int32_t bits_per_pixel, platform::StageScreen* window) {
    // The old hold goes before the checks, so a refused call leaves no window held.
    if (g_held_window != nullptr) ReleaseFullScreen();
    if (window == nullptr || !window->CoversDesktop()) return 0;
    if (width != platform::kStageWidth || height != platform::kStageHeight || bits_per_pixel != 8) return 0;
    g_held_window = window;
    return 1;
}

void ReleaseFullScreen() { g_held_window = nullptr; }

platform::StageScreen* FullScreenWindow() { return g_held_window; }

DirectXVersion ProbeDirectXVersion() {
    if (!g_directx_available) return {};
    return {kDirectX5OrLater, 2};
}

void SetDirectXAvailable(bool available) { g_directx_available = available; }

}  // namespace vardo
