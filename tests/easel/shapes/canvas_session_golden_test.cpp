// A scripted drawing session on a 160 x 120 canvas with medium guide
// lines, through the canvas's own events: rectangles, circles and
// triangles in the nine textures, a clear and an undo, zooming in twice
// about a corner, an origin and a reset. The target is checked after each
// step by its golden hash.

#include <gtest/gtest.h>

#include "easel/shapes/ellipse_tool.h"
#include "easel/shapes/rectangle_tool.h"
#include "easel/shapes/triangle_tool.h"
#include "easel/surface/easel_settings.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/easel/shapes/shape_golden_fixture.h"

namespace vardo {
namespace {

// Drives the document through one fixed run of mouse events and compares the whole target with a
// stored hash as it goes. The constructor registers the six tools and paints the blank canvas;
// Take then chooses tool, colour and texture, and Drag or Click makes the shape. The steps build
// on one another, since the document carries the drawing forward, so a changed pixel in an early
// shape can upset the later hashes too. Some hashes are equal on purpose and tie distant steps
// together.
class CanvasSessionGoldenTest : public test_support::CanvasFixture {
protected:
    CanvasSessionGoldenTest() : CanvasFixture(160, 120, 0, Ruling::kMedium) {
        for (EaselTool* tool : std::initializer_list<EaselTool*>{&square, &rectangle, &circle, &ellipse,
                                                                 &equilateral, &triangle}) {
            tools.Add(*tool);
        }
        // Puts the blank paper and its guide lines on the target before the first hash, since an
        // event refreshes just the area it touches.
        document.Refresh(target);
    }

    // The tool, the colour and the texture for the next shape.
    void Take(ToolCode tool, int32_t colour, int32_t texture) {
        document.SelectTool(target, static_cast<int32_t>(tool));
        document.SetColour(target, colour, false);
        CurrentEaselSettings().texture_index = texture;
    }
    void Drag(Point from, Point to) {
        document.MouseDown(target, from);
        document.MouseMoved(target, Point((from.x + to.x) / 2, (from.y + to.y) / 2));
        document.MouseUp(target, to);
    }
    void Click(Point point) {
        // The move comes first, so a triangle's open vertex is already at the point when the mouse
        // goes down.
        document.MouseMoved(target, point);
        document.MouseDown(target, point);
        document.MouseUp(target, point);
    }

    RectangleTool square{true};
    RectangleTool rectangle{false};
    EllipseTool circle{true};
    EllipseTool ellipse{false};
    TriangleTool equilateral{true};
    TriangleTool triangle{false};
    test_support::GoldenScreen screen;
};

TEST_F(CanvasSessionGoldenTest, ShapesInEveryTextureThenClearUndoAndTheView) {
    screen.Expect(target, {"ruled canvas", 0xb7a1d10d83381fd0ull});

    Take(ToolCode::kRectangle, 3, 0);
    Drag(Point(6, 6), Point(46, 36));
    screen.Expect(target, {"rectangle, texture 0", 0xcc3bec60f4e7a110ull});

    Take(ToolCode::kSquare, 40, 1);
    // The sides are 48 and 34, so the square is cut to 34 and its corner lands on (86, 40).
    Drag(Point(52, 6), Point(100, 40));
    screen.Expect(target, {"square, texture 1", 0x984ecc768ed02bbdull});

    Take(ToolCode::kEllipse, 90, 2);
    Drag(Point(104, 6), Point(154, 44));
    screen.Expect(target, {"ellipse, texture 2", 0xaabd66873314153eull});

    Take(ToolCode::kCircle, 130, 3);
    Drag(Point(6, 44), Point(40, 90));
    screen.Expect(target, {"circle, texture 3", 0x6a7796d04d5a1636ull});

    Take(ToolCode::kTriangle, 170, 4);
    Click(Point(50, 50));
    Click(Point(100, 56));
    Click(Point(70, 100));
    screen.Expect(target, {"triangle, texture 4", 0xf8d4a15970b0535eull});

    Take(ToolCode::kEquilateralTriangle, 210, 5);
    Click(Point(104, 112));
    Click(Point(154, 112));
    // This click sets only the apex's side: the edge is 50 long and the height 43.3, so the vertex
    // snaps to (129, 69).
    Click(Point(130, 60));
    screen.Expect(target, {"equilateral triangle, texture 5", 0xad7858bd77a09796ull});

    Take(ToolCode::kRectangle, 60, 6);
    Drag(Point(20, 80), Point(70, 116));
    screen.Expect(target, {"rectangle, texture 6", 0x293b906acc5e3d0aull});

    Take(ToolCode::kEllipse, 100, 7);
    Drag(Point(80, 70), Point(150, 100));
    screen.Expect(target, {"ellipse, texture 7", 0xc171827e4b6263d4ull});

    Take(ToolCode::kTriangle, 150, 8);
    Click(Point(58, 100));
    Click(Point(98, 104));
    Click(Point(76, 118));
    screen.Expect(target, {"triangle, texture 8", 0xd03bb6e66e549eb7ull});

    document.Clear(target);
    // The same hash as the ruled canvas at the start, so a clear keeps the guide lines.
    screen.Expect(target, {"cleared", 0xb7a1d10d83381fd0ull});
    document.Undo(target);
    screen.Expect(target, {"undone", 0xd03bb6e66e549eb7ull});

    ASSERT_EQ(document.ZoomIn(Point(159, 119), target), 2);
    screen.Expect(target, {"zoom 2 about the corner", 0x754b85ed3ad5b014ull});
    ASSERT_EQ(document.ZoomIn(Point(159, 119), target), 4);
    screen.Expect(target, {"zoom 4 about the corner", 0x6200c04284c34b28ull});
    // At zoom 4 the target shows 40 x 30 image points, so (20, 30) is within the limit of (120,
    // 90) and is taken as given.
    document.SetOrigin(Point(20, 30), target);
    screen.Expect(target, {"origin (20, 30)", 0x0a851a0759144858ull});
    document.ZoomReset(target);
    // Equal to the hash after the undo: zooming and moving the origin left the drawing itself
    // unchanged.
    screen.Expect(target, {"zoom reset", 0xd03bb6e66e549eb7ull});
}

}  // namespace
}  // namespace vardo
