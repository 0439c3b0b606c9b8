// The rectangle and the ellipse as the canvas drives them: a click, a drag
// without its mouse down, the constrained corner, the textures' rules, the
// rectangle's borders at column and row 0, and the area each event covers.

#include <gtest/gtest.h>

#include <algorithm>

#include "easel/surface/easel_settings.h"
#include "easel/surface/textures.h"
#include "tests/easel/shapes/shape_fixture.h"

namespace vardo {
namespace {

using test_support::GridOf;
using test_support::PixelAt;

// Sends mouse events to the document and checks the overlay, the working image, the target and the
// rectangle that an event answers. A press anchors a shape, moves redraw it on the overlay and the
// release leaves it there; the next press commits it to the working image. The order within a test
// matters for that reason, as the shape of one step is still on the overlay when the next begins.
// An overlay pixel of 0 is empty and lets the image below show through.
class RubberBandTest : public test_support::ShapeFixture {};

// These two are the foreground and current colours the settings start with, so they hold while a
// test leaves the colours alone.
constexpr uint8_t kOutline = 254;
constexpr uint8_t kCurrent = 3;

TEST_F(RubberBandTest, ToolCodesByConstraint) {
    EXPECT_EQ(square.Code(), ToolCode::kSquare);
    EXPECT_EQ(rectangle.Code(), ToolCode::kRectangle);
    EXPECT_EQ(circle.Code(), ToolCode::kCircle);
    EXPECT_EQ(ellipse.Code(), ToolCode::kEllipse);
    EXPECT_EQ(equilateral.Code(), ToolCode::kEquilateralTriangle);
    EXPECT_EQ(triangle.Code(), ToolCode::kTriangle);
}

TEST_F(RubberBandTest, AClickWithoutADragDrawsOnePixelThatTheNextCommitKeeps) {
    // The casts give the braced list a single element type; the four addresses are of two
    // different classes, from which none could be deduced.
    for (EaselTool* tool : {static_cast<EaselTool*>(&rectangle), static_cast<EaselTool*>(&square),
                            static_cast<EaselTool*>(&ellipse), static_cast<EaselTool*>(&circle)}) {
        SCOPED_TRACE(static_cast<int>(tool->Code()));
        // The tool before this one has committed its own pixel at (10, 12), which would satisfy
        // the check on the working image below.
        FillImage(working, 255);
        tools.Use(*tool);
        // A shape of no size still has an area: grown by one it is columns 9 to 10 and rows 11 to
        // 12, which takes in the pixel.
        EXPECT_EQ(document.MouseDown(target, Point(10, 12)), Rect(9, 11, 2, 2));
        EXPECT_EQ(document.MouseUp(target, Point(10, 12)), Rect(9, 11, 2, 2));
        EXPECT_EQ(PointsOf(overlay, kOutline), std::vector<Point>{Point(10, 12)});
        EXPECT_EQ(PixelAt(target, 10, 12), kOutline);
        // The second press commits the first shape, so the working image has the pixel from here
        // on.
        document.MouseDown(target, Point(40, 30));
        EXPECT_EQ(PixelAt(working, 10, 12), kOutline);
        document.MouseUp(target, Point(40, 30));
    }
}

TEST_F(RubberBandTest, AStraightLineStaysInsideTheAreaItCovers) {
    tools.Use(rectangle);
    // A rectangle of no height: its area is still the line's, grown by one.
    EXPECT_EQ(Drag(Point(10, 10), Point(30, 10)), Rect(9, 9, 22, 2));
    // Columns 10 to 30 are 21 pixels, all within the area's columns 9 to 30.
    EXPECT_EQ(PointsOf(target, kOutline).size(), 21u);
    document.MouseDown(target, Point(50, 40));
    for (int32_t x = 10; x <= 30; ++x) EXPECT_EQ(PixelAt(working, x, 10), kOutline) << x;
}

TEST_F(RubberBandTest, EachMoveCoversTheOldShapeAndTheNew) {
    tools.Use(rectangle);
    document.MouseDown(target, Point(10, 10));
    EXPECT_EQ(document.MouseMoved(target, Point(20, 15)), Rect(9, 9, 12, 7));
    // The new shape alone would be 6 x 22; joined with the 12 x 7 before it the area is 12 x 22,
    // so the old one's right part is refreshed too.
    EXPECT_EQ(document.MouseMoved(target, Point(14, 30)), Rect(9, 9, 12, 22));
    EXPECT_EQ(CurrentEaselSettings().overlay_extent, Rect(9, 9, 12, 22));
    // Only the last shape is left, on the overlay and on the target.
    EXPECT_EQ(PixelAt(overlay, 20, 15), 0);
    // The background of the working image shows again where the first shape was erased.
    EXPECT_EQ(PixelAt(target, 20, 15), 255);
    EXPECT_EQ(PixelAt(overlay, 14, 30), kOutline);
    // Without a mouse down a move draws nothing.
    document.MouseUp(target, Point(14, 30));
    EXPECT_EQ(document.MouseMoved(target, Point(40, 40)), Rect());
}

TEST_F(RubberBandTest, AMouseUpWithoutAMouseDownDrawsFromTheLastAnchor) {
    tools.Use(rectangle);
    // A new tool's anchor is (0, 0).
    EXPECT_EQ(document.MouseUp(target, Point(5, 4)), Rect(-1, -1, 7, 6));
    EXPECT_EQ(PixelAt(overlay, 5, 4), kOutline);
    // The top border starts at column 1, because a rectangle from column 0 has no left border.
    EXPECT_EQ(PixelAt(overlay, 1, 0), kOutline);

    Drag(Point(10, 10), Point(20, 20));
    // Emptied by hand, so that the pixels checked below can come from the mouse up alone.
    FillImage(overlay, 0);
    EXPECT_EQ(document.MouseUp(target, Point(30, 25)), Rect(9, 9, 22, 17));
    EXPECT_EQ(PixelAt(overlay, 10, 10), kOutline);
    EXPECT_EQ(PixelAt(overlay, 30, 25), kOutline);
    EXPECT_EQ(PixelAt(overlay, 20, 20), kCurrent) << "inside the rectangle from (10, 10)";
}

TEST_F(RubberBandTest, AMouseUpWithoutADragShowsWhatItTookFromTheOverlay) {
    // The overlay holds a clear, then another tool's shape.
    working.Pixels()[30 * working.Info().stride + 50] = 7;
    tools.Use(rectangle);
    Drag(Point(10, 10), Point(20, 20));
    document.Clear(target);
    // Whatever this mouse up takes off the overlay must reappear on the target as the drawing
    // below it, also outside the new rectangle, such as the 7 at (50, 30).
    document.MouseUp(target, Point(30, 25));
    EXPECT_EQ(GridOf(target), Shown()) << "after a clear";

    tools.Use(triangle);
    document.MouseDown(target, Point(40, 5));
    document.MouseDown(target, Point(60, 5));
    document.MouseDown(target, Point(50, 40));
    tools.Use(ellipse);
    // A new ellipse is anchored at (0, 0), so it spans columns 0 to 5, while the triangle to be
    // refreshed reaches column 60.
    document.MouseUp(target, Point(5, 40));
    EXPECT_EQ(GridOf(target), Shown()) << "after another tool's shape";
}

TEST_F(RubberBandTest, TheConstrainedCornerCutsTheLongerSide) {
    const struct {
        Point anchor, current, corner;
    } cases[] = {
        {Point(10, 10), Point(40, 20), Point(20, 20)},
        {Point(40, 40), Point(10, 30), Point(30, 30)},
        {Point(10, 10), Point(15, 40), Point(15, 15)},
        {Point(40, 40), Point(35, 10), Point(35, 35)},
        {Point(10, 10), Point(20, 20), Point(20, 20)},
    };
    // Both sides take the shorter length and keep their own direction: from (40, 40) to (10, 30)
    // the sides are -30 and -10, so the corner is (30, 30).
    for (const auto& c : cases) EXPECT_EQ(ConstrainedCorner(c.anchor, c.current), c.corner);

    tools.Use(square);
    EXPECT_EQ(Drag(Point(10, 10), Point(40, 20)), Rect(9, 9, 12, 12));
    EXPECT_EQ(PixelAt(overlay, 20, 20), kOutline);
    EXPECT_EQ(PixelAt(overlay, 21, 20), 0);
    EXPECT_EQ(PixelAt(overlay, 40, 20), 0);

    tools.Use(circle);
    Drag(Point(10, 10), Point(40, 20));
    // The circle fills the box from (10, 10) to (20, 20), so its four extremes lie 5 pixels from
    // (15, 15).
    for (const Point extreme : {Point(10, 15), Point(20, 15), Point(15, 10), Point(15, 20)}) {
        EXPECT_EQ(PixelAt(overlay, extreme.x, extreme.y), kOutline) << extreme.x << "," << extreme.y;
    }
    EXPECT_EQ(PixelAt(overlay, 21, 15), 0);
    EXPECT_EQ(PixelAt(overlay, 15, 21), 0);
}

// The marks of texture 5 in its 8 x 8 cell.
bool MarkedInTexture5(int32_t column, int32_t row) {
    // Two small diamonds around (1, 1) and (5, 5), whose centres are not marked.
    const Point marks[] = {Point(1, 0), Point(0, 1), Point(2, 1), Point(1, 2),
                           Point(5, 4), Point(4, 5), Point(6, 5), Point(5, 6)};
    return std::find(std::begin(marks), std::end(marks), Point(column, row)) != std::end(marks);
}

// The % operator keeps the sign of its left side, so -3 would give -3; adding 8 brings it to 5.
int32_t Mod8(int32_t value) { return ((value % 8) + 8) % 8; }

TEST_F(RubberBandTest, TexturesFollowTheRectanglesRuleAndTheEllipses) {
    tools.Use(rectangle);
    Drag(Point(3, 2), Point(33, 22));
    for (int32_t y = 3; y < 22; ++y) {
        for (int32_t x = 4; x < 33; ++x) ASSERT_EQ(PixelAt(overlay, x, y), kCurrent) << "a plain fill " << x << "," << y;
    }

    CurrentEaselSettings().texture_index = 5;
    Drag(Point(3, 2), Point(33, 22));
    for (int32_t i = 1; i < 20; ++i) {
        for (int32_t j = 1; j < 30; ++j) {
            // Texel ((j - x - 1) mod 8, (i - y - 1) mod 8) for pixel (x + j, y + i).
            const bool marked = MarkedInTexture5(Mod8(j - 3 - 1), Mod8(i - 2 - 1));
            // For the pixel (4, 3), j and i are 1, which gives Mod8(-3) = 5 and Mod8(-2) = 6;
            // texel (5, 6) is marked, so the pixel has the outline colour.
            ASSERT_EQ(PixelAt(overlay, 3 + j, 2 + i), marked ? kOutline : kCurrent) << j << "," << i;
        }
    }

    tools.Use(ellipse);
    Drag(Point(2, 2), Point(62, 46));
    // Well inside the outline the texel of pixel (x, y) is (x mod 8, y mod 8).
    for (int32_t y = 16; y < 32; ++y) {
        for (int32_t x = 20; x < 44; ++x) {
            ASSERT_EQ(PixelAt(overlay, x, y), MarkedInTexture5(x % 8, y % 8) ? kOutline : kCurrent) << x << "," << y;
        }
    }
}

TEST_F(RubberBandTest, ARectangleFromColumnZeroHasNoLeftBorderAndOneFromRowZeroItsTop) {
    tools.Use(rectangle);
    Drag(Point(0, 5), Point(10, 15));
    for (int32_t y = 0; y < 48; ++y) EXPECT_EQ(PixelAt(overlay, 0, y), 0) << y;
    EXPECT_EQ(PixelAt(overlay, 1, 5), kOutline);
    EXPECT_EQ(PixelAt(overlay, 10, 5), kOutline);
    EXPECT_EQ(PixelAt(overlay, 10, 15), kOutline);
    EXPECT_EQ(PixelAt(overlay, 1, 15), kOutline);

    // This press commits the first rectangle and empties the overlay, so the pixels below belong
    // to the second one.
    Drag(Point(5, 0), Point(15, 10));
    for (int32_t x = 5; x <= 15; ++x) EXPECT_EQ(PixelAt(overlay, x, 0), kOutline) << x;
    for (int32_t y = 0; y <= 10; ++y) EXPECT_EQ(PixelAt(overlay, 5, y), kOutline) << y;
}

}  // namespace
}  // namespace vardo
