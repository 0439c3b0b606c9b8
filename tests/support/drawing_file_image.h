#pragma once
// Byte images of the easel's drawing files (".esl"), written field by field
// from the format, never through the program's writer: every number a
// big-endian 16-bit word, the texts as their length and bytes, the images
// as image records given as bytes (RawImageRecord, RunLengthImageRecordOf,
// or any record picture_file_builder.h makes, damaged ones included). The
// counts are the lists' sizes unless given, so a count can disagree with
// the records; a file can be cut anywhere with Bytes().resize().
//
//   DrawingFileImage drawing;
//   drawing.easel_code = 5;
//   drawing.faces = {RawImageRecord(PixelGrid(8, 6, 255))};
//   const std::vector<uint8_t> file = drawing.Bytes();

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/picture_builder.h"

namespace vardo::test_support {

struct DrawingFileImage {
    struct Placed {
        std::vector<uint8_t> record;
        uint16_t x = 0;
        uint16_t y = 0;
    };

    uint16_t easel_class = 0;
    uint16_t easel_code = 0;
    uint16_t ruling = 3;
    std::string banner_text;
    std::string font_name;
    uint16_t font_size = 14;
    uint16_t bold = 1;
    uint16_t italic = 0;
    uint16_t underline = 0;
    uint16_t text_colour = 254;
    uint16_t banner_page_count = 0;
    std::vector<std::vector<uint8_t>> faces;
    std::vector<std::vector<uint8_t>> kept_images;
    std::vector<Placed> placed_art;
    uint16_t second_page_flag = 0;
    // Written after the flag whatever the flag says.
    std::vector<uint8_t> second_page;

    // Counts written in place of the lists' sizes.
    std::optional<uint16_t> face_count;
    std::optional<uint16_t> kept_count;
    std::optional<uint16_t> placed_count;

    std::vector<uint8_t> Bytes() const;
};

// An image record of raw rows: the plain record (type 0, stride the width
// rounded up to 4), then the rows.
std::vector<uint8_t> RawImageRecord(const PixelGrid& grid);
// An image record of the grid's run-length codes (EncodeRunLength).
std::vector<uint8_t> RunLengthImageRecordOf(const PixelGrid& grid);

}  // namespace vardo::test_support
