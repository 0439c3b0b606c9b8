#pragma once
// The six shape tools over a 64 x 48 canvas, with the pixels of a colour
// and a drag through the canvas's events.

#include <cstdint>
#include <vector>

#include "easel/shapes/ellipse_tool.h"
#include "easel/shapes/rectangle_tool.h"
#include "easel/shapes/triangle_tool.h"
#include "tests/easel/canvas_fixture.h"

namespace vardo::test_support {

class ShapeFixture : public CanvasFixture {
protected:
    ShapeFixture() : CanvasFixture(64, 48) {
        for (EaselTool* tool : std::initializer_list<EaselTool*>{&square, &rectangle, &circle, &ellipse,
                                                                 &equilateral, &triangle}) {
            tools.Add(*tool);
        }
    }

    Rect Drag(Point from, Point to) {
        document.MouseDown(target, from);
        document.MouseMoved(target, Point((from.x + to.x) / 2, (from.y + to.y) / 2));
        document.MouseMoved(target, to);
        return document.MouseUp(target, to);
    }

    // The points of the image in the colour, row by row.
    static std::vector<Point> PointsOf(const Bitmap& image, uint8_t colour) {
        std::vector<Point> points;
        for (int32_t y = 0; y < image.Height(); ++y) {
            for (int32_t x = 0; x < image.Width(); ++x) {
                if (PixelAt(image, x, y) == colour) points.push_back(Point(x, y));
            }
        }
        return points;
    }

    RectangleTool square{true};
    RectangleTool rectangle{false};
    EllipseTool circle{true};
    EllipseTool ellipse{false};
    TriangleTool equilateral{true};
    TriangleTool triangle{false};
};

}  // namespace vardo::test_support
