#pragma once
// Picture files and the image records of drawings, byte by byte from their
// format (never by the reader): a picture record of nine big-endian words
// (or the old form of four words, its first little-endian), the 32-bit
// big-endian byte count of an image record's codes, and the data, each
// written as given, so that a test can damage any field or cut the file
// anywhere.
//
//   PictureWords words = PictureWords::Plain(8, 2, 8, 1);
//   words.full_width = 33;
//   words.x = 5;
//   const std::vector<uint8_t> file =
//       PictureFileBuilder().Record(words).Data(EncodeRunLength(grid)).Build();
//
// Raw rows come from EncodeRawRows, run-length streams from EncodeRunLength
// or RunLengthWriter (tests/support/picture_builder.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "tests/support/picture_builder.h"

namespace vardo {

// The words of a new-form record, in file order.
struct PictureWords {
    uint16_t tag = 9990;
    uint16_t full_width = 0;
    uint16_t full_height = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t stride = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t type = 0;

    // Full size = size, at (0, 0).
    static PictureWords Plain(uint16_t width, uint16_t height, uint16_t stride, uint16_t type);
};

class PictureFileBuilder {
public:
    static constexpr size_t kRecordSize = 18;
    static constexpr size_t kOldRecordSize = 8;

    PictureFileBuilder& Record(const PictureWords& words);
    // Stride (low byte first), width, height, type.
    PictureFileBuilder& OldRecord(uint16_t stride, uint16_t width, uint16_t height, uint16_t type);
    PictureFileBuilder& Count(uint32_t count);
    PictureFileBuilder& Data(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& Build() const { return bytes_; }
    // The first `size` bytes.
    std::vector<uint8_t> BuildCut(size_t size) const;

private:
    std::vector<uint8_t> bytes_;
};

// A raw picture file as this system writes one: the grid's plain record of
// the type, then its rows at the stride.
std::vector<uint8_t> RawPictureFile(const PixelGrid& grid, int32_t stride, uint16_t type = 0);
// A raw picture file of the size, as a car's picture stands in: a frame of
// colour 40 round a block of colour 90.
std::string FramedBlockPictureFile(int32_t width, int32_t height, const Rect& block);

// An image record of run-length codes: the record (type 1), the codes' byte
// count, the codes.
std::vector<uint8_t> RunLengthImageRecord(const PictureWords& words, const std::vector<uint8_t>& codes);

}  // namespace vardo
