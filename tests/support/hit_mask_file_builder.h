#pragma once
// Mask files, byte by byte from their layout (never by the race's writer):
// int32 x, y, height, width, int16 words per row and widest word, then the
// words, every field little-endian, the whole as the old C library's text
// files store it (each byte 0x0A written as 0x0D 0x0A). Each field is
// written as given, so a test can make any field wrong or cut the file
// anywhere.
//
//   const std::vector<uint8_t> file =
//       HitMaskFileBuilder().Header(5, 7, 2, 33, 2, 1).Words({0x0A, 0x80000000, 0, 0}).Build();

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace vardo::test_support {

class HitMaskFileBuilder {
public:
    HitMaskFileBuilder& Header(int32_t x, int32_t y, int32_t height, int32_t width, int16_t words_per_row,
                               int16_t widest_word);
    HitMaskFileBuilder& Words(std::span<const uint32_t> words);
    HitMaskFileBuilder& Words(std::initializer_list<uint32_t> words) {
        return Words(std::span<const uint32_t>(words.begin(), words.size()));
    }

    const std::vector<uint8_t>& Build() const { return bytes_; }
    // The first `size` stored bytes.
    std::vector<uint8_t> BuildCut(size_t size) const;

private:
    void Stored(uint8_t byte);
    void Field(uint32_t value, int bytes);

    std::vector<uint8_t> bytes_;
};

}  // namespace vardo::test_support
