/*
 * Draws an ellipse by tracing one quarter of its outline and mirroring each point into the other
 * three. The same trace records how far the outline reaches on each row, and the texture is filled
 * between those limits. The trace has to come before the fill, which would otherwise find only
 * empty rows.
 */
#include "easel/shapes/ellipse_tool.h"

#include "easel/shapes/row_extents.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"

namespace vardo {
namespace {

// The midpoint algorithm over one quadrant, from (0, b) to (a, 0), the
// decision values in double precision; plot(x, y) takes each point.
template <typename Plot>
void TraceQuadrant(int32_t a, int32_t b, Plot&& plot) {
    const double a2 = static_cast<double>(a) * a;
    const double b2 = static_cast<double>(b) * b;
    int32_t x = 0;
    int32_t y = b;
    // d is the ellipse equation b2*x*x + a2*y*y - a2*b2 at the midpoint between the next two
    // candidates, here (1, b - 0.5). Below 0 the midpoint lies inside and y stays; otherwise y
    // drops by one. With a = 3 and b = 2 the points are (0, 2), (1, 2), (2, 1) and (3, 0).
    double d = b2 - a2 * b + static_cast<double>((int64_t{a} * a) / 4);
    plot(x, y);
    while (a2 * (y - 0.5) > b2 * (x + 1)) {
        if (d < 0) {
            d += b2 * (2.0 * x + 3);
        } else {
            d += b2 * (2.0 * x + 3) + a2 * (2 - 2.0 * y);
            --y;
        }
        ++x;
        plot(x, y);
    }
    // From here each step goes down one row, so d starts afresh at the midpoint (x + 0.5, y - 1).
    d = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
    while (y > 0) {
        if (d < 0) {
            d += b2 * (2.0 * x + 2) + a2 * (3 - 2.0 * y);
            ++x;
        } else {
            d += a2 * (3 - 2.0 * y);
        }
        --y;
        plot(x, y);
    }
}

}  // namespace

void EllipseTool::DrawShape(Bitmap& overlay, const Rect& bounds) const { DrawEllipse(overlay, bounds); }

void DrawEllipse(Bitmap& overlay, const Rect& bounds) {
    const ImagePixels pixels(overlay);
    const uint8_t outline = CurrentEaselSettings().foreground_colour;
    const int32_t a = bounds.width / 2;
    const int32_t b = bounds.height / 2;
    const int32_t top = static_cast<int16_t>(bounds.y);
    const int32_t centre_x = static_cast<int16_t>(bounds.x) + a;
    const int32_t centre_y = top + b;
    RowExtents rows(top, bounds.height + 1, pixels.Width());
    const auto plot = [&](int32_t x, int32_t y) {
        pixels.Set(centre_x - x, centre_y - y, outline);
        pixels.Set(centre_x + x, centre_y - y, outline);
        pixels.Set(centre_x - x, centre_y + y, outline);
        pixels.Set(centre_x + x, centre_y + y, outline);
        rows.Widen(centre_y - y, centre_x - x, centre_x + x);
        rows.Widen(centre_y + y, centre_x - x, centre_x + x);
    };
    TraceQuadrant(a, b, plot);
    // At height 5, b is 2 and the outline's bottom row is entry 4, which this loop fills as well.
    for (int32_t entry = 1; entry < bounds.height; ++entry) rows.FillBetween(pixels, entry);
    // Again, so that no outline pixel is lost under the fill.
    TraceQuadrant(a, b, plot);
}

}  // namespace vardo
