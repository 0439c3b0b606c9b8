#include "tests/support/frame_png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace vardo::test_support {

namespace {

// Writes rows of 8-bit RGB, each filled by `row_of(y, row)`.
template <typename RowOf>
bool WriteRgbPng(int width, int height, const std::filesystem::path& path, const RowOf& row_of) {
    if (width <= 0 || height <= 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            row_of(y, row.data());
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

void HashByte(uint64_t& hash, uint8_t byte) {
    hash ^= byte;
    hash *= kFnvPrime;
}

void HashWord(uint64_t& hash, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) HashByte(hash, static_cast<uint8_t>(word >> shift));
}

}  // namespace

uint64_t IndexedPictureHash(const IndexedPicture& picture) {
    uint64_t hash = kFnvOffset;
    HashWord(hash, static_cast<uint32_t>(picture.width));
    HashWord(hash, static_cast<uint32_t>(picture.height));
    for (const uint8_t index : picture.indices) HashByte(hash, index);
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
    return WriteRgbPng(kStageWidth, kStageHeight, path, [&](int y, png_byte* row) {
        for (int x = 0; x < kStageWidth; ++x) {
            const platform::DeviceColour colour = frame.ColourAt(x, y);
            row[3 * static_cast<size_t>(x)] = colour.red;
            row[3 * static_cast<size_t>(x) + 1] = colour.green;
            row[3 * static_cast<size_t>(x) + 2] = colour.blue;
        }
    });
}

bool WriteFramePng(const IndexedPicture& picture, const std::filesystem::path& path) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.indices.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        return false;
    }
    return WriteRgbPng(picture.width, picture.height, path, [&](int y, png_byte* row) {
        for (int x = 0; x < picture.width; ++x) {
            const platform::DeviceColour colour = picture.ColourAt(x, y);
            row[3 * static_cast<size_t>(x)] = colour.red;
            row[3 * static_cast<size_t>(x) + 1] = colour.green;
            row[3 * static_cast<size_t>(x) + 2] = colour.blue;
        }
    });
}

bool WriteFramePng(const platform::TrueColourPicture& picture, const std::filesystem::path& path) {
    return WriteRgbPng(picture.Width(), picture.Height(), path, [&](int y, png_byte* row) {
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t colour = picture.At(x, y);
            row[3 * static_cast<size_t>(x)] = platform::RedOf(colour);
            row[3 * static_cast<size_t>(x) + 1] = platform::GreenOf(colour);
            row[3 * static_cast<size_t>(x) + 2] = platform::BlueOf(colour);
        }
    });
}

}  // namespace vardo::test_support
