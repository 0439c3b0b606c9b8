// Ellipses of a few sizes, pixel for pixel, by golden hashes (reviewed once
// as pictures), and every shape clipped to an overlay smaller than it.

#include <gtest/gtest.h>

#include <memory>

#include "easel/surface/easel_settings.h"
#include "tests/easel/shapes/shape_fixture.h"
#include "tests/easel/shapes/shape_golden_fixture.h"

namespace vardo {
namespace {

using test_support::GoldenFrame;
using test_support::GridOf;

class EllipseGoldenTest : public test_support::ShapeFixture {};

TEST_F(EllipseGoldenTest, EllipsesOfAFewSizes) {
    const struct {
        Size size;
        GoldenFrame golden;
    } cases[] = {
        {Size(0, 0), {"0 x 0", 0x1ffa9a3c5a7b8656ull}},
        {Size(1, 6), {"1 x 6", 0x27e40e7e1ebd3256ull}},
        {Size(6, 4), {"6 x 4", 0xd95daf3a25aede51ull}},
        // The semi-axes are the halves cut down, so 7 x 5 is the ellipse of 6 x 4.
        {Size(7, 5), {"7 x 5", 0xd95daf3a25aede51ull}},
        {Size(21, 11), {"21 x 11", 0x110b4f109266ed27ull}},
    };
    test_support::GoldenScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden.name);
        FillImage(overlay, 0);
        DrawEllipse(overlay, Rect(Point(2, 2), c.size));
        screen.Expect(overlay, c.golden);
    }
    // The circle tool's drag of 30.
    FillImage(overlay, 0);
    tools.Use(circle);
    Drag(Point(2, 2), Point(32, 40));
    screen.Expect(overlay, {"circle of 30", 0x718352994390b349ull});
}

// An overlay of 18 x 12 whose rows have 2 bytes of padding, in a buffer
// with bytes to spare after its rows; all of those are 0xAA.
std::unique_ptr<MemoryBitmap> SmallOverlay() {
    constexpr int32_t kStride = 20;
    auto buffer = std::make_unique<PixelBuffer>(kStride * 12 + 64, 0xAA);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 18; ++x) buffer->Data()[y * kStride + x] = 0;
    }
    return std::make_unique<MemoryBitmap>(BitmapInfo{18, 12, BitmapType::kRaw, kStride, nullptr}, std::move(buffer));
}

TEST_F(EllipseGoldenTest, ShapesLargerThanTheOverlayDrawOnlyInsideIt) {
    CurrentEaselSettings().texture_index = 1;
    const struct {
        const char* name;
        void (*draw)(Bitmap&);
    } shapes[] = {
        {"ellipse", [](Bitmap& image) { DrawEllipse(image, Rect(4, 3, 30, 20)); }},
        {"circle about the corner", [](Bitmap& image) { DrawEllipse(image, Rect(-6, -5, 30, 30)); }},
        {"rectangle", [](Bitmap& image) { DrawRectangle(image, Rect(5, 4, 30, 20)); }},
        {"triangle", [](Bitmap& image) { DrawTriangle(image, Point(3, 3), Point(40, 6), Point(9, 30)); }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // The same shape on the whole canvas, cut to the small overlay.
        FillImage(overlay, 0);
        shape.draw(overlay);
        const PixelGrid whole = GridOf(overlay);
        PixelGrid expected(18, 12);
        for (int32_t y = 0; y < 12; ++y) {
            for (int32_t x = 0; x < 18; ++x) expected.At(x, y) = whole.At(x, y);
        }
        ASSERT_NE(expected, PixelGrid(18, 12, 0));

        const auto small = SmallOverlay();
        shape.draw(*small);
        EXPECT_EQ(GridOf(*small), expected);
        const uint8_t* bytes = small->Data();
        for (int32_t y = 0; y < 12; ++y) {
            EXPECT_EQ(bytes[y * 20 + 18], 0xAA) << "padding of row " << y;
            EXPECT_EQ(bytes[y * 20 + 19], 0xAA) << "padding of row " << y;
        }
        for (size_t i = 20 * 12; i < small->CodedSize(); ++i) ASSERT_EQ(bytes[i], 0xAA) << "after the rows, " << i;
    }
}

}  // namespace
}  // namespace vardo
