#pragma once
// The geometry of the invisible zones laid over a tile: a shape is a
// rectangle, a polygon, or a rectangle that bounds a polygon, in the tile
// picture's own coordinates (origin at its top-left corner, y downward).
// Every test is in whole numbers.

#include <cstdint>
#include <optional>
#include <vector>

namespace vardo {

// Its left and top edges are inside it, its right and bottom edges outside.
// A negative width or height is turned round by moving the origin.
struct HitRect {
    HitRect(int32_t x, int32_t y, int32_t width, int32_t height);

    bool Contains(int32_t px, int32_t py) const;

    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct HitVertex {
    int32_t x;
    int32_t y;
    bool operator==(const HitVertex&) const = default;
};

// Closed by itself: the last vertex joins the first. Even-odd rule: an edge
// counts when the point's row lies in its half-open span of rows (the lower
// end in, the upper out) and the point lies left of the edge's crossing of
// that row, the crossing cut toward zero; fewer than three vertices contain
// nothing.
class HitPolygon {
public:
    void AddVertex(int32_t x, int32_t y) { vertices_.push_back({x, y}); }
    const std::vector<HitVertex>& Vertices() const { return vertices_; }
    bool Contains(int32_t px, int32_t py) const;

private:
    std::vector<HitVertex> vertices_;
};

class HitShape {
public:
    // No rectangle and no polygon yet.
    HitShape() = default;
    HitShape(int32_t x, int32_t y, int32_t width, int32_t height) : rect_(HitRect(x, y, width, height)) {}

    // The polygon is made with its first vertex.
    void AddVertex(int32_t x, int32_t y);

    // With a rectangle: inside it, and inside the polygon when there is
    // one. Without: inside the polygon; false with neither.
    bool Contains(int32_t x, int32_t y) const;

    const std::optional<HitRect>& Rect() const { return rect_; }
    const std::optional<HitPolygon>& Polygon() const { return polygon_; }

private:
    std::optional<HitRect> rect_;
    std::optional<HitPolygon> polygon_;
};

}  // namespace vardo
