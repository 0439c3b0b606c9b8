/*
 * Keeps the outermost columns reported for each row of a shape and textures the gap between them,
 * once the whole outline has been reported.
 */
#include "easel/shapes/row_extents.h"

#include <algorithm>

#include "easel/surface/easel_settings.h"
#include "easel/surface/textures.h"

namespace vardo {

// Each span starts reversed, so an untouched row would run from width + 1 to -1 and fills nothing.
// A negative row count gives an empty table.
RowExtents::RowExtents(int32_t top, int32_t rows, int32_t image_width)
    : top_(top),
      leftmost_(static_cast<size_t>(std::max(rows, 0)), image_width),
      rightmost_(static_cast<size_t>(std::max(rows, 0)), 0) {}

void RowExtents::Widen(int32_t y, int32_t left, int32_t right) {
    const int64_t entry = int64_t{y} - top_;
    if (entry < 0 || entry >= Rows()) return;
    leftmost_[entry] = std::min(leftmost_[entry], left);
    rightmost_[entry] = std::max(rightmost_[entry], right);
}

void RowExtents::FillBetween(const ImagePixels& pixels, int32_t entry) const {
    const int32_t y = top_ + entry;
    if (y < 0 || y >= pixels.Height()) return;
    const EaselSettings& settings = CurrentEaselSettings();
    const Texture& texture = CurrentTexture();
    // The row is written through a bare pointer, so these limits keep x inside the image. A span
    // of 4 to 9 fills 5 to 8.
    const int32_t first = std::max(leftmost_[entry] + 1, 0);
    const int32_t last = std::min(rightmost_[entry] - 1, pixels.Width() - 1);
    uint8_t* row = pixels.Row(y);
    for (int32_t x = first; x <= last; ++x) row[x] = PatternColour(texture.TexelAt(x, y), settings);
}

}  // namespace vardo
