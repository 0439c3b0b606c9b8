/*
 * Turns bitmaps or bare byte spans into the views that pixel routines read and write, checking the
 * geometry against the memory size first. Both kinds of view rest on the same row count, but use
 * it differently. A source accepts a picture cut short and limits its raw reads to the rows that
 * fit, while a target is filled in only when every row fits and otherwise stays empty.
 */
#include "engine/devices/pictures/pixel_views.h"

#include <algorithm>

namespace vardo {
namespace {

// How many rows of `width` bytes, the first at first_row_offset and each
// `stride` bytes from the last, lie wholly in `size` bytes: the rows fit
// from the top down, so the first that does not ends them.
int32_t RowsInRange(int64_t first_row_offset, int32_t width, int32_t stride, int32_t height, size_t size) {
    if (width <= 0 || height <= 0) return 0;
    const int64_t total = static_cast<int64_t>(size);
    if (first_row_offset < 0 || first_row_offset + width > total) return 0;
    int64_t rows = height;
    if (stride > 0) {
        // Counts the strides that fit after the first row: with 100 bytes, width 10, stride 12 and
        // offset 0, 90 / 12 + 1 = 8 rows, the last covering bytes 84 to 93. A stride of 0 skips
        // both branches and keeps the height, as each row is then the same bytes.
        rows = (total - width - first_row_offset) / stride + 1;
    } else if (stride < 0) {
        // Rows move towards the start of the data, so only their first byte can fall outside:
        // offset 24 with stride -12 gives 3 rows, at 24, 12 and 0. Widening before the negation
        // keeps the lowest int32_t from overflowing.
        rows = first_row_offset / -static_cast<int64_t>(stride) + 1;
    }
    return static_cast<int32_t>(std::min<int64_t>(rows, height));
}

int64_t OffsetBetween(const uint8_t* from, const uint8_t* to) {
    return static_cast<int64_t>(reinterpret_cast<uintptr_t>(to)) - static_cast<int64_t>(reinterpret_cast<uintptr_t>(from));
}

}  // namespace

PictureSource PictureSource::Of(const Bitmap& bitmap) {
    PictureSource source;
    source.info = bitmap.Info();
    source.data = bitmap.Data();
    source.size = source.data != nullptr ? bitmap.CodedSize() : 0;
    source.pixels = bitmap.Pixels() != nullptr ? bitmap.Pixels() : source.data;
    return source;
}

PictureSource PictureSource::Over(const BitmapInfo& info, std::span<const uint8_t> bytes) {
    PictureSource source;
    source.info = info;
    source.data = bytes.data();
    source.size = bytes.size();
    source.pixels = bytes.data();
    return source;
}

int32_t PictureSource::RowsInData() const {
    if (data == nullptr || pixels == nullptr) return 0;
    return RowsInRange(OffsetBetween(data, pixels), info.width, info.stride, info.height, size);
}

uint8_t PictureSource::RawPixelAt(int32_t x, int32_t y) const {
    if (x < 0 || x >= info.width || y < 0 || y >= RowsInData()) return 0;
    return pixels[static_cast<ptrdiff_t>(y) * info.stride + x];
}

PixelTarget PixelTarget::Of(Bitmap& bitmap) {
    PixelTarget target;
    uint8_t* const data = bitmap.Data();
    uint8_t* const pixels = bitmap.Pixels();
    const BitmapInfo& info = bitmap.Info();
    // The height needs its own test: RowsInRange gives 0 for a height of 0, which would pass as a
    // match.
    if (data == nullptr || pixels == nullptr || info.height <= 0 ||
        RowsInRange(OffsetBetween(data, pixels), info.width, info.stride, info.height, bitmap.CodedSize()) !=
            info.height) {
        return target;
    }
    target.width = info.width;
    target.height = info.height;
    target.stride = info.stride;
    target.pixels = pixels;
    return target;
}

PixelTarget PixelTarget::Over(int32_t width, int32_t height, int32_t stride, std::span<uint8_t> bytes) {
    PixelTarget target;
    // Row 0 starts at the first byte here, so a negative stride fits one row at most and a taller
    // target comes back empty.
    if (height <= 0 || RowsInRange(0, width, stride, height, bytes.size()) != height) return target;
    target.width = width;
    target.height = height;
    target.stride = stride;
    target.pixels = bytes.data();
    return target;
}

}  // namespace vardo
