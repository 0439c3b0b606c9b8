#pragma once
// What the display asks of a palette actor (type 23, engine/actors/pictures/palette_actor.h):
// the colours it fades, sets and blends toward (methods 307, 308 and 309).

#include <cstdint>

#include "engine/devices/display/palette.h"

namespace vardo {

inline constexpr uint16_t kPaletteActorType = 23;

class PaletteColours {
public:
    virtual ~PaletteColours() = default;
    // The actor's 256 colours.
    virtual void CopyColors(PaletteBytes& rgb) const = 0;
};

}  // namespace vardo
