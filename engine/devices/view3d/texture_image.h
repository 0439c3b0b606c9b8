#pragma once
// One picture for a 3D texture, as a car keeps its decals: 8-bit pixels, a
// palette of 256 entries (red, green, blue, flags) and the image header the
// 3D view reads them by.
//
// Record, little-endian: uint32 pixel byte count n, n pixel bytes, the 1024
// palette bytes, and a 60-byte header of fifteen 4-byte fields: width,
// height, aspect x, aspect y, depth, rgb flag, bytes per line, two buffer
// addresses, red, green, blue and alpha masks, palette size, and the palette
// address. The three addresses mean nothing in a file: they are written as 0
// and ignored when read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/runtime/io/record_bytes.h"

namespace vardo {

struct TextureImageHeader {
    int32_t width = 0;
    int32_t height = 0;
    int32_t aspect_x = 0;
    int32_t aspect_y = 0;
    int32_t depth = 0;
    int32_t rgb = 0;
    int32_t bytes_per_line = 0;
    uint32_t red_mask = 0;
    uint32_t green_mask = 0;
    uint32_t blue_mask = 0;
    uint32_t alpha_mask = 0;
    int32_t palette_size = 0;

    friend bool operator==(const TextureImageHeader&, const TextureImageHeader&) = default;
};

class TextureImage {
public:
    static constexpr size_t kPaletteEntries = 256;
    static constexpr size_t kPaletteBytes = 4 * kPaletteEntries;
    static constexpr size_t kHeaderBytes = 60;
    static constexpr int32_t kMaxSide = 4096;

    TextureImage() : palette(kPaletteBytes, 0) {}

    // Reads one record. False, with this image unchanged, when the file ends
    // early (the pixel count is checked against what the file still holds
    // before anything is allocated) or when the header does not describe
    // those pixels: unless width and height lie in 1..kMaxSide, the depth is
    // 8, the bytes per line are at least the width, the pixel count is
    // exactly bytes per line × height and the palette has 0 to 256 entries.
    bool Read(RecordReader& in);
    void Write(RecordWriter& out) const;

    TextureImageHeader header;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;  // kPaletteBytes

    friend bool operator==(const TextureImage&, const TextureImage&) = default;
};

}  // namespace vardo
