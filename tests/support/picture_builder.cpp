/*
 * Turns pixel grids into run-length codes, two-colour blocks, sparse blocks or padded rows, and
 * wraps the result in a chunk body with its header. The run-length and sparse encoders follow the
 * position a decoder would have reached, since their moves start from there. The run-length
 * encoder emits through the writer, whose range checks also guard hand-written streams. The chunk
 * functions at the end pair an encoder with its type code and hand both to the chunk builder,
 * which works out the header length when it builds.
 */
#include "tests/support/picture_builder.h"

#include <algorithm>
#include <stdexcept>

namespace vardo {

PixelGrid::PixelGrid(int32_t w, int32_t h, uint8_t fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

PixelGrid PixelGrid::FromRows(std::initializer_list<std::initializer_list<uint8_t>> rows) {
    PixelGrid grid(rows.size() == 0 ? 0 : static_cast<int32_t>(rows.begin()->size()),
                   static_cast<int32_t>(rows.size()));
    // The constructor has already filled the grid with zeros; they go, so that the rows can be
    // appended from the start.
    grid.pixels.clear();
    for (const auto& row : rows) {
        if (static_cast<int32_t>(row.size()) != grid.width) throw std::invalid_argument("rows of different lengths");
        grid.pixels.insert(grid.pixels.end(), row.begin(), row.end());
    }
    return grid;
}

// ---- Run-length streams ----

RunLengthWriter& RunLengthWriter::Run(int count, uint8_t colour) {
    // A run is its count and then its colour. A first byte of 0 introduces the other codes, so 0
    // cannot be a count.
    if (count < 1 || count > 255) throw std::invalid_argument("a run holds 1 to 255 pixels");
    bytes_.push_back(static_cast<uint8_t>(count));
    bytes_.push_back(colour);
    return *this;
}

RunLengthWriter& RunLengthWriter::Literal(std::initializer_list<uint8_t> pixels) {
    return Literal(std::vector<uint8_t>(pixels));
}

RunLengthWriter& RunLengthWriter::Literal(const std::vector<uint8_t>& pixels, uint8_t pad) {
    // The length follows a 0 byte, where 0 means end of row, 1 the end and 2 or 3 a skip. A
    // literal of fewer than 4 pixels would therefore read as one of those.
    if (pixels.size() < 4 || pixels.size() > 255) throw std::invalid_argument("a literal holds 4 to 255 pixels");
    bytes_.push_back(0);
    bytes_.push_back(static_cast<uint8_t>(pixels.size()));
    bytes_.insert(bytes_.end(), pixels.begin(), pixels.end());
    // Five pixels take 2 + 5 bytes and one pad byte, 8 in all.
    if (pixels.size() % 2 != 0) bytes_.push_back(pad);  // the next code starts on an even offset
    return *this;
}

RunLengthWriter& RunLengthWriter::Skip(uint8_t dx, uint8_t dy, uint8_t code) {
    if (code != 2 && code != 3) throw std::invalid_argument("a skip's code is 2 or 3");
    bytes_.insert(bytes_.end(), {0, code, dx, dy});
    return *this;
}

RunLengthWriter& RunLengthWriter::EndOfRow() {
    bytes_.insert(bytes_.end(), {0, 0});
    return *this;
}

RunLengthWriter& RunLengthWriter::End() {
    bytes_.insert(bytes_.end(), {0, 1});
    return *this;
}

// Nothing is checked here, and an odd number of bytes moves the codes that follow off the even
// offsets the other methods keep.
RunLengthWriter& RunLengthWriter::Raw(std::initializer_list<uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
}

namespace {

// The pixels of row y. The encoder reads rows through this, not At: it
// runs over every frame of the sample's movies, in unoptimised builds too.
const uint8_t* Row(const PixelGrid& grid, int32_t y) { return grid.pixels.data() + static_cast<size_t>(y) * grid.width; }

// Equal pixels from x on in the row, up to `end` and at most `most`.
int32_t EqualRun(const uint8_t* row, int32_t x, int32_t end, int32_t most) {
    // The pixel at x counts itself, so x must lie below `end` and the answer is at least 1.
    int32_t n = 1;
    while (x + n < end && n < most && row[x + n] == row[x]) ++n;
    return n;
}

// The first pixel to draw at or after x in the row (any but 0, unless 0
// is a colour), or the width.
int32_t NextPixel(const uint8_t* row, int32_t width, int32_t x, bool zero_is_colour) {
    while (x < width && !zero_is_colour && row[x] == 0) ++x;
    return x;
}

// Runs and literals for the pixels [x, end) of a row, none of them 0.
void EncodeStretch(const uint8_t* row, int32_t x, int32_t end, const RunLengthOptions& options, int32_t piece,
                   RunLengthWriter& out) {
    // Two equal pixels cost two bytes in a run and two inside a literal, so a literal gains
    // nothing by stopping for them.
    constexpr int32_t kWorthARun = 3;
    // Raised to 4 whatever the options say, because the writer refuses shorter literals.
    const int32_t shortest_literal = std::max(options.shortest_literal, 4);
    while (x < end) {
        const int32_t run = EqualRun(row, x, end, piece);
        // With pieces below 4 no literal is possible, so everything goes out as runs, even of
        // single pixels.
        if (run >= kWorthARun || piece < 4) {
            out.Run(run, row[x]);
            x += run;
            continue;
        }
        // Gather pixels up to the next stretch worth a run.
        int32_t literal_end = x;
        // For 1 2 3 4 5 5 5 this stops at the first 5: a literal of four pixels goes out, and the
        // next round writes a run of three. The pixel at x needs no test, as its run was just
        // found too short.
        while (literal_end < end && literal_end - x < piece &&
               (literal_end == x || EqualRun(row, literal_end, end, kWorthARun) < kWorthARun)) {
            ++literal_end;
        }
        if (literal_end - x >= shortest_literal) {
            out.Literal(std::vector<uint8_t>(row + x, row + literal_end), 0xA5);
            x = literal_end;
            continue;
        }
        // Too few pixels for a literal: 1 2 2 becomes a run of one and a run of two.
        while (x < literal_end) {
            const int32_t short_run = EqualRun(row, x, literal_end, piece);
            out.Run(short_run, row[x]);
            x += short_run;
        }
    }
}

// Moves right and down together until one distance is used up. With pieces of 255, 300 right and 2
// down become the skips (255, 2) and (45, 0). Writes nothing when both distances are 0.
void EncodeSkip(int32_t dx, int32_t dy, int32_t piece, uint8_t code, RunLengthWriter& out) {
    while (dx > 0 || dy > 0) {
        const int32_t step_x = std::min(dx, piece);
        const int32_t step_y = std::min(dy, 255);
        out.Skip(static_cast<uint8_t>(step_x), static_cast<uint8_t>(step_y), code);
        dx -= step_x;
        dy -= step_y;
    }
}

}  // namespace

std::vector<uint8_t> EncodeRunLength(const PixelGrid& grid, const RunLengthOptions& options) {
    // Counts and distances are single bytes, hence the upper bound. A piece of 0 would leave
    // EncodeSkip looping without getting any nearer.
    const int32_t piece = std::clamp(options.longest_piece, 1, 255);
    RunLengthWriter out;
    int32_t column = 0;  // where the decoder stands in row y
    for (int32_t y = 0; y < grid.height; ++y) {
        const uint8_t* row = Row(grid, y);
        for (;;) {
            const int32_t next = NextPixel(row, grid.width, column, options.zero_is_colour);
            // What is left of the row is empty and needs no skip, because an end of row or a skip
            // down moves on from any column.
            if (next == grid.width) break;
            EncodeSkip(next - column, 0, piece, options.skip_code, out);
            // The stretch reaches to the next 0 pixel, or to the row's end when 0 counts as a
            // colour.
            int32_t end = next;
            while (end < grid.width && (options.zero_is_colour || row[end] != 0)) ++end;
            EncodeStretch(row, next, end, options, piece, out);
            column = end;
        }
        // The last row gets no end of row; the end code follows its pixels directly.
        if (y + 1 == grid.height) break;
        if (options.skip_down) {
            int32_t next_row = y + 1;
            while (next_row < grid.height &&
                   NextPixel(Row(grid, next_row), grid.width, 0, options.zero_is_colour) == grid.width) {
                ++next_row;
            }
            if (next_row == grid.height) break;  // nothing more to draw
            const int32_t landing = NextPixel(Row(grid, next_row), grid.width, 0, options.zero_is_colour);
            // A skip cannot go left. From column 6 in row 0 with the next pixel at column 2 of row
            // 3, an end of row is written first; row 1 then starts at column 0 and skips 2 right
            // and 2 down.
            if (landing >= column) {
                EncodeSkip(landing - column, next_row - y, piece, options.skip_code, out);
                column = landing;
                // The loop's own increment brings y to next_row. The column stays at the landing
                // pixel, so that row starts without another skip.
                y = next_row - 1;
                continue;
            }
        }
        out.EndOfRow();
        column = 0;
    }
    out.End();
    return out.Bytes();
}

// ---- Blocks ----

namespace {

constexpr int32_t kBlockSide = 4;

// One 4 x 4 block in four bytes: colour A, colour B, then the mask. A clear bit stands for an A
// pixel.
struct Block {
    uint8_t a = 0;
    uint8_t b = 0;
    uint16_t mask = 0;  // bit 15 - (4 r + c) set for the B pixels

    void Append(std::vector<uint8_t>& out) const {
        out.insert(out.end(), {a, b, static_cast<uint8_t>(mask >> 8), static_cast<uint8_t>(mask & 0xFF)});
    }
};

// The top-left pixel has the highest bit, 0x8000. Column 1 of row 2 is pixel 9 and gets bit 6,
// 0x0040.
uint16_t Bit(int32_t c, int32_t r) { return static_cast<uint16_t>(1u << (15 - (4 * r + c))); }

template <typename Visit>
void ForEachPixelOfBlock(const PixelGrid& grid, int32_t block_x, int32_t block_y, Visit&& visit) {
    for (int32_t r = 0; r < kBlockSide; ++r) {
        for (int32_t c = 0; c < kBlockSide; ++c) {
            const int32_t x = block_x * kBlockSide + c;
            const int32_t y = block_y * kBlockSide + r;
            // Blocks at the right and bottom edges may reach past the picture. Those pixels are
            // not visited, so they neither count as a colour nor set a mask bit.
            if (x < grid.width && y < grid.height) visit(c, r, grid.At(x, y));
        }
    }
}

// A: the block's first colour; B: the other one (or A again).
Block TwoColourBlock(const PixelGrid& grid, int32_t block_x, int32_t block_y) {
    Block block;
    bool have_a = false;
    bool have_b = false;
    ForEachPixelOfBlock(grid, block_x, block_y, [&](int32_t c, int32_t r, uint8_t colour) {
        if (!have_a) {
            // B starts equal to A, so a block of one colour holds it twice with an empty mask.
            block.a = block.b = colour;
            have_a = true;
        }
        if (colour == block.a) return;
        if (!have_b) {
            block.b = colour;
            have_b = true;
        }
        if (colour != block.b) throw std::invalid_argument("a block holds at most two colours");
        block.mask |= Bit(c, r);
    });
    return block;
}

// Rounded up, so that a partly filled block counts: a width of 9 gives 3 blocks.
int32_t BlocksAcross(const PixelGrid& grid) { return (grid.width + kBlockSide - 1) / kBlockSide; }
int32_t BlockRows(const PixelGrid& grid) { return (grid.height + kBlockSide - 1) / kBlockSide; }

// For sparse blocks: present when any pixel is not 0; a block with 0 pixels
// draws its other pixels as the B pixels of a key-coloured A.
std::optional<Block> SparseBlock(const PixelGrid& grid, int32_t block_x, int32_t block_y, uint8_t key) {
    bool any_empty = false;
    bool any_pixel = false;
    ForEachPixelOfBlock(grid, block_x, block_y, [&](int32_t, int32_t, uint8_t colour) {
        (colour == 0 ? any_empty : any_pixel) = true;
    });
    // No block at all: the caller moves past this position instead of writing one.
    if (!any_pixel) return std::nullopt;
    // Pixels of the block beyond the picture are never drawn.
    if (!any_empty) {
        Block block = TwoColourBlock(grid, block_x, block_y);
        // A key-coloured A would leave its pixels undrawn, so the key has to be B here. Swapping
        // the colours means inverting the mask: 0x00FF becomes 0xFF00. With key 0 this cannot
        // arise, as a block without gaps has no 0 pixel.
        if (block.a == key) {
            if (block.b == key) {
                block.mask = 0xFFFF;  // all B: a key-coloured A draws its B pixels only
            } else {
                std::swap(block.a, block.b);
                block.mask = static_cast<uint16_t>(~block.mask);
            }
        }
        return block;
    }
    Block block;
    // The key takes the place of colour A, so the clear bits become the gaps and a single colour
    // is left for the drawn pixels.
    block.a = key;
    bool have_b = false;
    ForEachPixelOfBlock(grid, block_x, block_y, [&](int32_t c, int32_t r, uint8_t colour) {
        if (colour == 0) return;
        if (have_b && colour != block.b) throw std::invalid_argument("a sparse block with gaps holds one colour");
        block.b = colour;
        have_b = true;
        block.mask |= Bit(c, r);
    });
    return block;
}

void AppendWord(std::vector<uint8_t>& out, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    for (const uint8_t byte : {b0, b1, b2, b3}) out.push_back(byte);
}

// A run header of `count` blocks: down `rows` block rows to block column
// `to_column` when rows is not 0, else right by `to_column`.
void AppendRunHeader(std::vector<uint8_t>& out, int32_t count, int32_t rows, int32_t to_column) {
    // Rows and column must each fit in a byte. Two blocks, one row down at column 3, give 0 2 1 3.
    // The count must stay below 0xFE00, since a first byte of 0xFE or 0xFF marks the key word or
    // the end word.
    AppendWord(out, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF),
               static_cast<uint8_t>(rows), static_cast<uint8_t>(to_column));
}

}  // namespace

std::vector<uint8_t> EncodeBlocks(const PixelGrid& grid) {
    std::vector<uint8_t> out;
    for (int32_t block_y = 0; block_y < BlockRows(grid); ++block_y) {
        for (int32_t block_x = 0; block_x < BlocksAcross(grid); ++block_x) {
            TwoColourBlock(grid, block_x, block_y).Append(out);
        }
    }
    return out;
}

std::vector<uint8_t> EncodeSparseBlocks(const PixelGrid& grid, uint8_t key) {
    constexpr int32_t kLongestRun = 255;
    std::vector<uint8_t> out;
    if (key != 0) AppendWord(out, 0xFE, key, 0, 0);
    int32_t at_x = 0;  // the decoder's block position, in blocks
    int32_t at_y = 0;
    for (int32_t block_y = 0; block_y < BlockRows(grid); ++block_y) {
        int32_t block_x = 0;
        while (block_x < BlocksAcross(grid)) {
            std::vector<Block> run;
            // Empty blocks before the run are passed over; the first empty one after it ends the
            // run. The run also ends at the row's end or at 255 blocks.
            while (block_x < BlocksAcross(grid) && run.size() < kLongestRun) {
                const std::optional<Block> block = SparseBlock(grid, block_x, block_y, key);
                if (!block) {
                    if (!run.empty()) break;
                    ++block_x;
                    continue;
                }
                run.push_back(*block);
                ++block_x;
            }
            // The rest of the row held no blocks.
            if (run.empty()) continue;
            const int32_t first = block_x - static_cast<int32_t>(run.size());
            // Move to the run's first block, in steps a header can hold.
            const int32_t count = static_cast<int32_t>(run.size());
            bool placed = false;
            // A move down names its column outright, in one byte. If the run starts further right
            // than 255, the last move down goes to column 255 and moves to the right cover the
            // rest. Headers with a count of 0 only move.
            while (at_y < block_y) {
                const int32_t rows = std::min(block_y - at_y, 255);
                at_y += rows;
                if (at_y == block_y && first <= 255) {
                    AppendRunHeader(out, count, rows, first);
                    placed = true;
                } else {
                    at_x = at_y == block_y ? 255 : 0;
                    AppendRunHeader(out, 0, rows, at_x);
                }
            }
            if (!placed) {
                // Moves within a row are relative. For a run at block 600 after a move down to
                // column 255, one empty header reaches 510 and the run's own header goes 90
                // further.
                while (at_x + 255 < first) {
                    AppendRunHeader(out, 0, 0, 255);
                    at_x += 255;
                }
                AppendRunHeader(out, count, 0, first - at_x);
            }
            for (const Block& block : run) block.Append(out);
            // Drawing the run leaves the decoder just behind its last block, which is where
            // block_x already stands.
            at_x = block_x;
        }
    }
    AppendWord(out, 0xFF, 0, 0, 0);
    return out;
}

std::vector<uint8_t> EncodeRawRows(const PixelGrid& grid, int32_t stride, uint8_t pad, bool last_row_padded) {
    if (stride < grid.width) throw std::invalid_argument("a stride below the width");
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < grid.height; ++y) {
        const auto row = grid.pixels.begin() + static_cast<std::ptrdiff_t>(y) * grid.width;
        out.insert(out.end(), row, row + grid.width);
        // Two rows of width 5 at stride 8 take 16 bytes, or 13 when the last row is left unpadded.
        if (y + 1 < grid.height || last_row_padded) out.insert(out.end(), static_cast<size_t>(stride - grid.width), pad);
    }
    return out;
}

