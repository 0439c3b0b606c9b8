/*
 * Checks that converting a double to a narrower integer type saturates: NaN gives 0, values beyond
 * the range give the nearest limit, and the others lose their fraction towards zero, so -2.9
 * becomes -2.
 */
#include "engine/runtime/core/numeric.h"

#include <gtest/gtest.h>

#include <limits>

namespace vardo {
namespace {

TEST(SaturatingCastTest, Table) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        int32_t out;
    } cases[] = {
        {std::nan(""), 0}, {inf, INT32_MAX}, {-inf, INT32_MIN}, {3e9, INT32_MAX},
        {-3e9, INT32_MIN}, {2147483647.0, INT32_MAX}, {2147483647.9, INT32_MAX},
        {-2.9, -2}, {2.9, 2}, {0.0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturatingToInt(c.in), c.out) << c.in;
    EXPECT_EQ(SaturatingToShort(40000.0), INT16_MAX);
    EXPECT_EQ(SaturatingCast<uint16_t>(-1.0), 0);
    EXPECT_EQ(SaturatingCast<uint16_t>(65535.5), 65535);
}

}  // namespace
}  // namespace vardo
