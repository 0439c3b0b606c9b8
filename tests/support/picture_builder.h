#pragma once
// Pictures in every coding the engine draws, encoded from the formats
// themselves (never by the engine's decoders), and the picture chunk bodies
// that carry them in a title's streams.
//
//   PixelGrid grid(8, 2);                         // all colour 0
//   grid.At(3, 1) = 17;
//   const std::vector<uint8_t> codes = EncodeRunLength(grid);
//   const std::vector<uint8_t> body =
//       PictureChunkBuilder(ByteOrder::BigEndian).Picture(1, 8, 2, 8, codes).Build();
//
// Picture codings by their codes: 0 raw rows, 1 run-length, 5 blocks, 6
// sparse blocks, 7 keyed raw rows, 8 additive raw rows, 9 additive run-length.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "tests/support/byte_order.h"
#include "tests/support/field_writer.h"

namespace vardo {

// A picture's pixels, packed row after row; colour 0 is what the transparent
// codings leave out.
struct PixelGrid {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    PixelGrid() = default;
    PixelGrid(int32_t w, int32_t h, uint8_t fill = 0);
    // One row a list, all of the same length.
    static PixelGrid FromRows(std::initializer_list<std::initializer_list<uint8_t>> rows);

    uint8_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const PixelGrid&) const = default;
};

// A run-length stream written code by code, for exact fixtures and for
// malformed streams.
class RunLengthWriter {
public:
    // 1 to 255 pixels of one colour.
    RunLengthWriter& Run(int count, uint8_t colour);
    // 4 to 255 pixels as they stand, and the pad byte of an odd count.
    RunLengthWriter& Literal(std::initializer_list<uint8_t> pixels);
    RunLengthWriter& Literal(const std::vector<uint8_t>& pixels, uint8_t pad = 0);
    // code 2, or 3 (keeps the destination under an overlay).
    RunLengthWriter& Skip(uint8_t dx, uint8_t dy, uint8_t code = 2);
    RunLengthWriter& EndOfRow();
    RunLengthWriter& End();
    // Bytes as they stand, such as garbage after the end.
    RunLengthWriter& Raw(std::initializer_list<uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

struct RunLengthOptions {
    // The code of every skip: 2 or 3.
    uint8_t skip_code = 2;
    // Stretches of differing pixels shorter than this (at least 4) become runs.
    int shortest_literal = 4;
    // Runs, literals and skips are cut into pieces of at most this many pixels.
    int longest_piece = 255;
    // When the rest of a row is empty, one skip down to the next pixel
    // instead of ends of row (where it lies at or right of the column).
    bool skip_down = false;
    // Colour 0 is drawn like any colour (an opaque picture) rather than
    // skipped.
    bool zero_is_colour = false;
};

// Runs, literals and skips over colour 0 (none at the end of a row); the
// stream ends with the end code.
std::vector<uint8_t> EncodeRunLength(const PixelGrid& grid, const RunLengthOptions& options = {});

// Every 4 x 4 block as colour A, colour B and the mask of the B pixels (high
// byte first). Throws std::invalid_argument for a block of more than two colours.
std::vector<uint8_t> EncodeBlocks(const PixelGrid& grid);

// The blocks that hold any pixel other than 0, in runs; a key word first when
// the key is not 0, the end word last. A block with 0 pixels is written with
// the key as its colour A and its other pixels (of one colour) as B. Throws
// std::invalid_argument for a block the coding cannot hold.
std::vector<uint8_t> EncodeSparseBlocks(const PixelGrid& grid, uint8_t key = 0);

// Rows of stride bytes (at least the width), padded with `pad`; without
// last_row_padded the last row ends at the width.
std::vector<uint8_t> EncodeRawRows(const PixelGrid& grid, int32_t stride, uint8_t pad = 0,
                                   bool last_row_padded = true);

// The body of a picture chunk in either byte order: typed fields header
// length (int16, from the start of the body to the pixels), size, type
// (int16) and stride (int16), then the pixel bytes.
class PictureChunkBuilder {
public:
    explicit PictureChunkBuilder(ByteOrder order) : order_(order) {}

    PictureChunkBuilder& Picture(int16_t type, int32_t width, int32_t height, int16_t stride,
                                 std::vector<uint8_t> pixels);
    // Fields some readers take before the header (a disk image's cell index).
    PictureChunkBuilder& Leading(const FieldWriter& fields);
    // Fields some readers take after the stride (a sprite cel's index and offset).
    PictureChunkBuilder& Trailing(const FieldWriter& fields);
    // Bytes between the fields and the pixels.
    PictureChunkBuilder& Padding(size_t bytes);
    // A header length other than the one the fields give.
    PictureChunkBuilder& HeaderLength(int16_t length);

    std::vector<uint8_t> Build() const;

private:
    ByteOrder order_;
    int16_t type_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int16_t stride_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> leading_;
    std::vector<uint8_t> trailing_;
    size_t padding_ = 0;
    std::optional<int16_t> header_length_;
};

// Whole pictures as an image actor takes them, each row at the stride of the
// engine's raw bitmaps (the width raised to a multiple of 4): run-length
// (type 1), blocks (type 5, see EncodeBlocks), sparse blocks on key 0 (type
// 6, see EncodeSparseBlocks) and keyed raw rows (type 7).
std::vector<uint8_t> RunLengthPictureChunk(ByteOrder order, const PixelGrid& grid,
                                           const RunLengthOptions& options = {});
std::vector<uint8_t> BlocksPictureChunk(ByteOrder order, const PixelGrid& grid);
std::vector<uint8_t> SparseBlocksPictureChunk(ByteOrder order, const PixelGrid& grid);
std::vector<uint8_t> KeyedPictureChunk(ByteOrder order, const PixelGrid& grid);

// The body of a font's glyph chunk: the character code, the spacing and the
// baseline (int16 each), then a picture of raw rows (type 0) or keyed rows
// (type 7), each row padded to a multiple of 4 bytes.
std::vector<uint8_t> GlyphChunkBody(ByteOrder order, int16_t code, int16_t spacing, int16_t baseline, int16_t type,
                                    const PixelGrid& grid);

}  // namespace vardo