// ---- Picture chunks ----

PictureChunkBuilder& PictureChunkBuilder::Picture(int16_t type, int32_t width, int32_t height, int16_t stride,
                                                  std::vector<uint8_t> pixels) {
    // The values go into the header as given; nothing compares them with the number of pixel
    // bytes.
    type_ = type;
    width_ = width;
    height_ = height;
    stride_ = stride;
    pixels_ = std::move(pixels);
    return *this;
}

PictureChunkBuilder& PictureChunkBuilder::Leading(const FieldWriter& fields) {
    leading_ = fields.Bytes();
    return *this;
}

PictureChunkBuilder& PictureChunkBuilder::Trailing(const FieldWriter& fields) {
    trailing_ = fields.Bytes();
    return *this;
}

PictureChunkBuilder& PictureChunkBuilder::Padding(size_t bytes) {
    padding_ = bytes;
    return *this;
}

PictureChunkBuilder& PictureChunkBuilder::HeaderLength(int16_t length) {
    header_length_ = length;
    return *this;
}

std::vector<uint8_t> PictureChunkBuilder::Build() const {
    // Written just to measure the fields, with 0 in place of the length, because the length counts
    // its own two bytes as well.
    FieldWriter fields(order_);
    fields.Int16(0).Size(width_, height_).Int16(type_).Int16(stride_);
    const size_t header_bytes = leading_.size() + fields.ByteCount() + trailing_.size() + padding_;
    // A length set by HeaderLength replaces the computed one, but the pixels stay where the fields
    // and the padding put them.
    const int16_t length = header_length_.value_or(static_cast<int16_t>(header_bytes));
    FieldWriter header(order_);
    header.Raw(leading_).Int16(length).Size(width_, height_).Int16(type_).Int16(stride_).Raw(trailing_);
    std::vector<uint8_t> body = header.Bytes();
    body.insert(body.end(), padding_, 0);
    body.insert(body.end(), pixels_.begin(), pixels_.end());
    return body;
}

