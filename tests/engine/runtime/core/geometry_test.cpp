/*
 * Checks the rectangle, point and time arithmetic. Rectangles hold a corner and a size, and their
 * right and bottom edges are worked out by 32-bit addition that may wrap, which decides the
 * results near the limits. The time tests cover fractions, the debug text and the time of day, the
 * last one also with a clock moved by hand.
 */
#include "engine/runtime/core/geometry.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace vardo {
namespace {

TEST(RectTest, BuiltFromNegativeSizeIsNormalised) {
    // A width of -4 from x = 10 covers 6 to 10, so the corner moves to 6 and the width becomes 4.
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
    // Touching edges do not intersect. An empty operand adds nothing to a union, and two empty
    // ones give the default rectangle, not either corner.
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
    // The width is 10 - 2·2 = 6. The height would be 4 - 2·3 = -2, so it becomes 0 at the centre,
    // y = 4 / 2 = 2.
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
    // The first valid position is 5 and the last is 4: x ends on the first, y on the last.
    EXPECT_EQ(q, Point(5, 4));
}

// Rectangles come from title data and scripts, so any 32-bit values: edges
// past the limits wrap around, as 32-bit arithmetic does, never undefined.
TEST(RectTest, ArithmeticPastThe32BitLimitsWrapsAround) {
    constexpr int32_t kMax = INT32_MAX;
    constexpr int32_t kMin = INT32_MIN;
    const Rect near_the_end(kMax - 5, 0, 10, 10);
    // kMax + 1 is kMin, so kMax - 5 + 10 = kMax + 5 comes out as kMin + 4.
    EXPECT_EQ(near_the_end.Right(), kMin + 4);
    EXPECT_FALSE(near_the_end.Contains(Point(kMax - 3, 5))) << "the right edge wrapped below x";
    EXPECT_FALSE(near_the_end.Contains(Rect(kMax - 4, 1, 2, 2)));
    EXPECT_FALSE(near_the_end.Intersects(Rect(0, 0, 10, 10)));
    Point p(0, 0);
    near_the_end.ClampPoint(p);
    EXPECT_EQ(p, Point(kMax - 5, 0));

    Rect inset(0, 0, 10, 10);
    inset.Inset(Size(kMax, 0));  // 2·dx wraps to -2: the width grows by 2
    EXPECT_EQ(inset.x, kMax);
    EXPECT_EQ(inset.width, 12);
    EXPECT_EQ(inset.height, 10);
    Rect collapsing(kMax - 1, kMin, 4, 6);
    collapsing.Inset(Size(3, kMin));  // x + width / 2 wraps; 2·dy wraps to 0, y + dy to 0
    EXPECT_EQ(collapsing, Rect(kMin, 0, 0, 6));

    Rect united(kMin, 0, 10, 10);
    united.Unite(Rect(kMax - 9, 0, 10, 10));  // its right edge wraps to the lowest value
    // The right edges compared are kMin + 10 and kMin, so the larger one keeps the width at 10.
    EXPECT_EQ(united, Rect(kMin, 0, 10, 10));
    Rect intersected(kMax - 9, 0, 10, 10);
    intersected.Intersect(Rect(kMax - 4, 5, 100, 100));
    EXPECT_EQ(intersected, Rect(0, 0, 0, 0)) << "the wrapped edges meet nothing";

    Rect lowest;
    lowest.Set(0, 0, kMin, 1);  // the one width whose negation wraps to itself
    EXPECT_EQ(lowest.x, kMin);
    // Normalising therefore does not guarantee a width of zero or more.
    EXPECT_EQ(lowest.width, kMin);
    EXPECT_EQ(Point(kMin, 0) - Point(1, 0), Point(kMax, 0));
}

TEST(TimeTest, ArithmeticKeepsFractionsAndDebugText) {
    EXPECT_DOUBLE_EQ((Time(1.25) + Time(0.5)).seconds, 1.75);
    EXPECT_DOUBLE_EQ((Time(1.25) - Time(2.0)).seconds, -0.75);
    // 3725.5 seconds are 1 · 3600 + 2 · 60 + 5.5.
    EXPECT_EQ(Time(3725.5).DebugText(), "1.000000:2.000000:5.500000");
}

TEST(TimeTest, TimeOfDayStaysInOneDay) {
    Time t;
    t.SetToTimeOfDay();
    EXPECT_GE(t.seconds, 0.0);
    EXPECT_LT(t.seconds, 86400.0);
}

TEST(TimeTest, TimeOfDayStartsAgainAfterMidnight) {
    platform::ManualClock manual(5'000'000'000);
    platform::ScopedClock scope(manual);
    Time before;
    before.SetToTimeOfDay();
    // The step is worked out from the first reading, so the test holds wherever in the day the
    // clock starts: from 80000 it would advance 6405 seconds.
    manual.AdvanceSeconds(86400.0 - before.seconds + 5.0);  // five seconds past midnight
    Time after;
    after.SetToTimeOfDay();
    EXPECT_NEAR(after.seconds, 5.0, 1e-3);
}

}  // namespace
}  // namespace vardo
