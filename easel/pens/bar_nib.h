#pragma once
// The textured bar (pen 1): an upright bar of 1 x 3, 3 x 9 or 5 x 14
// pixels by the size code, every pixel in the pattern rule's colour,
// stamped at every point of the path.

#include "easel/pens/nib.h"

namespace vardo {

class BarNib final : public Nib {
public:
    Rect Stamp(Point& last, Point point, Bitmap& overlay, Point reference, bool force) override;
    ToolCode Code() const override { return ToolCode::kBar; }
};

}  // namespace vardo
