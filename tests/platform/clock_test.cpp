/*
 * Puts a hand-driven clock in place of the process-wide one and checks that readings follow it
 * until the scope ends.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace vardo::platform {
namespace {

TEST(ClockTest, ManualClockReplacesSystemClockForAScope) {
    // Set in microseconds: 5'000'000 reads as 5.0 seconds, and 0.25 more as 5250 milliseconds.
    ManualClock manual(5'000'000);
    {
        ScopedClock scope(manual);
        EXPECT_DOUBLE_EQ(SystemClock().NowSeconds(), 5.0);
        manual.AdvanceSeconds(0.25);
        EXPECT_EQ(SystemClock().NowMilliseconds(), 5250u);
    }
    EXPECT_NE(&SystemClock(), &manual);
}

}  // namespace
}  // namespace vardo::platform
