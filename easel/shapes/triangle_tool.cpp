/*
 * Builds a triangle from three clicks and redraws it in the overlay as the mouse moves between
 * them. The state names the vertex that the next click sets; vertices not yet set share one point,
 * so the preview starts as a dot, becomes a line and then a triangle. Each later redraw clears the
 * overlay, draws outline and fill, and shows the old extent together with the new box. The third
 * click ends the tracking but leaves the triangle in the overlay, and the click that starts
 * another one commits it.
 */
#include "easel/shapes/triangle_tool.h"

#include <algorithm>
#include <cmath>

#include "easel/surface/bresenham_line.h"
#include "easel/shapes/row_extents.h"
#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "engine/runtime/core/numeric.h"

namespace vardo {

Point EquilateralVertex(Point first, Point second, Point mouse) {
    constexpr double kSixtyDegrees = 1.0471975511666667;
    const double cosine = std::cos(kSixtyDegrees);
    const double sine = std::sin(kSixtyDegrees);
    const double dx = static_cast<double>(second.x) - first.x;
    const double dy = static_cast<double>(second.y) - first.y;
    // The edge turned by +60 and by -60 degrees about the first vertex.
    const double x1 = first.x + dx * cosine - dy * sine;
    const double y1 = first.y + dx * sine + dy * cosine;
    const double x2 = first.x + dx * cosine + dy * sine;
    const double y2 = first.y - dx * sine + dy * cosine;
    const auto distance = [&mouse](double x, double y) {
        return (x - mouse.x) * (x - mouse.x) + (y - mouse.y) * (y - mouse.y);
    };
    // Either candidate completes an equilateral triangle on the edge, and the one nearer the mouse
    // wins; squared distances are enough to compare. For the edge (0, 0) to (10, 0) they are about
    // (5, 8.66) and (5, -8.66), and a mouse at (5, 20) picks the first.
    const bool first_side = distance(x2, y2) > distance(x1, y1);
    return Point(SaturatingToShort((first_side ? x1 : x2) + 0.5), SaturatingToShort((first_side ? y1 : y2) + 0.5));
}

Rect DrawTriangle(Bitmap& overlay, Point p1, Point p2, Point p3) {
    const ImagePixels pixels(overlay);
    const uint8_t outline = CurrentEaselSettings().foreground_colour;
    const int32_t width = pixels.Width();
    const int32_t height = pixels.Height();
    const int32_t top = std::min({int16_t(p1.y), int16_t(p2.y), int16_t(p3.y)});
    const int32_t bottom = std::max({int16_t(p1.y), int16_t(p2.y), int16_t(p3.y)});
    RowExtents rows(top, bottom - top + 1, width);
    const auto edges = [&] {
        const auto visit = [&](int32_t x, int32_t y) {
            if (x > 0 && x < width && y > 0 && y < height) pixels.Set(x, y, outline);
            // Points off the image still widen their row, with the column clamped, so a triangle
            // cut off at the side is filled up to the border. On the left the span then starts at
            // 0 and the fill at 1, which leaves column 0 unpainted, as the edges do.
            rows.Widen(y, x <= 0 ? 0 : x, std::min(x, width));
        };
        TraceLine(p1, p2, visit);
        TraceLine(p2, p3, visit);
        TraceLine(p3, p1, visit);
    };
    edges();
    // The top and bottom rows are left to the edges, so a triangle of one or two rows has no fill.
    for (int32_t entry = 1; entry < rows.Rows() - 1; ++entry) {
        const int32_t y = top + entry;
        if (y > 0 && y < height) rows.FillBetween(pixels, entry);
    }
    // Again, so that no edge pixel is lost under the fill.
    edges();
    const int32_t left = std::min({p1.x, p2.x, p3.x});
    const int32_t up = std::min({p1.y, p2.y, p3.y});
    // The size is the difference between the extremes, so three equal points give 0 by 0. Callers
    // grow the box by one before showing it.
    return Rect(left, up, std::max({p1.x, p2.x, p3.x}) - left, std::max({p1.y, p2.y, p3.y}) - up);
}

Point TriangleTool::ThirdVertex(Point point) const {
    return constrain_ ? EquilateralVertex(vertices_[0], vertices_[1], point) : point;
}

Rect TriangleTool::MouseDown(const ToolContext& context, Point point) {
    // The second and third clicks wipe the triangle the mouse last left,
    // which need not be where the click puts it: its area is shown again.
    Rect area;
    switch (state_) {
        case State::kFirstVertex:
            active_ = true;
            context.document.CommitOverlay();
            vertices_[0] = vertices_[1] = vertices_[2] = point;
            state_ = State::kSecondVertex;
            break;
        case State::kSecondVertex:
            area = CurrentEaselSettings().overlay_extent;
            FillImage(context.overlay, 0);
            vertices_[1] = vertices_[2] = point;
            state_ = State::kThirdVertex;
            break;
        case State::kThirdVertex:
            area = CurrentEaselSettings().overlay_extent;
            FillImage(context.overlay, 0);
            vertices_[2] = ThirdVertex(point);
            state_ = State::kFirstVertex;
            // The mouse up that follows this click finds active_ false and so cannot move the
            // finished vertex.
            active_ = false;
            break;
    }
    const Rect box = DrawTriangle(context.overlay, vertices_[0], vertices_[1], vertices_[2]);
    area.Unite(GrownByOne(box));
    return ShowOverlayArea(context, area);
}

// Releasing the button only moves the vertex still being placed. It takes another mouse down to
// fix it, so a drag does not set two vertices.
Rect TriangleTool::MouseUp(const ToolContext& context, Point point) { return Follow(context, point); }

Rect TriangleTool::MouseMoved(const ToolContext& context, Point point) { return Follow(context, point); }

Rect TriangleTool::Follow(const ToolContext& context, Point point) {
    if (!active_) return Rect();
    FillImage(context.overlay, 0);
    if (state_ == State::kSecondVertex) {
        vertices_[1] = vertices_[2] = point;
    } else if (state_ == State::kThirdVertex) {
        vertices_[2] = ThirdVertex(point);
    }
    const Rect box = DrawTriangle(context.overlay, vertices_[0], vertices_[1], vertices_[2]);
    // The area the triangle left and the one it covers now.
    Rect area = CurrentEaselSettings().overlay_extent;
    area.Unite(GrownByOne(box));
    return ShowOverlayArea(context, area);
}

// Only an unfinished triangle is discarded. After the third click active_ is false, and the
// finished one stays in the overlay.
Rect TriangleTool::Finish(const ToolContext& context, FinishReason) {
    if (active_) context.document.DiscardOverlay(context.target);
    active_ = false;
    state_ = State::kFirstVertex;
    return GrownByOne(CurrentEaselSettings().overlay_extent);
}

}  // namespace vardo
