// The pens' pictures on a 160 x 120 canvas of bands, by golden hashes
// (reviewed once as pictures): the spray, the bar, the disc brush and the
// eraser at each size code along one curve in the textures 0, 1, 5 and 8;
// the crazy line through its sixteen shapes; and a spray stroke with
// glitter. They pin the masks, the shapes and the tips' placing. After
// each stroke the target must show what the images hold, so every change
// was rendered as it was drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "easel/surface/easel_settings.h"
#include "tests/easel/pens/pen_fixture.h"
#include "tests/easel/shapes/shape_golden_fixture.h"

namespace vardo {
namespace {

using test_support::GridOf;

// The curve every stroke follows: steps of every length and direction.
constexpr std::initializer_list<Point> kCurve = {
    Point(8, 64),   Point(20, 38),  Point(34, 22),  Point(50, 16), Point(64, 26), Point(72, 48),  Point(78, 74),
    Point(90, 98),  Point(106, 106), Point(120, 96), Point(130, 74), Point(138, 48), Point(148, 28), Point(154, 12)};

class PenGoldenTest : public test_support::PenFixture {
protected:
    // A fresh canvas of diagonal bands, for the eraser to show on.
    void StartCanvas() {
        FillImage(overlay, 0);
        ImagePixels pixels(working);
        for (int32_t y = 0; y < pixels.Height(); ++y) {
            for (int32_t x = 0; x < pixels.Width(); ++x) pixels.Set(x, y, (x + y) / 12 % 2 == 0 ? 7 : 255);
        }
        document.Refresh(target);
    }
    void ExpectShown(const test_support::GoldenFrame& golden) {
        EXPECT_EQ(GridOf(target), Shown()) << golden.name;
        screen.Expect(target, golden);
    }

