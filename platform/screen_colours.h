#pragma once
// The colours of the stage picture as 32-bit pixels of a display's own
// format: a table of the 256 palette entries, rebuilt only when the palette
// changes, and the conversion of an area of indices through it.

#include <array>
#include <cstdint>

#include "platform/stage_screen.h"

namespace vardo::platform {

// Where red, green and blue sit in a 32-bit pixel (8 bits each), and the
// bits that make the pixel opaque (none for a format without alpha).
struct PixelLayout {
    int red_shift = 16;
    int green_shift = 8;
    int blue_shift = 0;
    uint32_t opaque_bits = 0xFF000000u;
};

class ScreenColourTable {
public:
    explicit ScreenColourTable(PixelLayout layout = {}) : layout_(layout) { Rebuild(DevicePalette{}); }

    void Rebuild(const DevicePalette& palette);
    uint32_t Pixel(uint8_t index) const { return pixels_[index]; }

    // Writes the area of the picture (inside the stage) as 32-bit pixels:
    // the area's first row at `pixels`, rows `pitch` bytes apart.
    void Convert(const StagePicture& picture, const StageArea& area, void* pixels, int pitch) const;

private:
    PixelLayout layout_;
    std::array<uint32_t, 256> pixels_{};
};

}  // namespace vardo::platform
