#include "easel/pens/pen_tool.h"

#include <utility>

#include "easel/pens/bar_nib.h"
#include "easel/pens/disc_nibs.h"
#include "easel/pens/spray_nib.h"
#include "easel/surface/bresenham_line.h"
#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"

namespace vardo {
namespace {

// The spray and the crazy line always stamp here, however near the last point.
constexpr Point kReferencePoint(0, 0);

// A mouse on the stage is never this far beyond the image, whatever the
// zoom; a point from further off (only a script sends one) is brought this
// near, so that the stroke's line stays short and its sums in range.
constexpr int32_t kReach = 1024;

Point WithinReach(Point point, const Bitmap& overlay) {
    const Rect reach(-kReach, -kReach, overlay.Width() + 2 * kReach, overlay.Height() + 2 * kReach);
    reach.ClampPoint(point);
    return point;
}

}  // namespace

PenTool::PenTool(ToolCode code) : code_(code) {
    switch (code) {
        case ToolCode::kSpray: nib_ = std::make_unique<SprayNib>(); break;
        case ToolCode::kBar: nib_ = std::make_unique<BarNib>(); break;
        case ToolCode::kDiscBrush: nib_ = std::make_unique<DiscNib>(); break;
        case ToolCode::kEraser: nib_ = std::make_unique<EraserNib>(); break;
        case ToolCode::kCrazyLine: {
            auto crazy_line = std::make_unique<CrazyLineNib>();
            crazy_line_ = crazy_line.get();
            nib_ = std::move(crazy_line);
            break;
        }
        default: break;
    }
}

void PenTool::SetCrazyLineShape(int32_t index) {
    if (crazy_line_ != nullptr) crazy_line_->SetShape(index);
}

Rect PenTool::MouseEntered(const ToolContext& context, Point point) {
    last_ = WithinReach(point, context.overlay);
    return Rect();
}

Rect PenTool::MouseExited(const ToolContext& context, Point point) {
    last_ = WithinReach(point, context.overlay);
    return Rect();
}

Rect PenTool::MouseDown(const ToolContext& context, Point point) {
    // A click alone leaves no mark: the line from the point to itself
    // stamps nothing, and the extent stays that of the operation before.
    context.document.CommitOverlay();
    drawing_ = true;
    last_ = WithinReach(point, context.overlay);
    return Rect();
}

Rect PenTool::MouseMoved(const ToolContext& context, Point point) {
    if (!drawing_) return Rect();
    return StrokeTo(context, point);
}

Rect PenTool::MouseUp(const ToolContext& context, Point point) {
    const Rect changed = MouseMoved(context, point);
    drawing_ = false;
    return changed;
}

Rect PenTool::StrokeTo(const ToolContext& context, Point point) {
    if (nib_ == nullptr) return Rect();
    const Rect changed = StampLine(*nib_, last_, WithinReach(point, context.overlay), context.overlay);
    // The extent still holds the operation before, already committed:
    // undo throws away the whole stroke and nothing else.
    CurrentEaselSettings().overlay_extent.Unite(changed);
    context.document.Render(changed, context.target);
    return changed;
}

Rect StampLine(Nib& nib, Point& last, Point to, Bitmap& overlay) {
    Rect changed;
    TraceLine(last, to, [&](int32_t x, int32_t y) {
        changed.Unite(nib.Stamp(last, Point(x, y), overlay, kReferencePoint, false));
    });
    return changed;
}

}  // namespace vardo
