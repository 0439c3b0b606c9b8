#pragma once
// The nine fill textures the tools share, selected by the settings' texture
// index. Pattern rule: a filled pixel takes the foreground colour where its
// texel is non-zero and the current colour where it is 0, so texture 0 (all
// zero) is a plain fill. Texture 8 is the glitter table, whose bits the
// spray also reads.

#include <cstdint>

#include "easel/surface/easel_settings.h"

namespace vardo {

struct Texture {
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* texels = nullptr;  // rows top to bottom, width bytes each

    // The texel at (x mod width, y mod height), a negative remainder raised by the size.
    uint8_t TexelAt(int32_t x, int32_t y) const {
        int32_t column = x % width;
        int32_t row = y % height;
        if (column < 0) column += width;
        if (row < 0) row += height;
        return texels[row * width + column];
    }
};

inline constexpr int32_t kTextureCount = 9;
inline constexpr int32_t kGlitterTextureIndex = 8;

// Texture 0 for an index outside 0..8.
const Texture& TextureAt(int32_t index);
// The texture the settings select.
inline const Texture& CurrentTexture() { return TextureAt(CurrentEaselSettings().texture_index); }
inline const Texture& GlitterTable() { return TextureAt(kGlitterTextureIndex); }

inline uint8_t PatternColour(uint8_t texel, const EaselSettings& settings) {
    return texel != 0 ? settings.foreground_colour : settings.current_colour;
}

}  // namespace vardo
