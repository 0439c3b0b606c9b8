#pragma once
// The two disc-shaped nibs, stamped at every point of the path: a disc of
// 3 (the full square), 9 or 15 pixels across by the size code. The disc
// brush (pen 2) paints it in the pattern rule's colours, the eraser
// (pen 11) in the background colour.

#include "easel/pens/nib.h"

namespace vardo {

class DiscNib final : public Nib {
public:
    Rect Stamp(Point& last, Point point, Bitmap& overlay, Point reference, bool force) override;
    ToolCode Code() const override { return ToolCode::kDiscBrush; }
};

class EraserNib final : public Nib {
public:
    Rect Stamp(Point& last, Point point, Bitmap& overlay, Point reference, bool force) override;
    ToolCode Code() const override { return ToolCode::kEraser; }
};

}  // namespace vardo
