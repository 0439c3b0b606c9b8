/*
 * Checks the output gain shared by the whole program, which is brought into the range 0 to 1 when
 * it is set.
 */
#include "platform/output_gain.h"

#include <gtest/gtest.h>

#include <limits>

namespace vardo::platform {
namespace {

TEST(OutputGainTest, StartsFullAndKeepsEachChannelWithinRange) {
    EXPECT_EQ(ProgramOutputGain(), (OutputGain{1.0, 1.0}));
    struct Case {
        OutputGain set;
        OutputGain kept;
    };
    // Each channel is handled alone: NaN becomes 0 while its neighbour keeps 0.5.
    const Case cases[] = {
        {{0.25, 0.75}, {0.25, 0.75}},
        {{-1.0, 2.0}, {0.0, 1.0}},
        {{std::numeric_limits<double>::quiet_NaN(), 0.5}, {0.0, 0.5}},
    };
    for (const Case& c : cases) {
        SetProgramOutputGain(c.set);
        EXPECT_EQ(ProgramOutputGain(), c.kept);
    }
    // The gain outlasts this test, so the last case must not stay set.
    SetProgramOutputGain({});
}

}  // namespace
}  // namespace vardo::platform
