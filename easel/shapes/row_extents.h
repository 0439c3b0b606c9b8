#pragma once
// The per-row span of a shape's outline, which the ellipse and the
// triangle fill between: for each row from the top, the leftmost and the
// rightmost outline column met. A row the outline never reaches keeps
// leftmost = the image width and rightmost = 0, so nothing lies between.

#include <cstdint>
#include <vector>

#include "easel/surface/image_pixels.h"

namespace vardo {

class RowExtents {
public:
    RowExtents(int32_t top, int32_t rows, int32_t image_width);

    int32_t Top() const { return top_; }
    int32_t Rows() const { return static_cast<int32_t>(leftmost_.size()); }
    // Row y of the image widens its span to the columns; rows outside the
    // table are ignored.
    void Widen(int32_t y, int32_t left, int32_t right);
    int32_t Leftmost(int32_t entry) const { return leftmost_[entry]; }
    int32_t Rightmost(int32_t entry) const { return rightmost_[entry]; }

    // Fills the columns strictly between the row's leftmost and rightmost
    // by the pattern rule, the texel of pixel (x, y) at (x mod width, y mod
    // height) of the current texture. Pixels outside the image are skipped.
    void FillBetween(const ImagePixels& pixels, int32_t entry) const;

private:
    int32_t top_;
    std::vector<int32_t> leftmost_;
    std::vector<int32_t> rightmost_;
};

}  // namespace vardo
