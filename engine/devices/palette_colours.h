#pragma once
// An actor that holds a palette (actors of type 23): the display fades, sets
// and blends toward its colours (methods 307, 308 and 309).

#include <cstdint>

#include "engine/devices/palette.h"

namespace vardo {

inline constexpr uint16_t kPaletteActorType = 23;

class PaletteColours {
public:
    virtual ~PaletteColours() = default;
    // The actor's 256 colours.
    virtual void CopyColors(PaletteBytes& rgb) const = 0;
};

}  // namespace vardo
