/*
 * Turns a picture into its byte record and back. Read gathers everything in locals, has
 * DescribesPixels check the header against the pixel count, and only then replaces the members.
 * Write emits the same fields in the same order but checks nothing, so a default image, with width
 * 0, can be written yet is refused by Read.
 */
#include "engine/devices/view3d/texture_image.h"

#include <utility>

namespace vardo {

namespace {

// A header whose rows are exactly the pixels, so that a texture made of it
// reads bytes per line × height bytes and no more.
bool DescribesPixels(const TextureImageHeader& header, size_t pixel_bytes) {
    const auto side_fits = [](int32_t side) { return side >= 1 && side <= TextureImage::kMaxSide; };
    if (!side_fits(header.width) || !side_fits(header.height) || header.depth != 8) return false;
    if (header.bytes_per_line < header.width) return false;
    // Multiplied in 64 bits because bytes per line has no upper limit: 1048576 × 4096 would wrap
    // to 0 in 32 bits and match an empty pixel buffer.
    if (static_cast<int64_t>(header.bytes_per_line) * header.height != static_cast<int64_t>(pixel_bytes)) return false;
    return header.palette_size >= 0 && header.palette_size <= static_cast<int32_t>(TextureImage::kPaletteEntries);
}

}  // namespace

bool TextureImage::Read(RecordReader& in) {
    uint32_t count = 0;
    if (!in.UInt32(count) || count > in.Remaining()) return false;
    std::vector<uint8_t> new_pixels(count);
    std::vector<uint8_t> new_palette(kPaletteBytes);
    if (!in.Bytes(new_pixels.data(), new_pixels.size()) || !in.Bytes(new_palette.data(), new_palette.size())) {
        return false;
    }

    TextureImageHeader h;
    // Record order; it must stay in step with Write.
    int32_t* const leading[] = {&h.width, &h.height, &h.aspect_x, &h.aspect_y, &h.depth, &h.rgb, &h.bytes_per_line};
    for (int32_t* field : leading) {
        if (!in.Int32(*field)) return false;
    }
    uint32_t address = 0;
    // Addresses are read only to step past them; after one failed read the && chain skips the
    // rest.
    bool read = in.UInt32(address) && in.UInt32(address);
    for (uint32_t* mask : {&h.red_mask, &h.green_mask, &h.blue_mask, &h.alpha_mask}) read = read && in.UInt32(*mask);
    read = read && in.Int32(h.palette_size) && in.UInt32(address);
    if (!read || !DescribesPixels(h, new_pixels.size())) return false;

    header = h;
    pixels = std::move(new_pixels);
    palette = std::move(new_palette);
    return true;
}

void TextureImage::Write(RecordWriter& out) const {
    out.UInt32(static_cast<uint32_t>(pixels.size())).Bytes(pixels.data(), pixels.size());
    // The palette is a public member of any length, so a copy is padded with zeros or cut to the
    // fixed 1024 bytes Read expects.
    std::vector<uint8_t> full_palette = palette;
    full_palette.resize(kPaletteBytes, 0);
    out.Bytes(full_palette.data(), full_palette.size());
    out.Int32(header.width).Int32(header.height).Int32(header.aspect_x).Int32(header.aspect_y);
    out.Int32(header.depth).Int32(header.rgb).Int32(header.bytes_per_line);
    out.UInt32(0).UInt32(0);  // the two buffer addresses
    out.UInt32(header.red_mask).UInt32(header.green_mask).UInt32(header.blue_mask).UInt32(header.alpha_mask);
    out.Int32(header.palette_size).UInt32(0);  // the palette's address
}

}  // namespace vardo
