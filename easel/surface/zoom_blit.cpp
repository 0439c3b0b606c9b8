/*
 * Scales a rectangle of an 8-bit picture up or down by 2 or 4 and writes it into a pixel target.
 * Both public calls end in Zoom, which clips the rectangle to the pixels the source has and then
 * picks Enlarge or Shrink by the factor. Enlarge widens one source row at a time and lays it on
 * the rows of its block, while Shrink asks BlockColour, helped by BlockTally, for one colour per
 * block. Positions are worked out in 64 bits, so a far-off point cannot wrap before it is clipped.
 * Nothing is kept between calls.
 */
#include "easel/surface/zoom_blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace vardo {
namespace {

// ceil(a / b) for b > 0.
int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

// The offset is multiplied in ptrdiff_t, so a row deep in a large picture keeps its full distance.
// Zoom's clip keeps y within the source's rows.
const uint8_t* SourceRow(const PictureSource& source, int64_t y) {
    return source.pixels + static_cast<ptrdiff_t>(y) * source.info.stride;
}

// The area must already lie within the source, but the point may lie outside the destination, on
// the negative side too. Factor and keying are template arguments, so the inner loops carry them
// as constants.
template <int32_t kFactor, bool kKeyed>
void Enlarge(const PictureSource& source, const PixelTarget& destination, const Rect& area, Point point,
             uint8_t key) {
    int64_t width = area.width;
    int64_t height = area.height;
    // Rounded up, so a block that the edge cuts still counts. With factor 4, x 3 and a destination
    // 10 wide, 3 source pixels would end at 15, so ceil(7 / 4) = 2 are kept. The result never
    // exceeds the width it replaces, so no read goes past the area.
    if (width * kFactor + point.x > destination.width) width = CeilDiv(int64_t{destination.width} - point.x, kFactor);
    if (height * kFactor + point.y > destination.height) {
        height = CeilDiv(int64_t{destination.height} - point.y, kFactor);
    }
    if (width <= 0 || height <= 0) return;
    // The destination columns the blocks cover.
    const int64_t left = std::max<int64_t>(point.x, 0);
    const int64_t right = std::min<int64_t>(point.x + width * kFactor, destination.width);
    // True when the whole enlargement lies to the left of the destination.
    if (left >= right) return;
    // Each source row is enlarged across once, whole blocks, then the part
    // inside the destination is laid on its block's rows.
    const int64_t first_pixel = (left - point.x) / kFactor;
    // Inclusive, hence right - 1: the pixel whose block holds the last visible column.
    const int64_t last_pixel = (right - 1 - point.x) / kFactor;
    std::vector<uint8_t> blocks(static_cast<size_t>((last_pixel - first_pixel + 1) * kFactor));
    // The columns of the first block that lie left of the destination. With x -5 and factor 2,
    // left is 0 and first_pixel is 2, whose block starts at -1, so one byte is skipped.
    const int64_t skip = left - (point.x + first_pixel * kFactor);
    const size_t count = static_cast<size_t>(right - left);
    const uint8_t* const across = blocks.data() + skip;
    for (int64_t j = 0; j < height; ++j) {
        const int64_t top = point.y + j * kFactor;
        // A block wholly above the destination is passed over, while one that straddles the top is
        // drawn from row 0 on.
        if (top + kFactor <= 0) continue;
        if (top >= destination.height) break;
        const uint8_t* from = SourceRow(source, area.y + j) + area.x + first_pixel;
        uint8_t* block = blocks.data();
        for (int64_t i = 0; i <= last_pixel - first_pixel; ++i, block += kFactor) {
            for (int32_t k = 0; k < kFactor; ++k) block[k] = from[i];
        }
        for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(top + kFactor, destination.height); ++y) {
            uint8_t* to = destination.Row(static_cast<int32_t>(y)) + left;
            if (kKeyed) {
                // Where the enlarged pixel is the key, the destination's own byte is written back.
                for (size_t x = 0; x < count; ++x) to[x] = across[x] == key ? to[x] : across[x];
            } else {
                std::memcpy(to, across, count);
            }
        }
    }
}

// The colours of one block in the order first seen, with their counts.
class BlockTally {
public:
    // There is no bounds check: the arrays hold 16 colours because the largest block is 4 x 4, so
    // even a block of all different colours fits. A larger factor would need a larger
    // kLargestBlock.
    void Add(uint8_t colour) {
        for (int32_t i = 0; i < size_; ++i) {
            if (colours_[i] == colour) {
                ++counts_[i];
                return;
            }
        }
        colours_[size_] = colour;
        counts_[size_] = 1;
        ++size_;
    }
    bool IsEmpty() const { return size_ == 0; }
    // The highest count, the first seen winning a tie.
    uint8_t Majority() const {
        // Starts from the first entry, so the tally must not be empty; BlockColour checks that
        // first.
        int32_t best = 0;
        for (int32_t i = 1; i < size_; ++i) {
            if (counts_[i] > counts_[best]) best = i;
        }
        return colours_[best];
    }

private:
    static constexpr int32_t kLargestBlock = 16;
    uint8_t colours_[kLargestBlock];
    int32_t counts_[kLargestBlock];
    int32_t size_ = 0;
};

