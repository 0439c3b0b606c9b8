#include "easel/shapes/rubber_band_tool.h"

#include <cstdlib>

#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"

namespace vardo {

Point ConstrainedCorner(Point anchor, Point current) {
    const int32_t across = std::abs(int32_t{static_cast<int16_t>(current.x - anchor.x)});
    const int32_t down = std::abs(int32_t{static_cast<int16_t>(current.y - anchor.y)});
    if (across > down) {
        current.x = current.x > anchor.x ? anchor.x + down : anchor.x - down;
    } else {
        current.y = current.y > anchor.y ? anchor.y + across : anchor.y - across;
    }
    return current;
}

Rect RubberBandTool::MouseDown(const ToolContext& context, Point point) {
    dragging_ = true;
    context.document.CommitOverlay();
    anchor_ = current_ = point;
    bounds_ = Rect(anchor_, Size());
    DrawShape(context.overlay, bounds_);
    return ShowOverlayArea(context, GrownByOne(bounds_));
}

Rect RubberBandTool::MouseMoved(const ToolContext& context, Point point) {
    if (!dragging_) return Rect();
    return Stretch(context, point, true);
}

Rect RubberBandTool::MouseUp(const ToolContext& context, Point point) {
    const bool ends_drag = dragging_;
    dragging_ = false;
    return Stretch(context, point, ends_drag);
}

Rect RubberBandTool::Stretch(const ToolContext& context, Point point, bool dragging) {
    FillImage(context.overlay, 0);
    // Each bounding rectangle is grown before the union, so that a shape of
    // no width or height (a click, a straight line) stays inside the area.
    Rect area = GrownByOne(bounds_);
    // Without a drag the overlay held whatever came before (a clear, another
    // tool's shape), not this shape: the area it covered is shown again.
    if (!dragging) area.Unite(CurrentEaselSettings().overlay_extent);
    current_ = constrain_ ? ConstrainedCorner(anchor_, point) : point;
    bounds_ = Rect(anchor_, Size(current_.x - anchor_.x, current_.y - anchor_.y));
    DrawShape(context.overlay, bounds_);
    area.Unite(GrownByOne(bounds_));
    return ShowOverlayArea(context, area);
}

}  // namespace vardo
