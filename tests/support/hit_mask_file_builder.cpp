/*
 * Splits header fields and words into little-endian bytes and gathers them in one growing buffer.
 * Each value passes through Field and then Stored, so the newline translation applies to header
 * and words alike. Calls append in order, so Header has to come before Words.
 */
#include "tests/support/hit_mask_file_builder.h"

#include <algorithm>

namespace vardo::test_support {

void HitMaskFileBuilder::Stored(uint8_t byte) {
    if (byte == 0x0A) bytes_.push_back(0x0D);
    bytes_.push_back(byte);
}

// The width counts bytes before translation: Field(0x0A, 4) stores 0D 0A 00 00 00, five bytes.
void HitMaskFileBuilder::Field(uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) Stored(static_cast<uint8_t>(value >> (8 * i)));
}

HitMaskFileBuilder& HitMaskFileBuilder::Header(int32_t x, int32_t y, int32_t height, int32_t width,
                                               int16_t words_per_row, int16_t widest_word) {
    for (const int32_t value : {x, y, height, width}) Field(static_cast<uint32_t>(value), 4);
    Field(static_cast<uint16_t>(words_per_row), 2);
    Field(static_cast<uint16_t>(widest_word), 2);
    return *this;
}

HitMaskFileBuilder& HitMaskFileBuilder::Words(std::span<const uint32_t> words) {
    for (const uint32_t word : words) Field(word, 4);
    return *this;
}

// The cut can fall between a 0x0D and its 0x0A, and a size past the end gives the whole file.
std::vector<uint8_t> HitMaskFileBuilder::BuildCut(size_t size) const {
    return std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes_.size())));
}

}  // namespace vardo::test_support
