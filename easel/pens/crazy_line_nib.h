#pragma once
// The crazy line (pen 9): one of sixteen small pictures, whose outline
// takes the foreground colour and whose inside the current colour, stamped
// only once the path is more than the picture's width or height from the
// last one, so that the pictures stand apart along the path. The size code
// does not change it.

#include <cstdint>

#include "easel/pens/nib.h"

namespace vardo {

inline constexpr int32_t kCrazyLineShapeCount = 16;

class CrazyLineNib final : public Nib {
public:
    Rect Stamp(Point& last, Point point, Bitmap& overlay, Point reference, bool force) override;
    ToolCode Code() const override { return ToolCode::kCrazyLine; }

    int32_t Shape() const { return shape_; }
    // An index outside 0..15 names no shape and is ignored.
    void SetShape(int32_t index);

private:
    int32_t shape_ = 0;
};

}  // namespace vardo
