// The pens through the easel's entry on the easel test stage: each pen
// chosen with the tool operation draws a stroke of mouse operations on the
// canvas, as tall as the size code makes its nib; and the crazy line's
// shape is set only while the crazy-line pen is current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "easel/manager/easel_manager.h"
#include "easel/pens/pen_tool.h"
#include "easel/surface/easel_settings.h"
#include "tests/easel/easel_test_stage.h"

namespace vardo {
namespace {

using test_support::PixelsOf;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr uint8_t kBackground = 255;

class PenOperationsTest : public test_support::EaselTestStage {
protected:
    PenOperationsTest() { BootStage({{"cvs_draw", Rect(10, 10, kWidth, kHeight)}}); }

    // A new easel with a drawing on the canvas, without guide lines.
    void OpenDrawing() {
        DestroyEaselManager();
        CurrentEaselSettings() = EaselSettings{};
        CallEasel({Number(1), Number(1)});
        CallEasel({Number(2), Number(1), Draw(), Number(kBackground), Number(254), Number(0), Number(1), Number(3)});
    }
    void UsePen(int32_t code, int32_t size_code) {
        CallEasel({Number(3), Number(23), Draw(), Number(code)});
        CallEasel({Number(3), Number(45), Number(size_code)});
    }
    // Down at (4, 24), a move to (34, 24), up at (60, 24).
    void StrokeAcross() {
        CallEasel({Number(2), Number(4), Draw(), Number(4), Number(24)});
        CallEasel({Number(2), Number(6), Draw(), Number(34), Number(24)});
        CallEasel({Number(2), Number(5), Draw(), Number(60), Number(24)});
    }
    // The rows from the first to the last that hold a pixel the test
    // picks, inside the window.
    int32_t HeightOf(bool (*picked)(uint8_t), const Rect& window) {
        const std::vector<uint8_t> pixels = PixelsOf(*Canvas("cvs_draw").Picture());
        int32_t top = kHeight;
        int32_t bottom = -1;
        for (int32_t y = window.y; y < window.Bottom(); ++y) {
            for (int32_t x = window.x; x < window.Right(); ++x) {
                if (!picked(pixels[static_cast<size_t>(y * kWidth + x)])) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return bottom < top ? 0 : bottom - top + 1;
    }
    PenTool* CurrentPen() { return dynamic_cast<PenTool*>(&CurrentEaselManager()->CurrentTool()); }
    ScriptValue Draw() const { return CanvasValue("cvs_draw"); }
};

TEST_F(PenOperationsTest, EachPenDrawsItsStrokeAsTallAsTheSizeCodeMakesIt) {
    const struct {
        int32_t code;
        int32_t heights[3];
        bool at_most = false;  // the spray sprays some of its square
    } cases[] = {
        {0, {3, 9, 15}, true}, {1, {3, 9, 14}}, {2, {3, 9, 15}}, {9, {13, 13, 13}}, {11, {3, 9, 15}},
    };
    for (const auto& c : cases) {
        for (int32_t size_code = 0; size_code < 3; ++size_code) {
            SCOPED_TRACE("pen " + std::to_string(c.code) + " at size code " + std::to_string(size_code));
            OpenDrawing();
            const bool erases = c.code == 11;
            if (erases) {
                // A band of the disc brush to erase from, rows 17 to 31.
                UsePen(2, 2);
                StrokeAcross();
            }
            UsePen(c.code, size_code);
            ASSERT_EQ(CurrentEaselManager()->CurrentToolCode(), c.code);
            Root().ClearDirty();
            StrokeAcross();
            EXPECT_FALSE(Root().Dirty().Bounds().IsEmpty());
            // The eraser's stroke within the band, the others' on the whole canvas.
            const int32_t height =
                erases ? HeightOf([](uint8_t pixel) { return pixel == kBackground; }, Rect(12, 17, 40, 15))
                       : HeightOf([](uint8_t pixel) { return pixel != kBackground; }, Rect(0, 0, kWidth, kHeight));
            if (c.at_most) {
                EXPECT_GT(height, 0);
                EXPECT_LE(height, c.heights[size_code]);
            } else {
                EXPECT_EQ(height, c.heights[size_code]);
            }
        }
    }
}

TEST_F(PenOperationsTest, TheCrazyLineTakesItsShapeOnlyWhileItIsTheCurrentTool) {
    OpenDrawing();
    const auto set_crazy_line = [](double index) { CallEasel({Number(3), Number(27), Number(index)}); };
    set_crazy_line(5);  // under the disc brush: no shape changes
    UsePen(9, 0);
    ASSERT_NE(CurrentPen(), nullptr);
    EXPECT_EQ(CurrentPen()->CrazyLineShape(), 0);
    set_crazy_line(5);
    EXPECT_EQ(CurrentPen()->CrazyLineShape(), 5);
    for (const double outside : {16.0, -1.0, 1e12}) set_crazy_line(outside);
    EXPECT_EQ(CurrentPen()->CrazyLineShape(), 5) << "no shape of that index";
    // Another tool takes no shape, and the pen keeps its own through the change.
    UsePen(2, 0);
    set_crazy_line(7);
    UsePen(9, 0);
    EXPECT_EQ(CurrentPen()->CrazyLineShape(), 5);
}

}  // namespace
}  // namespace vardo
