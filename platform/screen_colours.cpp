/*
 * Packs each palette entry into a display pixel ahead of time, so that converting a picture takes
 * one table lookup per pixel.
 */
#include "platform/screen_colours.h"


namespace vardo::platform {

void ScreenColourTable::Rebuild(const DevicePalette& palette) {
    for (size_t i = 0; i < palette.size(); ++i) {
        // In the default layout, red 1, green 2 and blue 3 give 0xFF010203.
        pixels_[i] = layout_.opaque_bits | (uint32_t{palette[i].red} << layout_.red_shift) |
                     (uint32_t{palette[i].green} << layout_.green_shift) |
                     (uint32_t{palette[i].blue} << layout_.blue_shift);
    }
}

void ScreenColourTable::Convert(const StagePicture& picture, const StageArea& area, void* pixels, int pitch) const {
    // Clipping keeps the index reads below inside the picture.
    const StageArea box = Intersect(area, kWholeStage);
    if (box.IsEmpty()) return;
    const uint8_t* indices = picture.Indices().data();
    uint8_t* out_row = static_cast<uint8_t*>(pixels);
    // Rows advance by bytes, since pitch may exceed the width drawn.
    for (int y = box.y; y < box.y + box.height; ++y, out_row += pitch) {
        const uint8_t* in = indices + static_cast<size_t>(y) * kStageWidth + box.x;
        uint32_t* out = reinterpret_cast<uint32_t*>(out_row);
        for (int x = 0; x < box.width; ++x) out[x] = pixels_[in[x]];
    }
}

}  // namespace vardo::platform
