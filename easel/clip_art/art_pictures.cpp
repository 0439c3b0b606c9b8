/*
 * Loads pictures as shared, read-only bitmaps and reads single pixels from them, row padding
 * included. Loading refuses pictures without raw rows because the pixel reader addresses bytes
 * directly.
 */
#include "easel/clip_art/art_pictures.h"

#include "easel/folders/easel_folders.h"
#include "easel/picture_files/picture_file.h"
#include "engine/devices/pictures/picture_header.h"
#include "engine/devices/pictures/pixel_views.h"

namespace vardo {

ArtPicture ReadArtPicture(std::string_view folder, std::string_view name) {
    const std::string path = EaselPath(folder, name);
    if (path.empty()) return nullptr;
    std::unique_ptr<MemoryBitmap> picture = ReadPictureFile(path);
    // Only raw rows are drawn pixel by pixel.
    if (picture == nullptr || !HasRawRows(picture->Info().type) || picture->Data() == nullptr) return nullptr;
    return ArtPicture(std::move(picture));
}

uint8_t ArtPixelAt(const Bitmap& picture, int32_t x, int32_t y) {
    const PictureSource source = PictureSource::Of(picture);
    // With width 5 and stride 8, columns 0 to 4 go this way and 5 to 7 are padding, read below.
    if (x < source.info.width) return source.RawPixelAt(x, y);
    // The row's padding, as far as the stride and the data reach.
    if (x >= source.info.stride || y < 0 || y >= source.info.height || source.pixels == nullptr) return 0;
    // Rows count from the first pixel, which need not be where the data begins, while the bounds
    // check needs an offset into the whole data. 64 bits keep the product from overflowing.
    const int64_t offset = (source.pixels - source.data) + int64_t{y} * source.info.stride + x;
    if (offset < 0 || static_cast<uint64_t>(offset) >= source.size) return 0;
    return source.data[offset];
}

}  // namespace vardo
