#pragma once
// The pictures that come with the title (clip art, stamps and ideas), read
// from their picture files. They are shared: a picture can be lent to
// another tool, or kept as the current stamp after its list is released,
// and it goes with the last holder.

#include <memory>
#include <string_view>

#include "engine/devices/pictures/bitmap.h"

namespace vardo {

using ArtPicture = std::shared_ptr<const Bitmap>;

// The picture of the file named in the folder; none when it does not read
// as a picture with raw rows.
ArtPicture ReadArtPicture(std::string_view folder, std::string_view name);

// Pixel (x, y) of a raw picture, the bytes of a row's padding past its
// width included; 0 outside what the picture's data holds.
uint8_t ArtPixelAt(const Bitmap& picture, int32_t x, int32_t y);

}  // namespace vardo
