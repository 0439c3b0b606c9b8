/*
 * Checks that regions made from rectangles and ellipses, then subtracted, intersected or moved,
 * cover exactly the expected pixels. Small shapes are compared as drawn text, large and random
 * ones pixel by pixel against a formula or the operands' own Contains. ExpectWellFormed also looks
 * at the runs from Spans, since Contains alone would not show runs that are split or out of order.
 * The last test fixes the plane's limits, -32768 to 32767 on both axes.
 */
#include "engine/devices/display/device_region.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vardo {
namespace {

// A region drawn as text over an area: '#' inside, '.' outside, rows by lines.
std::string Picture(const DeviceRegion& region, const Rect& area) {
    std::string text;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) text += region.Contains(Point(x, y)) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// Every row's runs apart, not touching, left to right; rows top to bottom.
void ExpectWellFormed(const DeviceRegion& region) {
    // right is one past the last pixel of a run, so even a run one pixel wide, as in the 1 by 30
    // ellipse below, has left < right.
    const auto spans = region.Spans();
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_LT(spans[i].left, spans[i].right);
        if (i == 0) continue;
        EXPECT_LE(spans[i - 1].y, spans[i].y);
        // Strict, because two runs that meet, such as 2 to 5 and 5 to 8, have to be held as the
        // single run 2 to 8.
        if (spans[i - 1].y == spans[i].y) EXPECT_LT(spans[i - 1].right, spans[i].left);
    }
}

TEST(DeviceRegionTest, RectanglesAndEllipses) {
    EXPECT_TRUE(DeviceRegion().IsEmpty());
    EXPECT_TRUE(DeviceRegion::OfRect(Rect(3, 3, 0, 5)).IsEmpty());
    EXPECT_TRUE(DeviceRegion::OfEllipse(Rect(3, 3, 5, 0)).IsEmpty());

    const DeviceRegion rect = DeviceRegion::OfRect(Rect(1, 1, 3, 2));
    EXPECT_EQ(Picture(rect, Rect(0, 0, 5, 4)),
              ".....\n"
              ".###.\n"
              ".###.\n"
              ".....\n");
    EXPECT_EQ(rect.Bounds(), Rect(1, 1, 3, 2));

    // The pixels whose centres lie inside the inscribed ellipse.
    EXPECT_EQ(Picture(DeviceRegion::OfEllipse(Rect(0, 0, 8, 6)), Rect(0, 0, 8, 6)),
              "..####..\n"
              ".######.\n"
              "########\n"
              "########\n"
              ".######.\n"
              "..####..\n");
    EXPECT_EQ(Picture(DeviceRegion::OfEllipse(Rect(0, 0, 5, 5)), Rect(0, 0, 5, 5)),
              ".###.\n"
              "#####\n"
              "#####\n"
              "#####\n"
              ".###.\n");
    EXPECT_EQ(Picture(DeviceRegion::OfEllipse(Rect(0, 0, 1, 1)), Rect(0, 0, 1, 1)), "#\n");
    EXPECT_EQ(Picture(DeviceRegion::OfEllipse(Rect(0, 0, 2, 2)), Rect(0, 0, 2, 2)), "##\n##\n");
}

TEST(DeviceRegionTest, EllipseMatchesItsDefinitionPixelByPixel) {
    for (const Rect& rect : {Rect(-3, 7, 17, 9), Rect(100, 50, 40, 41), Rect(0, 0, 800, 800), Rect(5, 5, 1, 30)}) {
        const DeviceRegion region = DeviceRegion::OfEllipse(rect);
        ExpectWellFormed(region);
        // Goes one pixel past the rectangle on each side, so that a region spilling over its
        // bounds fails too.
        for (int y = rect.y - 1; y <= rect.y + rect.height; ++y) {
            for (int x = rect.x - 1; x <= rect.x + rect.width; ++x) {
                // Centre of the pixel against the ellipse, in doubled coordinates.
                const double dx = (2.0 * x + 1 - (2.0 * rect.x + rect.width)) / rect.width;
                // For the 8 by 6 ellipse at 0,0, pixel (1, 0) gives dx = -5/8 and dy = -5/6, whose
                // squares add up to 1.09, so it is outside; pixel (2, 0) gives 0.84 and is inside.
                const double dy = (2.0 * y + 1 - (2.0 * rect.y + rect.height)) / rect.height;
                ASSERT_EQ(region.Contains(Point(x, y)), dx * dx + dy * dy < 1.0) << x << "," << y;
            }
        }
    }
}

