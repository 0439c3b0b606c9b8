// The triangle's three clicks, its removal when unfinished, the
// equilateral snap, and the edges and fill that leave row and column 0
// alone.

#include <gtest/gtest.h>

#include <vector>

#include "easel/surface/easel_settings.h"
#include "tests/easel/shapes/shape_fixture.h"

namespace vardo {
namespace {

using test_support::GridOf;
using test_support::PixelAt;

// Places triangles vertex by vertex and checks what shows at each stage. A press fixes a vertex,
// and until the third one the open vertex follows the mouse, with the unfinished shape redrawn on
// the overlay. Choosing another tool or clearing takes an unfinished triangle away, while a
// finished one stays like any other shape. The equilateral tool takes the same three clicks but
// works out its last vertex from the first two.
class TriangleTest : public test_support::ShapeFixture {
protected:
    TriangleTest() { tools.Use(triangle); }

    // There is no move before the press, so the vertex has to come from the press's own point.
    void Click(Point point) {
        document.MouseDown(target, point);
        document.MouseUp(target, point);
    }
};

constexpr uint8_t kOutline = 254;
constexpr uint8_t kCurrent = 3;

TEST_F(TriangleTest, TheFirstClickShowsNothingAndTheVerticesFollowTheMouse) {
    EXPECT_EQ(document.MouseDown(target, Point(20, 20)), Rect(19, 19, 2, 2));
    EXPECT_EQ(document.MouseUp(target, Point(20, 20)), Rect(19, 19, 2, 2));
    EXPECT_TRUE(PointsOf(overlay, kOutline).empty());

    // The second vertex follows the mouse: a line from the first.
    EXPECT_EQ(document.MouseMoved(target, Point(40, 20)), Rect(19, 19, 22, 2));
    // A traced line leaves out its start: the way out visits columns 21 to 40 and the way back 39
    // to 20, together 21 pixels.
    EXPECT_EQ(PointsOf(overlay, kOutline).size(), 21u) << "the line there and back, which ends on the first vertex";
    document.MouseDown(target, Point(40, 20));
    document.MouseMoved(target, Point(30, 40));
    // The fill is there while the third vertex still follows the mouse, before the click that
    // fixes it.
    EXPECT_EQ(PixelAt(overlay, 30, 30), kCurrent);
    document.MouseDown(target, Point(30, 40));
    // Finished: moves do nothing more.
    EXPECT_EQ(document.MouseMoved(target, Point(5, 5)), Rect());
    EXPECT_EQ(PixelAt(overlay, 30, 40), kOutline);
}

TEST_F(TriangleTest, ChoosingAnotherToolRemovesTheUnfinishedTriangle) {
    Click(Point(10, 10));
    Click(Point(40, 10));
    document.MouseMoved(target, Point(25, 35));
    ASSERT_FALSE(PointsOf(target, kOutline).empty());
    const Rect area = document.SelectTool(target, static_cast<int32_t>(ToolCode::kRectangle));
    // One pixel beyond the vertices on every side: columns 9 to 41 and rows 9 to 36.
    EXPECT_TRUE(area.Contains(Rect(9, 9, 33, 28))) << "the area the triangle left";
    EXPECT_EQ(GridOf(overlay), PixelGrid(64, 48, 0));
    EXPECT_EQ(GridOf(target), PixelGrid(64, 48, 255));
    EXPECT_EQ(&tools.CurrentTool(), &rectangle);

    // A finished one stays.
    tools.Use(triangle);
    Click(Point(10, 10));
    Click(Point(40, 10));
    Click(Point(25, 35));
    document.SelectTool(target, static_cast<int32_t>(ToolCode::kRectangle));
    EXPECT_EQ(PixelAt(overlay, 25, 35), kOutline);
}

TEST_F(TriangleTest, ClearingRemovesTheUnfinishedTriangleAndClearsTheCanvas) {
    working.Pixels()[3 * working.Info().stride + 4] = 7;
    const PixelGrid drawing = GridOf(working);
    Click(Point(10, 10));
    Click(Point(40, 10));
    document.MouseMoved(target, Point(25, 35));
    // The unfinished triangle must be gone before the clear is laid down, or the undo could bring
    // it back.
    document.Clear(target);
    EXPECT_EQ(GridOf(target), PixelGrid(64, 48, 255));
    // Undo brings back the drawing, without the triangle.
    document.Undo(target);
    EXPECT_EQ(GridOf(working), drawing);
    EXPECT_EQ(GridOf(target), drawing);
}

TEST_F(TriangleTest, AClickAwayFromTheLastMoveLeavesNoTraceOfTheTriangleThere) {
    // The mouse's last move and the click that follows need not agree.
    document.Refresh(target);
    Click(Point(10, 10));
    document.MouseMoved(target, Point(60, 44));
    // The line was last drawn to (60, 44), far outside the new one to (20, 12), so the press must
    // refresh the old area as well.
    document.MouseDown(target, Point(20, 12));
    EXPECT_EQ(GridOf(target), Shown()) << "the second click";
    document.MouseUp(target, Point(20, 12));
    document.MouseMoved(target, Point(2, 46));
    document.MouseDown(target, Point(30, 30));
    EXPECT_EQ(GridOf(target), Shown()) << "the third click";

    tools.Use(equilateral);
    Click(Point(20, 24));
    Click(Point(44, 24));
    // Above the edge, then a click below it: the apex changes sides.
    document.MouseMoved(target, Point(32, 2));
    // The edge is 24 long and the height 20.78, so the apex jumps from (32, 3) to (32, 45) and the
    // upper triangle must be erased.
    document.MouseDown(target, Point(32, 46));
    EXPECT_EQ(GridOf(target), Shown()) << "the equilateral's third click";
}

TEST(EquilateralVertexTest, TheApexLandsOnTheMousesSide) {
    const struct {
        Point first, second, mouse, apex;
    } cases[] = {
        {Point(40, 60), Point(80, 60), Point(60, 20), Point(60, 25)},    // 60 - 34.64, rounded
        {Point(40, 60), Point(80, 60), Point(60, 100), Point(60, 95)},   // 60 + 34.64
        {Point(50, 10), Point(50, 50), Point(90, 30), Point(85, 30)},
        {Point(50, 10), Point(50, 50), Point(0, 30), Point(15, 30)},
        // Rounded by adding a half and cutting towards zero.
        {Point(2, 10), Point(2, 50), Point(-10, 30), Point(-32, 30)},
    };
    // The mouse picks a side and nothing more. In the last case x is 2 - 34.64 = -32.64; adding a
    // half gives -32.14, which is cut to -32 and not rounded to -33.
    for (const auto& c : cases) {
        EXPECT_EQ(EquilateralVertex(c.first, c.second, c.mouse), c.apex) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST_F(TriangleTest, TheEquilateralToolSnapsItsThirdVertex) {
    tools.Use(equilateral);
    Click(Point(10, 40));
    Click(Point(50, 40));
    // The height over an edge of 40 is 34.64, so the vertex is (30, 5) and not the clicked point.
    Click(Point(33, 2));
    EXPECT_EQ(PixelAt(overlay, 30, 5), kOutline);
    EXPECT_EQ(PixelAt(overlay, 33, 2), 0);
}

TEST_F(TriangleTest, EdgesAndFillLeaveRowAndColumnZeroAlone) {
    Click(Point(0, 0));
    Click(Point(30, 0));
    Click(Point(0, 30));
    for (int32_t i = 0; i < 48; ++i) EXPECT_EQ(PixelAt(overlay, 0, i), 0) << "column 0, row " << i;
    for (int32_t i = 0; i < 64; ++i) EXPECT_EQ(PixelAt(overlay, i, 0), 0) << "row 0, column " << i;
    // The vertices put two edges on row 0 and column 0, which stay empty; the third runs where x +
    // y = 30, through (15, 15).
    EXPECT_EQ(PixelAt(overlay, 15, 15), kOutline);
    EXPECT_EQ(PixelAt(overlay, 1, 1), kCurrent);
    EXPECT_EQ(PixelAt(overlay, 5, 10), kCurrent);
}

}  // namespace
}  // namespace vardo
