/*
 * Builds textures from ready texels or from a palette picture, and looks texels up by coordinate.
 * FromIndexed checks the picture's layout, expands its indices to colours and hands them to
 * FromTexels, which checks the sides and the texel count. Sample relies on those checks and does
 * none of its own.
 */
#include "platform/scene/texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vardo::platform::scene {

namespace {

bool SideFits(int32_t side) { return side >= 1 && side <= kMaxTextureSide; }

// The texel of a coordinate, repeating: floor(t × size) mod size.
int32_t Wrapped(float t, int32_t size) {
    // Converting a NaN or infinity to an integer is undefined, so such coordinates take texel 0.
    if (!std::isfinite(t)) return 0;
    // Taking the fraction first makes negative coordinates repeat as well: with size 4, -0.25
    // becomes 0.75 and lands on texel 3.
    const double scaled = std::floor((static_cast<double>(t) - std::floor(static_cast<double>(t))) * size);
    const auto texel = static_cast<int32_t>(scaled);
    // For a tiny negative t the fraction rounds up to 1.0, which would give texel == size, one
    // past the end.
    return texel < 0 ? 0 : (texel >= size ? size - 1 : texel);
}

}  // namespace

Texture::Texture(int32_t width, int32_t height, std::vector<uint32_t> texels)
    : width_(width), height_(height), texels_(std::move(texels)) {}

Ref<Texture> Texture::FromTexels(int32_t width, int32_t height, std::vector<uint32_t> texels) {
    if (!SideFits(width) || !SideFits(height)) return nullptr;
    if (texels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return nullptr;
    return Ref<Texture>::Adopt(new Texture(width, height, std::move(texels)));
}

Ref<Texture> Texture::FromIndexed(const IndexedPicture& picture) {
    if (!SideFits(picture.width) || !SideFits(picture.height) || picture.bytes_per_line < picture.width) {
        return nullptr;
    }
    const size_t row_bytes = static_cast<size_t>(picture.bytes_per_line);
    // The last row needs only its width, not a full line: 3 wide, 2 high and 4 bytes a line needs
    // 4 + 3 = 7 bytes.
    if (row_bytes * static_cast<size_t>(picture.height - 1) + static_cast<size_t>(picture.width) >
        picture.pixels.size()) {
        return nullptr;
    }
    // Only whole entries that are both stored and declared count; a negative palette_size counts
    // as none.
    const size_t entries = std::min<size_t>(picture.palette.size() / 4,
                                            picture.palette_size < 0 ? 0 : static_cast<size_t>(picture.palette_size));
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint8_t* row = picture.pixels.data() + row_bytes * static_cast<size_t>(y);
        for (int32_t x = 0; x < picture.width; ++x) {
            const size_t index = row[x];
            if (index >= entries) {
                texels.push_back(0);
                continue;
            }
            const uint8_t* entry = picture.palette.data() + 4 * index;
            texels.push_back(uint32_t{entry[0]} << 16 | uint32_t{entry[1]} << 8 | entry[2]);
        }
    }
    return FromTexels(picture.width, picture.height, std::move(texels));
}

uint32_t Texture::Sample(float u, float v) const {
    return texels_[static_cast<size_t>(Wrapped(v, height_)) * static_cast<size_t>(width_) +
                   static_cast<size_t>(Wrapped(u, width_))];
}

}  // namespace vardo::platform::scene
