#include "engine/runtime/core/geometry.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {

TEST(RectTest, BuiltFromNegativeSizeIsNormalised) {
    EXPECT_EQ(Rect(10, 10, -4, -6), Rect(6, 4, 4, 6));
    Rect r;
    r.Set(0, 0, -3, 2);
    EXPECT_EQ(r.x, -3);
    EXPECT_EQ(r.width, 3);
}

TEST(RectTest, ContainmentIsHalfOpen) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(Point(9, 9)));
    EXPECT_FALSE(r.Contains(Point(10, 5)));
    EXPECT_TRUE(r.Contains(Rect(0, 0, 10, 10)));
}

struct PairCase {
    Rect a, b;
    bool intersects;
    Rect intersection, unite;
};

TEST(RectTest, IntersectAndUniteTable) {
    const PairCase cases[] = {
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), false, Rect(), Rect(0, 0, 15, 10)},
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), true, Rect(5, 5, 5, 5), Rect(0, 0, 15, 15)},
        {Rect(), Rect(3, 4, 5, 6), false, Rect(), Rect(3, 4, 5, 6)},
        {Rect(3, 4, 5, 6), Rect(), false, Rect(), Rect(3, 4, 5, 6)},
        {Rect(7, 7, 0, 0), Rect(1, 1, 0, 3), false, Rect(), Rect()},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
        Rect i = c.a;
        i.Intersect(c.b);
        EXPECT_EQ(i, c.intersection);
        Rect u = c.a;
        u.Unite(c.b);
        EXPECT_EQ(u, c.unite);
    }
}

TEST(RectTest, InsetCollapsesAtCentreAndGrowsWhenNegative) {
    Rect r(0, 0, 10, 4);
    r.Inset(Size(2, 3));
    EXPECT_EQ(r, Rect(2, 2, 6, 0));
    Rect g(5, 5, 2, 2);
    g.Inset(Size(-1, -1));
    EXPECT_EQ(g, Rect(4, 4, 4, 4));
}

TEST(RectTest, ClampPoint) {
    Point p(100, -5);
    Rect(0, 0, 10, 10).ClampPoint(p);
    EXPECT_EQ(p, Point(9, 0));
    Point q(3, 3);
    Rect(5, 5, 0, 0).ClampPoint(q);  // empty: the order of the steps decides
    EXPECT_EQ(q, Point(5, 4));
}

TEST(TimeTest, ArithmeticKeepsFractionsAndDebugText) {
    EXPECT_DOUBLE_EQ((Time(1.25) + Time(0.5)).seconds, 1.75);
    EXPECT_DOUBLE_EQ((Time(1.25) - Time(2.0)).seconds, -0.75);
    EXPECT_EQ(Time(3725.5).DebugText(), "1.000000:2.000000:5.500000");
}

TEST(TimeTest, TimeOfDayStaysInOneDay) {
    Time t;
    t.SetToTimeOfDay();
    EXPECT_GE(t.seconds, 0.0);
    EXPECT_LT(t.seconds, 86400.0);
}

}  // namespace
}  // namespace vardo