    test_support::GoldenScreen screen;
};

TEST_F(PenGoldenTest, EachNibAtEachSizeAlongOneCurveInFourTextures) {
    const struct {
        ToolCode pen;
        int32_t size_code;
        int32_t texture;
        uint64_t hash;
    } cases[] = {
        // The spray and the eraser take no texture: one picture for all four.
        {ToolCode::kSpray, 0, 0, 0xa9d3bc17c4b9b010ull},
        {ToolCode::kSpray, 0, 1, 0xa9d3bc17c4b9b010ull},
        {ToolCode::kSpray, 0, 5, 0xa9d3bc17c4b9b010ull},
        {ToolCode::kSpray, 0, 8, 0xa9d3bc17c4b9b010ull},
        {ToolCode::kSpray, 1, 0, 0x603b0a20e34faa94ull},
        {ToolCode::kSpray, 1, 1, 0x603b0a20e34faa94ull},
        {ToolCode::kSpray, 1, 5, 0x603b0a20e34faa94ull},
        {ToolCode::kSpray, 1, 8, 0x603b0a20e34faa94ull},
        {ToolCode::kSpray, 2, 0, 0x51b0996641266254ull},
        {ToolCode::kSpray, 2, 1, 0x51b0996641266254ull},
        {ToolCode::kSpray, 2, 5, 0x51b0996641266254ull},
        {ToolCode::kSpray, 2, 8, 0x51b0996641266254ull},
        {ToolCode::kBar, 0, 0, 0x6703a621771b2050ull},
        {ToolCode::kBar, 0, 1, 0x35629e5d2e79b116ull},
        {ToolCode::kBar, 0, 5, 0xa9998e6de414bed1ull},
        {ToolCode::kBar, 0, 8, 0x7ed4a1f1a13bce38ull},
        {ToolCode::kBar, 1, 0, 0x5b77853ddb885384ull},
        {ToolCode::kBar, 1, 1, 0xfdf7d5fc78935197ull},
        {ToolCode::kBar, 1, 5, 0x6b5a63c7895b0f97ull},
        {ToolCode::kBar, 1, 8, 0x1eaadf8a320b7645ull},
        {ToolCode::kBar, 2, 0, 0xcbb4016d3660aae0ull},
        {ToolCode::kBar, 2, 1, 0xda2ac08c96e0491cull},
        {ToolCode::kBar, 2, 5, 0xc3c314acbd63451bull},
        {ToolCode::kBar, 2, 8, 0xa3b100df20eb0784ull},
        {ToolCode::kDiscBrush, 0, 0, 0x0af4a8dc55cb22ecull},
        {ToolCode::kDiscBrush, 0, 1, 0x1996c6c7877cc06cull},
        {ToolCode::kDiscBrush, 0, 5, 0xfcf528b588e94924ull},
        {ToolCode::kDiscBrush, 0, 8, 0x3698e89ebd8c8eadull},
        {ToolCode::kDiscBrush, 1, 0, 0xb4b040afe248e1b8ull},
        {ToolCode::kDiscBrush, 1, 1, 0x35cc5469420da6e7ull},
        {ToolCode::kDiscBrush, 1, 5, 0x1f043c5e9af688f6ull},
        {ToolCode::kDiscBrush, 1, 8, 0xa94ac3807de7c278ull},
        {ToolCode::kDiscBrush, 2, 0, 0x7fec44fcd3117b00ull},
        {ToolCode::kDiscBrush, 2, 1, 0x061e181cc829a94dull},
        {ToolCode::kDiscBrush, 2, 5, 0xb7cf65f2b89cdf5aull},
        {ToolCode::kDiscBrush, 2, 8, 0xe80f3bce820f6bc0ull},
        {ToolCode::kEraser, 0, 0, 0x2ea32292c14e58c0ull},
        {ToolCode::kEraser, 0, 1, 0x2ea32292c14e58c0ull},
        {ToolCode::kEraser, 0, 5, 0x2ea32292c14e58c0ull},
        {ToolCode::kEraser, 0, 8, 0x2ea32292c14e58c0ull},
        {ToolCode::kEraser, 1, 0, 0x82e75332ce7b3b70ull},
        {ToolCode::kEraser, 1, 1, 0x82e75332ce7b3b70ull},
        {ToolCode::kEraser, 1, 5, 0x82e75332ce7b3b70ull},
        {ToolCode::kEraser, 1, 8, 0x82e75332ce7b3b70ull},
        {ToolCode::kEraser, 2, 0, 0x8a4c895f494ce1d8ull},
        {ToolCode::kEraser, 2, 1, 0x8a4c895f494ce1d8ull},
        {ToolCode::kEraser, 2, 5, 0x8a4c895f494ce1d8ull},
        {ToolCode::kEraser, 2, 8, 0x8a4c895f494ce1d8ull},
    };
    for (const auto& c : cases) {
        const std::string name = "pen " + std::to_string(static_cast<int32_t>(c.pen)) + " size " +
                                 std::to_string(c.size_code) + " texture " + std::to_string(c.texture);
        SCOPED_TRACE(name);
        CurrentEaselSettings() = EaselSettings{};
        CurrentEaselSettings().size_code = c.size_code;
        CurrentEaselSettings().texture_index = c.texture;
        StartCanvas();
        tools.Use(Pen(c.pen));
        Stroke(kCurve);
        ExpectShown({name, c.hash});
    }
}

TEST_F(PenGoldenTest, TheCrazyLineThroughItsSixteenShapes) {
    StartCanvas();
    tools.Use(crazy_line);
    // One cell of 40 x 30 a shape, a stroke across it from corner to corner.
    for (int32_t shape = 0; shape < 16; ++shape) {
        crazy_line.SetCrazyLineShape(shape);
        const Point corner(shape % 4 * 40, shape / 4 * 30);
        Stroke({Point(corner.x + 1, corner.y + 1), Point(corner.x + 20, corner.y + 12),
                Point(corner.x + 39, corner.y + 29)});
    }
    ExpectShown({"sixteen shapes", 0x330096062eca4ae6ull});
}

TEST_F(PenGoldenTest, ASprayStrokeWithGlitter) {
    CurrentEaselSettings().size_code = 2;
    StartCanvas();
    tools.Use(spray);
    document.SetColour(target, 3, true);
    Stroke(kCurve);
    ExpectShown({"glitter", 0xacd7fde4b88bfb96ull});
}

}  // namespace
}  // namespace vardo
