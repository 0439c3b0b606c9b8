// The two block codings: every block present, and blocks in runs with a key.

#include <algorithm>

#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/picture_area.h"

namespace vardo {
namespace {

constexpr int64_t kBlockSide = 4;
constexpr int64_t kBlockBytes = 4;

// The part of the destination a block picture may change, in picture
// coordinates: clip, destination and picture rectangle together.
struct PictureArea {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
};

PictureArea AreaInPicture(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip) {
    if (target.IsEmpty()) return {};
    Rect area = PictureRect(position, source.info.width, source.info.height);
    area.Intersect(ClipInTarget(clip, target));
    if (area.IsEmpty()) return {};
    const int64_t left = int64_t{area.x} - position.x;
    const int64_t top = int64_t{area.y} - position.y;
    return {left, top, left + area.width, top + area.height};
}

// Draws the pixels of the block at (x, y) of the picture that lie in the
// area; with only_b, only those whose mask bit is set.
void DrawBlock(const PixelTarget& target, Point position, int64_t x, int64_t y, const uint8_t* block,
               const PictureArea& area, bool only_b) {
    const uint8_t colour_a = block[0];
    const uint8_t colour_b = block[1];
    const uint32_t mask = (uint32_t{block[2]} << 8) | block[3];
    const int64_t first_row = std::max<int64_t>(0, area.top - y);
    const int64_t end_row = std::min<int64_t>(kBlockSide, area.bottom - y);
    const int64_t first_column = std::max<int64_t>(0, area.left - x);
    const int64_t end_column = std::min<int64_t>(kBlockSide, area.right - x);
    for (int64_t r = first_row; r < end_row; ++r) {
        uint8_t* const row = target.Row(static_cast<int32_t>(position.y + y + r)) + (position.x + x);
        for (int64_t c = first_column; c < end_column; ++c) {
            const bool is_b = ((mask >> (15 - (4 * r + c))) & 1) != 0;
            if (is_b) {
                row[c] = colour_b;
            } else if (!only_b) {
                row[c] = colour_a;
            }
        }
    }
}

}  // namespace

void DrawBlocks(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip) {
    const PictureArea area = AreaInPicture(target, position, source, clip);
    if (area.IsEmpty()) return;
    const int64_t blocks_across = (int64_t{source.info.width} + 3) / kBlockSide;
    const int64_t blocks_held = static_cast<int64_t>(source.size) / kBlockBytes;
    for (int64_t block_y = area.top / kBlockSide; block_y * kBlockSide < area.bottom; ++block_y) {
        for (int64_t block_x = area.left / kBlockSide; block_x * kBlockSide < area.right; ++block_x) {
            const int64_t index = block_y * blocks_across + block_x;
            if (index >= blocks_held) return;  // the data ends the picture
            DrawBlock(target, position, block_x * kBlockSide, block_y * kBlockSide,
                      source.data + index * kBlockBytes, area, false);
        }
    }
}

void DrawSparseBlocks(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip) {
    const PictureArea area = AreaInPicture(target, position, source, clip);
    if (area.IsEmpty()) return;
    const int64_t aligned_left = area.left & ~(kBlockSide - 1);
    const int64_t aligned_top = area.top & ~(kBlockSide - 1);
    const uint8_t* word = source.data;
    const uint8_t* const end = source.data + source.size;
    int64_t x = 0;
    int64_t y = 0;
    uint8_t key = 0;
    while (end - word >= kBlockBytes) {
        const uint8_t b0 = word[0], b1 = word[1], b2 = word[2], b3 = word[3];
        word += kBlockBytes;
        if (b0 == 0xFF && b1 == 0 && b2 == 0 && b3 == 0) return;
        if (b0 == 0xFE) {
            key = b1;
            continue;
        }
        int64_t count = int64_t{b0} * 256 + b1;
        if (b2 != 0) {
            y += kBlockSide * b2;
            x = kBlockSide * b3;
        } else {
            x += kBlockSide * b3;
        }
        if (y >= area.bottom) return;
        const int64_t held = (end - word) / kBlockBytes;
        const bool cut_short = count > held;
        count = std::min(count, held);
        // Runs wholly above, right of or left of the area move on without
        // being read, past all of their blocks, so every clip decodes the same.
        int64_t skipped = 0;
        if (y < aligned_top || x >= area.right) {
            skipped = count;
        } else if (x < aligned_left) {
            skipped = std::min(count, (aligned_left - x) / kBlockSide);
        }
        x += skipped * kBlockSide;
        word += skipped * kBlockBytes;
        for (int64_t i = skipped; i < count; ++i, word += kBlockBytes) {
            if (x >= area.right) {
                x += (count - i) * kBlockSide;
                word += (count - i) * kBlockBytes;
                break;
            }
            DrawBlock(target, position, x, y, word, area, word[0] == key);
            x += kBlockSide;
        }
        if (cut_short) return;
    }
}

}  // namespace vardo
