#pragma once
// A picture's one-bit mask, for collisions with what a picture outlines:
// pixel (x, y) is bit 0x80000000 >> (x mod 32) of word
// y x words-per-row + x div 32, the leftmost pixel the most significant
// bit. The record keeps the stage position (left, top) and the size of the
// actor it was taken from. Its words may be shared by several records (a
// copy of a car shows the masks of the car it copies); they live as long
// as the last record that holds them.

#include <cstdint>
#include <memory>
#include <vector>

namespace vardo {

struct HitMask {
    // ceil(width / 32), as the whole part of width / 32 + 0.999999; 0 for a
    // width of 0 or less.
    static int16_t WordsPerRow(int32_t width);

    // Whether it has words, as many as its rows and words per row need.
    bool HasBits() const;
    // Within the rows and words per row; only while it has bits.
    uint32_t Word(int32_t row, int32_t word) const {
        return (*bits)[static_cast<size_t>(row) * static_cast<size_t>(words_per_row) + static_cast<size_t>(word)];
    }

    std::shared_ptr<const std::vector<uint32_t>> bits;
    int32_t x = 0;
    int32_t y = 0;
    int32_t height = 0;
    int32_t width = 0;
    int16_t words_per_row = 0;
    // The highest word of a row that holds a set bit anywhere in the mask;
    // kept with the mask, never tested.
    int16_t widest_word = 0;
};

// Whether the two records' rectangles overlap; edges that touch count.
bool RectOverlap(const HitMask& a, const HitMask& b);
// Whether a set bit of one lies on a set bit of the other where they stand:
// after the rectangle test, 32 pixels at a time. None, or a record without
// bits, overlaps nothing.
bool MaskOverlap(const HitMask* a, const HitMask* b);

}  // namespace vardo
