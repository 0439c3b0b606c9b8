/*
 * Lays out a drawing's fields in file order, as big-endian words, length-prefixed texts and
 * ready-made image records. Bytes only appends and checks nothing, so damaged records and wrong
 * counts reach the output as given. The two record functions at the end make well-formed images to
 * put in the lists.
 */
#include "tests/support/drawing_file_image.h"

#include "tests/support/byte_order.h"
#include "tests/support/picture_file_builder.h"

namespace vardo::test_support {
namespace {

void Word(std::vector<uint8_t>& out, uint16_t value) { AppendUInt16(out, ByteOrder::BigEndian, value); }

void Text(std::vector<uint8_t>& out, const std::string& text) {
    Word(out, static_cast<uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// A given count wins, even 0: two faces with face_count 5 write the word 5 and then two records.
uint16_t CountOf(const std::optional<uint16_t>& given, size_t size) {
    return given.value_or(static_cast<uint16_t>(size));
}

}  // namespace

std::vector<uint8_t> DrawingFileImage::Bytes() const {
    std::vector<uint8_t> out;
    // The order of these words is the file layout, so a reordering here changes the format.
    for (const uint16_t word : {easel_class, easel_code, ruling}) Word(out, word);
    Text(out, banner_text);
    Text(out, font_name);
    for (const uint16_t word : {font_size, bold, italic, underline, text_colour, banner_page_count}) Word(out, word);
    Word(out, CountOf(face_count, faces.size()));
    for (const std::vector<uint8_t>& face : faces) Append(out, face);
    Word(out, CountOf(kept_count, kept_images.size()));
    for (const std::vector<uint8_t>& kept : kept_images) Append(out, kept);
    Word(out, CountOf(placed_count, placed_art.size()));
    for (const Placed& placed : placed_art) {
        Append(out, placed.record);
        Word(out, placed.x);
        Word(out, placed.y);
    }
    Word(out, second_page_flag);
    // No length goes before the second page; when empty it adds nothing after the flag.
    Append(out, second_page);
    return out;
}

std::vector<uint8_t> RawImageRecord(const PixelGrid& grid) {
    // Rows are padded to a multiple of 4: width 6 gives 8.
    return RawPictureFile(grid, (grid.width + 3) & ~3);
}

std::vector<uint8_t> RunLengthImageRecordOf(const PixelGrid& grid) {
    const auto width = static_cast<uint16_t>(grid.width);
    const auto height = static_cast<uint16_t>(grid.height);
    // The width goes in unrounded here, unlike in RawImageRecord.
    return RunLengthImageRecord(PictureWords::Plain(width, height, width, 1), EncodeRunLength(grid));
}

}  // namespace vardo::test_support
