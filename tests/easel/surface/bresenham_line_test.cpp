// The line the triangle's edges and the pens walk: every point but the
// start, the major axis x on a tie, and nothing for a line whose major
// coordinate does not change.

#include "easel/surface/bresenham_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

TEST(BresenhamLineTest, VisitsEveryPointButTheStart) {
    const struct {
        Point from, to;
        std::vector<Point> points;
    } cases[] = {
        {Point(0, 0), Point(4, 0), {Point(1, 0), Point(2, 0), Point(3, 0), Point(4, 0)}},
        {Point(0, 0), Point(4, 1), {Point(1, 0), Point(2, 0), Point(3, 1), Point(4, 1)}},
        {Point(0, 0), Point(1, 3), {Point(0, 1), Point(1, 2), Point(1, 3)}},
        // |dx| = |dy|: x is the major axis, a diagonal step each time.
        {Point(0, 0), Point(3, 3), {Point(1, 1), Point(2, 2), Point(3, 3)}},
        {Point(5, 5), Point(2, 4), {Point(4, 5), Point(3, 4), Point(2, 4)}},
        {Point(3, 3), Point(3, 3), {}},
    };
    for (const auto& c : cases) {
        std::vector<Point> visited;
        TraceLine(c.from, c.to, [&visited](int32_t x, int32_t y) { visited.push_back(Point(x, y)); });
        EXPECT_EQ(visited, c.points) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

}  // namespace
}  // namespace vardo
