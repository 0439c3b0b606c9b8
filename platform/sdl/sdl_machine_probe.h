#pragma once
// What the start-up's machine check asks of the hardware, answered through
// SDL. Each probe starts and stops the SDL part it needs, so it can run
// before any window exists.

#include <optional>

namespace vardo::platform {

struct DisplaySize {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;  // of the desktop mode's pixel format
};

// The size and depth of the first display's desktop mode, or nothing without
// a display.
std::optional<DisplaySize> ProbeDesktopSize();

// Whether wave output of 22050 Hz, one channel, 8 bits a sample opens. The
// device is closed again at once; nothing is played.
bool ProbeWaveOutput();

}  // namespace vardo::platform
