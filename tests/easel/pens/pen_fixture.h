#pragma once
// The five pens over a 160 x 120 canvas whose working image is the
// background, with strokes through the canvas's events and the bounds of
// what the overlay holds.

#include <cstdint>
#include <initializer_list>

#include "easel/pens/pen_tool.h"
#include "tests/easel/canvas_fixture.h"

namespace vardo::test_support {

class PenFixture : public CanvasFixture {
protected:
    PenFixture() : CanvasFixture(160, 120) {
        for (EaselTool* pen : {&spray, &bar, &disc, &crazy_line, &eraser}) tools.Add(*pen);
    }

    PenTool& Pen(ToolCode code) {
        switch (code) {
            case ToolCode::kSpray: return spray;
            case ToolCode::kBar: return bar;
            case ToolCode::kCrazyLine: return crazy_line;
            case ToolCode::kEraser: return eraser;
            default: return disc;
        }
    }

    // Down at the first point, a move to each of the others, up at the
    // last; answers the union of what the events answered.
    Rect Stroke(std::initializer_list<Point> points) {
        const Point* point = points.begin();
        Rect answered = document.MouseDown(target, *point);
        for (++point; point != points.end(); ++point) answered.Unite(document.MouseMoved(target, *point));
        answered.Unite(document.MouseUp(target, *(points.end() - 1)));
        return answered;
    }

    // The smallest rectangle that holds every non-zero pixel of the image.
    static Rect InkBounds(const Bitmap& image) {
        Rect bounds;
        for (int32_t y = 0; y < image.Height(); ++y) {
            for (int32_t x = 0; x < image.Width(); ++x) {
                if (PixelAt(image, x, y) != 0) bounds.Unite(Rect(x, y, 1, 1));
            }
        }
        return bounds;
    }

    PenTool spray{ToolCode::kSpray};
    PenTool bar{ToolCode::kBar};
    PenTool disc{ToolCode::kDiscBrush};
    PenTool crazy_line{ToolCode::kCrazyLine};
    PenTool eraser{ToolCode::kEraser};
};

}  // namespace vardo::test_support