TEST(DeviceRegionTest, IntersectionsDifferencesAndMovesHoldTheRightPixels) {
    std::mt19937 random(16);
    std::uniform_int_distribution<int> position(-10, 30);
    std::uniform_int_distribution<int> size(0, 25);
    auto shape = [&]() {
        const Rect rect(position(random), position(random), size(random), size(random));
        return random() % 2 == 0 ? DeviceRegion::OfRect(rect) : DeviceRegion::OfEllipse(rect);
    };
    for (int round = 0; round < 200; ++round) {
        // Regions made of several shapes, so rows hold more than one run.
        DeviceRegion a = DeviceRegion::Difference(shape(), shape());
        DeviceRegion b = DeviceRegion::Difference(shape(), shape());
        const DeviceRegion both = DeviceRegion::Intersection(a, b);
        const DeviceRegion only_a = DeviceRegion::Difference(a, b);
        ExpectWellFormed(both);
        ExpectWellFormed(only_a);
        const int dx = position(random);
        const int dy = -position(random);
        DeviceRegion moved = a;
        moved.Offset(dx, dy);
        // Positions run from -10 to 30 and sizes up to 25, so the shapes lie within -10 to 54 and
        // this window holds them with a margin.
        for (int y = -12; y < 60; ++y) {
            for (int x = -12; x < 60; ++x) {
                const Point p(x, y);
                ASSERT_EQ(both.Contains(p), a.Contains(p) && b.Contains(p)) << round << ": " << x << "," << y;
                ASSERT_EQ(only_a.Contains(p), a.Contains(p) && !b.Contains(p)) << round << ": " << x << "," << y;
                ASSERT_EQ(moved.Contains(Point(x + dx, y + dy)), a.Contains(p)) << round << ": " << x << "," << y;
            }
        }
    }
    // A copy is the same region.
    const DeviceRegion source = DeviceRegion::OfEllipse(Rect(0, 0, 9, 9));
    const DeviceRegion copy = source;
    EXPECT_EQ(copy, source);
}

TEST(DeviceRegionTest, RegionsStayOnTheDevicePlane) {
    // The right edge, at 100,000,000, is cut to 32768, which gives the full width of 65536; of the
    // rows only 32760 to 32767 are left.
    const DeviceRegion huge = DeviceRegion::OfRect(Rect(-2'000'000'000, 32760, 2'100'000'000, 2'000'000'000));
    EXPECT_EQ(huge.Bounds(), Rect(-32768, 32760, 65536, 8));
    DeviceRegion moved = DeviceRegion::OfRect(Rect(0, 0, 4, 4));
    // The columns move to 32766..32769 and the rows to -32770..-32767; what lies past the edge is
    // dropped, leaving 2 by 2.
    moved.Offset(32766, -32770);
    EXPECT_EQ(moved.Bounds(), Rect(32766, -32768, 2, 2));
    // 32766 + INT32_MAX does not fit in 32 bits, so the move cannot be a plain int addition
    // followed by the cut.
    moved.Offset(INT32_MAX, 0);
    EXPECT_TRUE(moved.IsEmpty());
    const DeviceRegion wide_ellipse = DeviceRegion::OfEllipse(Rect(-1'000'000'000, -1'000'000'000, 2'000'000'000, 2'000'000'000));
    EXPECT_TRUE(wide_ellipse.Contains(Point(0, 0)));
    EXPECT_EQ(wide_ellipse.Bounds(), Rect(-32768, -32768, 65536, 65536));
}

}  // namespace
}  // namespace vardo
