/*
 * Turns rows of pixels into a complete PNG file held in memory, through libpng. EncodePng feeds a
 * picture's colours to EncodeRgbPng, which passes each filled row to libpng; the encoded bytes
 * come back through AppendBytes, which grows the result. One row buffer serves the whole picture,
 * so a row function must fill it completely.
 */
#include "platform/png_writer.h"

#include <png.h>

namespace vardo::platform {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodeRgbPng(int32_t width, int32_t height, const PngRowFunction& row_of) {
    std::vector<uint8_t> bytes;
    if (width <= 0 || height <= 0) return bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    bool written = false;
    // libpng reports an error by jumping back here with a nonzero value, which skips the block
    // with written still false.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < height; ++y) {
            row_of(y, row.data());
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // A failed encode may already have appended the start of a file, so that part is thrown away.
    if (!written) bytes.clear();
    return bytes;
}

std::vector<uint8_t> EncodePng(const TrueColourPicture& picture) {
    return EncodeRgbPng(picture.Width(), picture.Height(), [&](int32_t y, uint8_t* row) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint32_t colour = picture.At(x, y);
            row[3 * static_cast<size_t>(x)] = RedOf(colour);
            row[3 * static_cast<size_t>(x) + 1] = GreenOf(colour);
            row[3 * static_cast<size_t>(x) + 2] = BlueOf(colour);
        }
    });
}

}  // namespace vardo::platform
