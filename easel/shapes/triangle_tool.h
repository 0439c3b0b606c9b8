#pragma once
// The triangle (tool 8) and the equilateral triangle (tool 7), placed by
// three clicks: the first fixes a vertex, the second the next, the third
// the last. Between clicks the pending vertex follows the mouse. An
// unfinished triangle goes when the tool is left, the canvas cleared or
// the last step undone.

#include "easel/surface/easel_tool.h"

namespace vardo {

class TriangleTool final : public EaselTool {
public:
    // Constrained: the equilateral triangle.
    explicit TriangleTool(bool constrain) : constrain_(constrain) {}

    ToolCode Code() const override { return constrain_ ? ToolCode::kEquilateralTriangle : ToolCode::kTriangle; }
    Rect MouseDown(const ToolContext& context, Point point) override;
    Rect MouseUp(const ToolContext& context, Point point) override;
    Rect MouseMoved(const ToolContext& context, Point point) override;
    Rect Finish(const ToolContext& context, FinishReason reason) override;

private:
    enum class State { kFirstVertex, kSecondVertex, kThirdVertex };

    Rect Follow(const ToolContext& context, Point point);
    Point ThirdVertex(Point point) const;

    bool active_ = false;
    Point vertices_[3];
    bool constrain_;
    State state_ = State::kFirstVertex;
};

// The apex of the equilateral triangle on the edge first -> second that
// lies on the mouse's side of it.
Point EquilateralVertex(Point first, Point second, Point mouse);

// The triangle's edges in the foreground colour around its texture, rows
// and columns 0 of the image left alone (the texel of pixel (x, y) at
// (x mod width, y mod height)); answers the bounding box of the vertices.
Rect DrawTriangle(Bitmap& overlay, Point p1, Point p2, Point p3);

}  // namespace vardo
