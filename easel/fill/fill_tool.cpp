#include "easel/fill/fill_tool.h"

#include <algorithm>
#include <cstddef>

#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "easel/surface/textures.h"

namespace vardo {
namespace {

// Taken points are dropped from the store once there are this many and
// they are at least half of it, so that a long fill neither shifts the
// queue on every take nor keeps every point it ever queued.
constexpr size_t kDropTakenAfter = 1024;

// One fill: the images, the colour being replaced and the mask.
struct Flood {
    const ImagePixels& working;
    const ImagePixels& overlay;
    int32_t width;
    int32_t height;
    uint8_t colour;
    Point seed;
    const Texture& texture;
    const EaselSettings& settings;
    std::vector<uint8_t>& filled;

    bool Fillable(int32_t x, int32_t y) const {
        return working.Row(y)[x] == colour && filled[static_cast<size_t>(y) * width + x] == 0;
    }
    void Paint(int32_t x, int32_t y) const {
        overlay.Row(y)[x] = PatternColour(texture.TexelAt(x - seed.x, y - seed.y), settings);
        filled[static_cast<size_t>(y) * width + x] = 1;
    }
};

}  // namespace

Point FillTool::PointQueue::Take() {
    const Point point = points_[front_++];
    if (front_ >= kDropTakenAfter && front_ * 2 >= points_.size()) {
        points_.erase(points_.begin(), points_.begin() + static_cast<ptrdiff_t>(front_));
        front_ = 0;
    }
    return point;
}

Rect FillTool::MouseDown(const ToolContext& context, Point point) {
    seed_ = point;
    context.document.CommitOverlay();
    const ImagePixels working(context.working);
    const ImagePixels overlay(context.overlay);
    const int32_t width = std::min(working.Width(), overlay.Width());
    const int32_t height = std::min(working.Height(), overlay.Height());
    if (point.x < 0 || point.x >= width || point.y < 0 || point.y >= height) return Rect();

    filled_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const Flood flood{working, overlay, width, height, working.Row(point.y)[point.x], point,
                      CurrentTexture(), CurrentEaselSettings(), filled_};
    queue_.Clear();
    queue_.Push(point);
    Rect area;
    while (!queue_.IsEmpty()) {
        const Point start = queue_.Take();
        const int32_t y = start.y;
        if (!flood.Fillable(start.x, y)) continue;
        const uint8_t* row = working.Row(y);
        // One point queued for each run of fillable pixels met above and
        // below: the flags are cleared by a pixel that is not fillable.
        bool above = false;
        bool below = false;
        const auto look_around = [&](int32_t x) {
            if (y > 0) {
                const bool fillable = flood.Fillable(x, y - 1);
                if (fillable && !above) queue_.Push(Point(x, y - 1));
                above = fillable;
            }
            if (y + 1 < height) {
                const bool fillable = flood.Fillable(x, y + 1);
                if (fillable && !below) queue_.Push(Point(x, y + 1));
                below = fillable;
            }
        };
        int32_t right = start.x;
        for (int32_t x = start.x + 1; x < width && row[x] == flood.colour; ++x) {
            flood.Paint(x, y);
            look_around(x);
            right = x;
        }
        above = below = false;
        int32_t left = start.x;
        for (int32_t x = start.x; x >= 0 && row[x] == flood.colour; --x) {
            flood.Paint(x, y);
            look_around(x);
            left = x;
        }
        // Two columns left of the span to one right of it, over the row above and its own.
        area.Unite(Rect(left - 2, y - 1, right - left + 4, 2));
    }
    return ShowOverlayArea(context, area);
}

}  // namespace vardo
