#pragma once
// The drag that the rectangle and the ellipse share: mouse down anchors
// the shape, each move while dragging redraws it from the anchor to the
// point, and mouse up redraws it once more and ends the drag (a mouse up
// without a mouse down draws from the last anchor). Constrained, the
// longer side is cut to the shorter one: a square or a circle.

#include "easel/surface/easel_tool.h"

namespace vardo {

class RubberBandTool : public EaselTool {
public:
    Rect MouseDown(const ToolContext& context, Point point) override;
    Rect MouseUp(const ToolContext& context, Point point) override;
    Rect MouseMoved(const ToolContext& context, Point point) override;

protected:
    explicit RubberBandTool(bool constrain) : constrain_(constrain) {}
    bool Constrains() const { return constrain_; }

private:
    // Draws the shape of the bounding rectangle into the overlay.
    virtual void DrawShape(Bitmap& overlay, const Rect& bounds) const = 0;
    // Redraws the shape from the anchor to the point; `dragging` when a drag
    // drew what the overlay holds.
    Rect Stretch(const ToolContext& context, Point point, bool dragging);

    bool dragging_ = false;
    Point anchor_;
    Point current_;
    Rect bounds_;
    bool constrain_;
};

// The point moved so that the drag from the anchor is as long on both axes,
// the longer cut to the shorter (the distances taken as 16-bit values).
Point ConstrainedCorner(Point anchor, Point current);

}  // namespace vardo
