#pragma once
// The drawing settings: one set for the whole process, read by the canvas
// and every tool. They are never saved, and they carry over from one
// drawing to the next (each new drawing replaces only the background and
// foreground colours).

#include <cstdint>

#include "engine/runtime/core/geometry.h"

namespace vardo {

struct EaselSettings {
    uint8_t current_colour = 3;
    uint8_t background_colour = 255;
    uint8_t foreground_colour = 254;
    uint8_t glitter_colour = 238;
    bool glitter = false;
    // One of the nine textures (textures.h).
    int32_t texture_index = 0;
    // 0, 1 or 2: the size of the pens' nibs.
    int32_t size_code = 0;
    // The spray's phase, one bit of eight: it moves on after every stamp
    // of the spray, so that strokes go on where the last one left off.
    uint8_t spray_phase = 1;
    // Where the overlay holds what the current operation drew, in image
    // coordinates: the commit copies only this rectangle.
    Rect overlay_extent;
};

// The process's settings; assigning EaselSettings{} restores the initial values.
EaselSettings& CurrentEaselSettings();

}  // namespace vardo
