#pragma once
// Enlarging and shrinking raw 8-bit pictures by 2 or 4, for the canvas's
// zoomed views, the selection's scaling and the print preview.
//
// Factor 2 or 4 enlarges: source pixel (i, j) of the source rectangle
// becomes the f x f block at point + (f i, f j). Factor -2 or -4 shrinks:
// destination pixel point + (k, l) takes the majority colour of the n x n
// source block at the rectangle's origin + (n k, n l) (the last blocks of a
// row or column are narrower when the size is no multiple of n); the
// background colour is not counted, the colour seen first in row order wins
// a tie, and a block all of the background colour gives it. Any other
// factor draws nothing.
//
// The source rectangle is first clipped to the source. Then, as the
// drawings were always made: an enlargement cut at the right edge keeps
// ceil((destination width - x) / f) columns, and a shrink whose columns
// reach the right edge keeps n (destination width - x - 1) source columns,
// so it stops one column short of the edge; the same at the bottom. A clip
// that leaves no columns or rows draws nothing, and no pixel outside the
// destination is written.

#include <cstdint>

#include "engine/devices/pictures/pixel_views.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

void ZoomBlit(const PictureSource& source, const PixelTarget& destination, Rect source_rect, Point point,
              int32_t factor, uint8_t background);

// The same, except that an enlarged source pixel of the key colour leaves its
// block as it was, and a shrink counts neither the background colour nor the
// key: a block of nothing else leaves its destination pixel as it was.
void ZoomBlitKeyed(const PictureSource& source, const PixelTarget& destination, Rect source_rect, Point point,
                   int32_t factor, uint8_t background, uint8_t key);

}  // namespace vardo
