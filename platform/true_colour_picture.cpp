/*
 * Clips, fills, copies and hashes pictures held as one row-by-row vector of pixels. Fill and Copy
 * take rectangles that may reach outside a picture and cut them down with PixelRect::Intersection
 * before touching a pixel, so their loops index without further checks. PictureHash reads the
 * finished pixels to give a value that stands for size and visible colours.
 */
#include "platform/true_colour_picture.h"

#include <algorithm>

namespace vardo::platform {
namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

void HashByte(uint64_t& hash, uint8_t byte) {
    // The exclusive-or comes before the multiplication; that order is what makes it FNV-1a rather
    // than FNV-1.
    hash ^= byte;
    hash *= kFnvPrime;
}

void HashWord(uint64_t& hash, uint32_t word) {
    // Shifting takes the lowest byte first whatever the byte order of the machine: 0x0102 goes in
    // as 02, 01, 00, 00.
    for (int i = 0; i < 4; ++i) HashByte(hash, static_cast<uint8_t>(word >> (8 * i)));
}

}  // namespace

PixelRect PixelRect::Intersection(const PixelRect& other) const {
    if (IsEmpty() || other.IsEmpty()) return {};
    // In 64 bits: a far-off rectangle must not wrap.
    const int64_t left = std::max<int64_t>(x, other.x);
    const int64_t top = std::max<int64_t>(y, other.y);
    // With x = 2147483000 and width = 1000 the edge is 2147484000, past the 32-bit maximum of
    // 2147483647.
    const int64_t right = std::min<int64_t>(int64_t{x} + width, int64_t{other.x} + other.width);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, int64_t{other.y} + other.height);
    if (right <= left || bottom <= top) return {};
    // The casts lose nothing: left and top are coordinates of one of the inputs, and the size is
    // no larger than either input's.
    return PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                     static_cast<int32_t>(bottom - top)};
}

// The pixel count uses the clamped members, which works because width_ and height_ are declared
// before pixels_ and so are initialised first.
TrueColourPicture::TrueColourPicture(int32_t width, int32_t height, uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

void TrueColourPicture::Fill(const PixelRect& rect, uint32_t colour) {
    const PixelRect inside = rect.Intersection(Bounds());
    for (int32_t y = inside.y; y < inside.y + inside.height; ++y) {
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(Index(inside.x, y)), inside.width, colour);
    }
}

void TrueColourPicture::Copy(const TrueColourPicture& from, const PixelRect& source_rect, int32_t x, int32_t y) {
    // Clipping must not move the rest, so the shift is taken from the unclipped rectangle. Copying
    // x = -2, width 4 to x = 10 leaves source columns 0 and 1 and a shift of 12: they land in
    // columns 12 and 13, and 10 and 11 stay untouched.
    const PixelRect source = source_rect.Intersection(from.Bounds());
    if (source.IsEmpty()) return;
    // A source pixel lands shifted by this; then what of it lies inside this picture.
    const int64_t shift_x = int64_t{x} - source_rect.x;
    const int64_t shift_y = int64_t{y} - source_rect.y;
    const int64_t left = std::max<int64_t>(source.x + shift_x, 0);
    const int64_t top = std::max<int64_t>(source.y + shift_y, 0);
    const int64_t right = std::min<int64_t>(source.x + source.width + shift_x, width_);
    const int64_t bottom = std::min<int64_t>(source.y + source.height + shift_y, height_);
    for (int64_t row = top; row < bottom; ++row) {
        for (int64_t column = left; column < right; ++column) {
            pixels_[Index(static_cast<int32_t>(column), static_cast<int32_t>(row))] =
                from.pixels_[from.Index(static_cast<int32_t>(column - shift_x), static_cast<int32_t>(row - shift_y))];
        }
    }
}

// The top byte of a pixel is left out, so pictures that differ only there hash alike although ==
// tells them apart. Hashing the sides first separates a 2 x 3 picture from a 3 x 2 one with the
// same pixels.
uint64_t PictureHash(const TrueColourPicture& picture) {
    uint64_t hash = kFnvOffset;
    HashWord(hash, static_cast<uint32_t>(picture.Width()));
    HashWord(hash, static_cast<uint32_t>(picture.Height()));
    for (const uint32_t pixel : picture.Pixels()) {
        HashByte(hash, RedOf(pixel));
        HashByte(hash, GreenOf(pixel));
        HashByte(hash, BlueOf(pixel));
    }
    return hash;
}

}  // namespace vardo::platform
