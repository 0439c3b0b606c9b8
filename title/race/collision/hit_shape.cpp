/*
 * Tests whether a point lies in a rectangle, a polygon or both, asking the rectangle first because
 * it can spare the walk round the polygon.
 */
#include "title/race/collision/hit_shape.h"

namespace vardo {

HitRect::HitRect(int32_t rx, int32_t ry, int32_t rwidth, int32_t rheight)
    : x(rx), y(ry), width(rwidth), height(rheight) {
    if (width < 0) {
        // x = 10 with width -4 becomes x = 6 with width 4.
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
}

bool HitRect::Contains(int32_t px, int32_t py) const {
    // In 64 bits, so that a rectangle near the end of the range wraps nowhere.
    return px >= x && int64_t{px} < int64_t{x} + width && py >= y && int64_t{py} < int64_t{y} + height;
}

bool HitPolygon::Contains(int32_t px, int32_t py) const {
    const size_t count = vertices_.size();
    if (count < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const int64_t xi = vertices_[i].x, yi = vertices_[i].y;
        const int64_t xj = vertices_[j].x, yj = vertices_[j].y;
        // The two halves take edges that run down and edges that run up. A level edge fits
        // neither, and where two edges carry on in the same direction through a vertex, only one
        // of them counts on that row, so inside is not flipped twice.
        if ((yi <= py && py < yj) || (yj <= py && py < yi)) {
            // C++ division cuts toward zero; yj - yi is never 0 here.
            if (px < xi + (py - yi) * (xj - xi) / (yj - yi)) inside = !inside;
        }
    }
    return inside;
}

void HitShape::AddVertex(int32_t x, int32_t y) {
    if (!polygon_) polygon_.emplace();
    polygon_->AddVertex(x, y);
}

bool HitShape::Contains(int32_t x, int32_t y) const {
    if (rect_) {
        if (!rect_->Contains(x, y)) return false;
        return !polygon_ || polygon_->Contains(x, y);
    }
    return polygon_ && polygon_->Contains(x, y);
}

}  // namespace vardo
