#pragma once
// The fill (tool 10): mouse down floods the area of the clicked pixel's
// colour, 4-connected (a diagonal gap lets nothing through), with the
// current colour and texture. The texture is anchored at the click, not at
// the image's corner, so that the same click always fills the same pattern.
//
// The area is walked a row span at a time, first in first out: each span
// queues one point for each run of fillable pixels in the rows above and
// below it. Filled pixels are marked in a mask of the fill's own rather than
// read back from the overlay, so that a fill in colour 0, which leaves the
// overlay empty, still ends.

#include <cstdint>
#include <vector>

#include "easel/surface/easel_tool.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class FillTool final : public EaselTool {
public:
    ToolCode Code() const override { return ToolCode::kFill; }
    // Commits the operation before, then fills; answers the union of the
    // spans' rectangles, which becomes the overlay extent.
    Rect MouseDown(const ToolContext& context, Point point) override;

    Point Seed() const { return seed_; }

private:
    // A queue that takes from its front without moving what stays in it.
    class PointQueue {
    public:
        void Clear() {
            points_.clear();
            front_ = 0;
        }
        bool IsEmpty() const { return front_ == points_.size(); }
        void Push(Point point) { points_.push_back(point); }
        Point Take();

    private:
        std::vector<Point> points_;
        size_t front_ = 0;
    };

    PointQueue queue_;
    Point seed_;
    // One byte a pixel of the image, non-zero once filled.
    std::vector<uint8_t> filled_;
};

}  // namespace vardo
