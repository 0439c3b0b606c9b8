/*
 * Writes picture files as records of 16-bit words followed by picture data, appended in call
 * order. Nothing ties the parts together, so the caller must add a record, then any count, then
 * the data, as the helpers at the end do.
 */
#include "tests/support/picture_file_builder.h"

#include <algorithm>

#include "tests/support/byte_order.h"

namespace vardo {

// A picture that fills its full size; the tag, x and y keep their defaults.
PictureWords PictureWords::Plain(uint16_t width, uint16_t height, uint16_t stride, uint16_t type) {
    PictureWords words;
    words.full_width = width;
    words.full_height = height;
    words.stride = stride;
    words.width = width;
    words.height = height;
    words.type = type;
    return words;
}

PictureFileBuilder& PictureFileBuilder::Record(const PictureWords& words) {
    // The list order is the order in the file: nine words, 18 bytes.
    for (const uint16_t word : {words.tag, words.full_width, words.full_height, words.x, words.y, words.stride,
                                words.width, words.height, words.type}) {
        AppendUInt16(bytes_, ByteOrder::BigEndian, word);
    }
    return *this;
}

PictureFileBuilder& PictureFileBuilder::OldRecord(uint16_t stride, uint16_t width, uint16_t height, uint16_t type) {
    // The stride alone is little-endian; the three words after it are big-endian.
    AppendUInt16(bytes_, ByteOrder::LittleEndian, stride);
    for (const uint16_t word : {width, height, type}) AppendUInt16(bytes_, ByteOrder::BigEndian, word);
    return *this;
}

PictureFileBuilder& PictureFileBuilder::Count(uint32_t count) {
    AppendUInt32(bytes_, ByteOrder::BigEndian, count);
    return *this;
}

PictureFileBuilder& PictureFileBuilder::Data(const std::vector<uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<uint8_t> PictureFileBuilder::BuildCut(size_t size) const {
    // A size beyond the end gives the whole file.
    return std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes_.size())));
}

std::vector<uint8_t> RawPictureFile(const PixelGrid& grid, int32_t stride, uint16_t type) {
    const PictureWords words = PictureWords::Plain(static_cast<uint16_t>(grid.width), static_cast<uint16_t>(grid.height),
                                                   static_cast<uint16_t>(stride), type);
    return PictureFileBuilder().Record(words).Data(EncodeRawRows(grid, stride)).Build();
}

std::string FramedBlockPictureFile(int32_t width, int32_t height, const Rect& block) {
    PixelGrid grid(width, height, 40);
    // The block must lie inside the picture, as the pixels are indexed without a check.
    for (int32_t y = block.y; y < block.y + block.height; ++y) {
        for (int32_t x = block.x; x < block.x + block.width; ++x) grid.pixels[static_cast<size_t>(y * width + x)] = 90;
    }
    // The stride equals the width, so the rows carry no padding.
    const std::vector<uint8_t> bytes = RawPictureFile(grid, grid.width);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> RunLengthImageRecord(const PictureWords& words, const std::vector<uint8_t>& codes) {
    PictureWords coded = words;
    // Set here whatever type the caller's words hold, to match the run-length codes. The count
    // before them is their size in bytes.
    coded.type = 1;
    return PictureFileBuilder().Record(coded).Count(static_cast<uint32_t>(codes.size())).Data(codes).Build();
}

}  // namespace vardo
