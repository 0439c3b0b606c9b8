#pragma once
// The ellipse (tool 6) and the circle (tool 5): a midpoint-ellipse outline
// in the foreground colour, filled by the texture between its sides.

#include "easel/shapes/rubber_band_tool.h"

namespace vardo {

class EllipseTool final : public RubberBandTool {
public:
    // Constrained: the circle.
    explicit EllipseTool(bool constrain) : RubberBandTool(constrain) {}
    ToolCode Code() const override { return Constrains() ? ToolCode::kCircle : ToolCode::kEllipse; }

private:
    void DrawShape(Bitmap& overlay, const Rect& bounds) const override;
};

// The ellipse of semi-axes w / 2 and h / 2 centred in bounds (x, y, w, h).
// Only the rows its outline reached are filled, so a flat one shows little
// more than its outline; a bounding rectangle of size 0 is one pixel.
// Pixels outside the overlay are skipped.
void DrawEllipse(Bitmap& overlay, const Rect& bounds);

}  // namespace vardo
