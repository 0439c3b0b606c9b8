#pragma once
// The pen, the easel's freehand tool: one for each of the codes 0 (spray),
// 1 (bar), 2 (disc brush), 9 (crazy line) and 11 (eraser), each carrying
// the nib of its code. Mouse down commits the operation before and starts
// a stroke without drawing; each move while the button is down stamps the
// nib along the line from the last point stamped, in the overlay, and the
// overlay extent grows over the stroke, so that the whole stroke is one
// step of undo. The size code, the texture and the colours are read at
// every stamp; the crazy line's shape stays from stroke to stroke.

#include <cstdint>
#include <memory>

#include "easel/pens/crazy_line_nib.h"
#include "easel/pens/nib.h"
#include "easel/surface/easel_tool.h"

namespace vardo {

class PenTool final : public EaselTool {
public:
    // A code without a nib of its own gives a pen that draws nothing.
    explicit PenTool(ToolCode code);

    ToolCode Code() const override { return code_; }
    Rect MouseEntered(const ToolContext& context, Point point) override;
    Rect MouseExited(const ToolContext& context, Point point) override;
    Rect MouseDown(const ToolContext& context, Point point) override;
    Rect MouseUp(const ToolContext& context, Point point) override;
    Rect MouseMoved(const ToolContext& context, Point point) override;

    // The crazy line's shape, 0..15 (any other index is ignored); nothing
    // for the other pens.
    void SetCrazyLineShape(int32_t index);
    // -1 for a pen without the crazy line.
    int32_t CrazyLineShape() const { return crazy_line_ != nullptr ? crazy_line_->Shape() : -1; }

private:
    // Stamps along the line to the point, then goes on from the last point
    // stamped; renders and answers what changed, the extent grown over it.
    Rect StrokeTo(const ToolContext& context, Point point);

    ToolCode code_;
    std::unique_ptr<Nib> nib_;
    CrazyLineNib* crazy_line_ = nullptr;
    bool drawing_ = false;
    Point last_;
};

// Stamps the nib at each point of the line from `last` to the point (the
// start left out), with the reference point (0, 0) and no force; `last`
// ends as the nib left it, the last point stamped. Answers the union of
// the stamps' rectangles.
Rect StampLine(Nib& nib, Point& last, Point to, Bitmap& overlay);

}  // namespace vardo
