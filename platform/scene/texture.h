#pragma once
// A picture wrapped onto meshes: texels as 0xRRGGBB, rows top-down. It is
// sampled at the nearest texel and repeats beyond 0..1 in both directions.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/scene/scene_object.h"

namespace vardo::platform::scene {

// The largest texture side the scene takes.
inline constexpr int32_t kMaxTextureSide = 4096;

// An 8-bit picture and its palette of 4-byte entries (red, green, blue,
// flags), as a car keeps its decal pictures.
struct IndexedPicture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_line = 0;
    std::span<const uint8_t> pixels;
    std::span<const uint8_t> palette;  // 4 bytes an entry
    int32_t palette_size = 256;
};

class Texture final : public Object {
public:
    // None unless both sides lie in 1..kMaxTextureSide and the texels are there.
    static Ref<Texture> FromTexels(int32_t width, int32_t height, std::vector<uint32_t> texels);
    // None unless the picture's rows lie inside its pixels; an index past the
    // palette's entries is black.
    static Ref<Texture> FromIndexed(const IndexedPicture& picture);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const std::vector<uint32_t>& Texels() const { return texels_; }

    uint32_t Sample(float u, float v) const;

private:
    Texture(int32_t width, int32_t height, std::vector<uint32_t> texels);

    int32_t width_;
    int32_t height_;
    std::vector<uint32_t> texels_;
};

}  // namespace vardo::platform::scene