namespace {

// The stride of the engine's raw bitmaps.
int16_t PaddedStride(int32_t width) { return static_cast<int16_t>((width + 3) & ~3); }

}  // namespace

// The stride is a header field only in this coding; the codes themselves hold no row padding.
std::vector<uint8_t> RunLengthPictureChunk(ByteOrder order, const PixelGrid& grid, const RunLengthOptions& options) {
    return PictureChunkBuilder(order)
        .Picture(1, grid.width, grid.height, PaddedStride(grid.width), EncodeRunLength(grid, options))
        .Build();
}

std::vector<uint8_t> BlocksPictureChunk(ByteOrder order, const PixelGrid& grid) {
    return PictureChunkBuilder(order)
        .Picture(5, grid.width, grid.height, PaddedStride(grid.width), EncodeBlocks(grid))
        .Build();
}

std::vector<uint8_t> SparseBlocksPictureChunk(ByteOrder order, const PixelGrid& grid) {
    return PictureChunkBuilder(order)
        .Picture(6, grid.width, grid.height, PaddedStride(grid.width), EncodeSparseBlocks(grid))
        .Build();
}

std::vector<uint8_t> KeyedPictureChunk(ByteOrder order, const PixelGrid& grid) {
    // The header and the encoder take the same stride, so the rows lie where the header says.
    const int16_t stride = PaddedStride(grid.width);
    return PictureChunkBuilder(order).Picture(7, grid.width, grid.height, stride, EncodeRawRows(grid, stride)).Build();
}

std::vector<uint8_t> GlyphChunkBody(ByteOrder order, int16_t code, int16_t spacing, int16_t baseline, int16_t type,
                                    const PixelGrid& grid) {
    const int16_t stride = PaddedStride(grid.width);
    FieldWriter leading(order);
    // These six bytes stand before the length field and still count towards it, as the length runs
    // from the start of the body.
    leading.Int16(code).Int16(spacing).Int16(baseline);
    return PictureChunkBuilder(order)
        .Leading(leading)
        .Picture(type, grid.width, grid.height, stride, EncodeRawRows(grid, stride))
        .Build();
}

}  // namespace vardo
