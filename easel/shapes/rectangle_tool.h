#pragma once
// The rectangle (tool 4) and the square (tool 3): an outline in the
// foreground colour around a textured interior.

#include "easel/shapes/rubber_band_tool.h"

namespace vardo {

class RectangleTool final : public RubberBandTool {
public:
    // Constrained: the square.
    explicit RectangleTool(bool constrain) : RubberBandTool(constrain) {}
    ToolCode Code() const override { return Constrains() ? ToolCode::kSquare : ToolCode::kRectangle; }

private:
    void DrawShape(Bitmap& overlay, const Rect& bounds) const override;
};

// The rectangle of bounds (x, y, w, h), its far edges x + w and y + h
// included. Column 0 is never drawn, and the left edge only when x > 0. The
// interior pixel (x + j, y + i) takes texel ((j - x - 1) mod width,
// (i - y - 1) mod height) of the current texture, as drawings always had it.
void DrawRectangle(Bitmap& overlay, const Rect& bounds);

}  // namespace vardo