// The colour a block stands for, or none (-1) when it leaves the
// destination pixel: the majority of its counted colours, the first seen
// winning a tie; a block of no counted colour gives the background, or
// none when keyed.
int32_t BlockColour(const uint8_t* const* rows, int32_t row_count, int64_t left, int64_t right, uint8_t background,
                    bool keyed, uint8_t key) {
    // For a 2 x 2 block of 7, 0, 0, 9 on background 0, only 7 and 9 are counted, once each, and 7
    // wins although 0 is the more frequent.
    const auto counted = [&](uint8_t colour) { return colour != background && (!keyed || colour != key); };
    // Most blocks of a drawing are of one colour.
    const uint8_t first = rows[0][left];
    bool uniform = true;
    for (int32_t r = 0; r < row_count; ++r) {
        for (int64_t x = left; x < right; ++x) uniform &= rows[r][x] == first;
    }
    // Gives what the tally would give, without counting. The answer is wider than a byte so that
    // -1 stays apart from the colours 0 to 255.
    if (uniform) return counted(first) ? first : keyed ? -1 : background;
    BlockTally tally;
    for (int32_t r = 0; r < row_count; ++r) {
        for (int64_t x = left; x < right; ++x) {
            if (counted(rows[r][x])) tally.Add(rows[r][x]);
        }
    }
    if (!tally.IsEmpty()) return tally.Majority();
    return keyed ? -1 : background;
}

void Shrink(const PictureSource& source, const PixelTarget& destination, const Rect& area, Point point,
            int32_t n, uint8_t background, bool keyed, uint8_t key) {
    int64_t width = area.width;
    int64_t height = area.height;
    // The test is >=, so an exact fit is cut too: 20 source columns shrunk by 2 into a destination
    // 10 wide at x 0 become 2 * (10 - 0 - 1) = 18, which gives 9 columns.
    if (CeilDiv(width, n) + point.x >= destination.width) width = int64_t{n} * (int64_t{destination.width} - point.x - 1);
    if (CeilDiv(height, n) + point.y >= destination.height) {
        height = int64_t{n} * (int64_t{destination.height} - point.y - 1);
    }
    if (width <= 0 || height <= 0) return;
    const int64_t columns = CeilDiv(width, n);
    const int64_t rows = CeilDiv(height, n);
    // A negative x drops whole columns from the left; each remaining column still reads the block
    // it would have read unclipped.
    const int64_t first_column = std::max<int64_t>(0, -int64_t{point.x});
    const int64_t last_column = std::min<int64_t>(columns, int64_t{destination.width} - point.x);
    constexpr int32_t kLargestFactor = 4;
    const uint8_t* block_rows[kLargestFactor];
    for (int64_t l = std::max<int64_t>(0, -int64_t{point.y}); l < rows; ++l) {
        const int64_t y = point.y + l;
        if (y >= destination.height) break;
        uint8_t* to = destination.Row(static_cast<int32_t>(y));
        const int64_t top = area.y + l * n;
        // The last block may have fewer rows: a height of 7 with n 4 gives blocks of 4 and 3. As l
        // stays below rows, there is at least one, which BlockColour needs for its first pixel.
        const int32_t row_count = static_cast<int32_t>(std::min<int64_t>(n, area.y + height - top));
        for (int32_t r = 0; r < row_count; ++r) block_rows[r] = SourceRow(source, top + r);
        for (int64_t k = first_column; k < last_column; ++k) {
            const int64_t left = area.x + k * n;
            const int64_t right = std::min<int64_t>(left + n, area.x + width);
            const int32_t colour = BlockColour(block_rows, row_count, left, right, background, keyed, key);
            if (colour >= 0) to[point.x + k] = static_cast<uint8_t>(colour);
        }
    }
}

void Zoom(const PictureSource& source, const PixelTarget& destination, Rect source_rect, Point point,
          int32_t factor, uint8_t background, bool keyed, uint8_t key) {
    if (destination.IsEmpty() || source.pixels == nullptr) return;
    // Limits the height to the rows really present in the data, so no later step reads beyond it.
    // The point is not moved along: the first pixel left after the clip lands on it.
    source_rect.Intersect(Rect(0, 0, std::max(source.info.width, 0), source.RowsInData()));
    if (source_rect.IsEmpty()) return;
    switch (factor) {
        case 2:
            keyed ? Enlarge<2, true>(source, destination, source_rect, point, key)
                  : Enlarge<2, false>(source, destination, source_rect, point, key);
            return;
        case 4:
            keyed ? Enlarge<4, true>(source, destination, source_rect, point, key)
                  : Enlarge<4, false>(source, destination, source_rect, point, key);
            return;
        case -2:
        case -4:
            Shrink(source, destination, source_rect, point, -factor, background, keyed, key);
            return;
        default:
            return;
    }
}

}  // namespace

void ZoomBlit(const PictureSource& source, const PixelTarget& destination, Rect source_rect, Point point,
              int32_t factor, uint8_t background) {
    // The key of 0 is never compared, because keyed is false.
    Zoom(source, destination, source_rect, point, factor, background, false, 0);
}

void ZoomBlitKeyed(const PictureSource& source, const PixelTarget& destination, Rect source_rect, Point point,
                   int32_t factor, uint8_t background, uint8_t key) {
    Zoom(source, destination, source_rect, point, factor, background, true, key);
}

}  // namespace vardo
