#pragma once
// Texture pictures that model files name: Windows bitmaps of 8 or 24 bits a
// pixel (uncompressed) and binary portable pixmaps ("P6"). Untrusted bytes:
// anything else, or a picture whose pixels are not all there, gives none.

#include <cstdint>
#include <span>

#include "platform/scene/texture.h"

namespace vardo::platform::scene {

Ref<Texture> DecodeBmp(std::span<const uint8_t> bytes);
Ref<Texture> DecodePpm(std::span<const uint8_t> bytes);
// By the file's first bytes ("BM" or "P6").
Ref<Texture> DecodeTextureFile(std::span<const uint8_t> bytes);

}  // namespace vardo::platform::scene
