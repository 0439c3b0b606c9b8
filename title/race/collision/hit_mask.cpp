#include "title/race/collision/hit_mask.h"

#include "title/race/base/race_numbers.h"

namespace vardo {

int16_t HitMask::WordsPerRow(int32_t width) {
    if (width <= 0) return 0;
    return WholePart<int16_t>(width * 0.03125 + 0.999999);
}

bool HitMask::HasBits() const {
    if (bits == nullptr || height <= 0 || words_per_row <= 0) return false;
    return bits->size() >= static_cast<size_t>(height) * static_cast<size_t>(words_per_row);
}

bool RectOverlap(const HitMask& a, const HitMask& b) {
    const int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    if (bx + b.width < ax || ax + a.width < bx) return false;
    return by + b.height >= ay && ay + a.height >= by;
}

bool MaskOverlap(const HitMask* a, const HitMask* b) {
    if (a == nullptr || b == nullptr || !a->HasBits() || !b->HasBits() || !RectOverlap(*a, *b)) return false;
    // Column ca of a and column cb of b are the same stage column; rows
    // likewise. One of the two offsets of each pair is 0.
    int64_t ca = 0, cb = 0, ra = 0, rb = 0;
    if (a->x > b->x) {
        cb = int64_t{a->x} - b->x;
    } else {
        ca = int64_t{b->x} - a->x;
    }
    if (a->y > b->y) {
        rb = int64_t{a->y} - b->y;
    } else {
        ra = int64_t{b->y} - a->y;
    }
    int64_t wa = ca / 32, wb = cb / 32;
    int sa = static_cast<int>(ca % 32), sb = static_cast<int>(cb % 32);
    // Every pair of aligned 32-pixel windows, the shift going to one side
    // and then the other.
    while (wa < a->words_per_row && wb < b->words_per_row) {
        for (int64_t r = ra; r < a->height && r - ra + rb < b->height; ++r) {
            const uint32_t wordA = a->Word(static_cast<int32_t>(r), static_cast<int32_t>(wa)) << sa;
            const uint32_t wordB = b->Word(static_cast<int32_t>(r - ra + rb), static_cast<int32_t>(wb)) << sb;
            if ((wordA & wordB) != 0) return true;
        }
        if (sa == 0 && sb == 0) {
            ++wa;
            ++wb;
        } else if (sa != 0) {
            ++wa;
            sb = 32 - sa;
            sa = 0;
        } else {
            ++wb;
            sa = 32 - sb;
            sb = 0;
        }
    }
    return false;
}

}  // namespace vardo
