/*
 * Turns pictures into PNG files and reduces an indexed picture to a 64-bit hash. Each
 * WriteFramePng overload passes a callback that fills one row to WriteRgbPng, which encodes the
 * whole image in memory before it opens the file. A failure comes back as false; the hash touches
 * no file.
 */
#include "tests/support/frame_png.h"


#include <cstdio>
#include <vector>

#include "platform/png_writer.h"

namespace vardo::test_support {

namespace {

// Writes rows of 8-bit RGB, each filled by `row_of(y, row)`.
bool WriteRgbPng(int width, int height, const std::filesystem::path& path, const platform::PngRowFunction& row_of) {
    const std::vector<uint8_t> bytes = platform::EncodeRgbPng(width, height, row_of);
    // Returning before fopen leaves a file already at the path as it was, since "wb" would
    // truncate it.
    if (bytes.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the test so that it happens even after a short write; its result
    // counts because buffered bytes may be written only then.
    return std::fclose(file) == 0 && written;
}

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

void HashByte(uint64_t& hash, uint8_t byte) {
    // FNV-1a order: xor, then multiply, wrapping modulo 2^64. Swapping the two changes the hashes.
    hash ^= byte;
    hash *= kFnvPrime;
}

void HashWord(uint64_t& hash, uint32_t word) {
    // Lowest byte first, whatever the machine's byte order: 640 goes in as 0x80, 0x02, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) HashByte(hash, static_cast<uint8_t>(word >> shift));
}

}  // namespace

uint64_t IndexedPictureHash(const IndexedPicture& picture) {
    uint64_t hash = kFnvOffset;
    // The size goes in so that 2 x 8 and 4 x 4 pictures with equal indices feed different bytes.
    HashWord(hash, static_cast<uint32_t>(picture.width));
    HashWord(hash, static_cast<uint32_t>(picture.height));
    for (const uint8_t index : picture.indices) HashByte(hash, index);
    // The whole palette counts, even colours that no pixel uses.
    for (const platform::DeviceColour& colour : picture.palette) {
        HashByte(hash, colour.red);
        HashByte(hash, colour.green);
        HashByte(hash, colour.blue);
    }
    return hash;
}

bool WriteFramePng(const platform::RecordedFrame& frame, const std::filesystem::path& path) {
    using platform::kStageHeight;
    using platform::kStageWidth;
    if (frame.indices.size() != static_cast<size_t>(kStageWidth) * kStageHeight) return false;
    return WriteRgbPng(kStageWidth, kStageHeight, path, [&](int y, uint8_t* row) {
        for (int x = 0; x < kStageWidth; ++x) {
            const platform::DeviceColour colour = frame.ColourAt(x, y);
            row[3 * static_cast<size_t>(x)] = colour.red;
            row[3 * static_cast<size_t>(x) + 1] = colour.green;
            row[3 * static_cast<size_t>(x) + 2] = colour.blue;
        }
    });
}

bool WriteFramePng(const IndexedPicture& picture, const std::filesystem::path& path) {
    // The signs are tested first because the casts wrap: -2 by -3 would match six indices.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.indices.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        return false;
    }
    return WriteRgbPng(picture.width, picture.height, path, [&](int y, uint8_t* row) {
        for (int x = 0; x < picture.width; ++x) {
            const platform::DeviceColour colour = picture.ColourAt(x, y);
            row[3 * static_cast<size_t>(x)] = colour.red;
            row[3 * static_cast<size_t>(x) + 1] = colour.green;
            row[3 * static_cast<size_t>(x) + 2] = colour.blue;
        }
    });
}

bool WriteFramePng(const platform::TrueColourPicture& picture, const std::filesystem::path& path) {
    return WriteRgbPng(picture.Width(), picture.Height(), path, [&](int y, uint8_t* row) {
        for (int x = 0; x < picture.Width(); ++x) {
            // Each pixel is a packed colour, so no palette is consulted.
            const uint32_t colour = picture.At(x, y);
            row[3 * static_cast<size_t>(x)] = platform::RedOf(colour);
            row[3 * static_cast<size_t>(x) + 1] = platform::GreenOf(colour);
            row[3 * static_cast<size_t>(x) + 2] = platform::BlueOf(colour);
        }
    });
}

}  // namespace vardo::test_support
