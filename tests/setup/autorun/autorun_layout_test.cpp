/*
 * Checks LayoutAutorunDialog against numbers worked out by hand, so a change in its arithmetic
 * shows up as a differing pixel. One table covers state 0, the other the four setup states, and
 * each has text heights 13 and 14 with and without Help. Both tests call the layout with a 320 by
 * 360 picture and pass the result to ExpectLayout, which compares it with the row of the table.
 */
#include "setup/autorun/autorun_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vardo::platform {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in PixelRect's own
// namespace; elsewhere a failed comparison would not print the rectangle this way.
inline void PrintTo(const PixelRect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}
}  // namespace vardo::platform

namespace vardo::setup {
namespace {

using platform::PixelRect;

// The expected size and places for one call. A rectangle left as {} belongs to a control that the
// layout must not place. In the first row the client is 320 + 2 * 9 = 338 wide and 359 + 24 + 4 =
// 387 high.
struct LayoutCase {
    const char* what;
    int32_t text_height;
    SetupState state;
    bool help;
    int32_t u, m, h, w, b, y0;
    int32_t width, height;
    PixelRect status, play, help_button, setup, uninstall, exit;
};

// Worked out by hand from the rules, for the 320 × 360 picture.
const LayoutCase kCases[] = {
    {"13, state 0, Help", 13, SetupState::kNoSetup, true, 19, 9, 4, 102, 24, 359, 338, 387,
     {}, {9, 356, 102, 24}, {120, 356, 102, 24}, {}, {}, {231, 359, 102, 24}},
    {"13, state 0, no Help", 13, SetupState::kNoSetup, false, 19, 9, 4, 102, 24, 359, 338, 387,
     {}, {9, 356, 153, 24}, {}, {}, {}, {180, 359, 153, 24}},
    {"14, state 0, Help", 14, SetupState::kNoSetup, true, 21, 10, 5, 102, 26, 360, 340, 391,
     {}, {10, 357, 102, 26}, {122, 357, 102, 26}, {}, {}, {234, 360, 102, 26}},
    {"14, state 0, no Help", 14, SetupState::kNoSetup, false, 21, 10, 5, 102, 26, 360, 340, 391,
     {}, {10, 357, 153, 26}, {}, {}, {}, {183, 360, 153, 26}},
};

// States 1 to 4 share one layout: with Help, and without it.
struct SetupLayoutCase {
    // There is no state here, because the test runs each row for all four setup states.
    int32_t text_height;
    bool help;
    int32_t u, m, h, w, b, y0;
    int32_t width, height;
    PixelRect status, play, help_button, setup, uninstall, exit;
};
// Columns are w + m apart: 9, 120, 231 at text height 13. Play spans two columns beside Help, 2 *
// 102 + 9 = 213, and three without it, 3 * 102 + 2 * 9 = 324.
const SetupLayoutCase kSetupCases[] = {
    {13, true, 19, 9, 4, 102, 24, 359, 338, 440, {9, 361, 320, 26}, {9, 386, 213, 24}, {231, 386, 102, 24},
     {9, 412, 102, 24}, {120, 412, 102, 24}, {231, 412, 102, 24}},
    {13, false, 19, 9, 4, 102, 24, 359, 338, 440, {9, 361, 320, 26}, {9, 386, 324, 24}, {},
     {9, 412, 102, 24}, {120, 412, 102, 24}, {231, 412, 102, 24}},
    {14, true, 21, 10, 5, 102, 26, 360, 340, 450, {10, 362, 320, 28}, {10, 390, 214, 26}, {234, 390, 102, 26},
     {10, 419, 102, 26}, {122, 419, 102, 26}, {234, 419, 102, 26}},
    {14, false, 21, 10, 5, 102, 26, 360, 340, 450, {10, 362, 320, 28}, {10, 390, 326, 26}, {},
     {10, 419, 102, 26}, {122, 419, 102, 26}, {234, 419, 102, 26}},
};

// Takes both case types, since it reads only fields that they share. The checks are EXPECTs, so
// one run lists every value that differs.
template <typename Case>
void ExpectLayout(const AutorunLayout& layout, const Case& expected) {
    EXPECT_EQ(layout.u, expected.u);
    EXPECT_EQ(layout.m, expected.m);
    EXPECT_EQ(layout.h, expected.h);
    EXPECT_EQ(layout.w, expected.w);
    EXPECT_EQ(layout.b, expected.b);
    EXPECT_EQ(layout.y0, expected.y0);
    EXPECT_EQ(layout.client_width, expected.width);
    EXPECT_EQ(layout.client_height, expected.height);
    EXPECT_EQ(layout.picture, (PixelRect{expected.m, 0, 320, 360}));
    EXPECT_EQ(layout.status, expected.status);
    EXPECT_EQ(layout.play, expected.play);
    EXPECT_EQ(layout.help, expected.help_button);
    EXPECT_EQ(layout.setup, expected.setup);
    EXPECT_EQ(layout.uninstall, expected.uninstall);
    EXPECT_EQ(layout.exit, expected.exit);
}

TEST(AutorunLayoutTest, StateZeroPlacesPlayHelpAndExitInOneRow) {
    for (const LayoutCase& expected : kCases) {
        SCOPED_TRACE(expected.what);
        ExpectLayout(LayoutAutorunDialog(320, 360, expected.text_height, expected.state, expected.help), expected);
    }
}

TEST(AutorunLayoutTest, TheSetupStatesPlaceTheStatusLineAndTwoRowsOfButtons) {
    for (const SetupLayoutCase& expected : kSetupCases) {
        // The state must not move anything among these four, so each gets the same expected row.
        for (const SetupState state : {SetupState::kOptionalNotDone, SetupState::kRequiredNotDone,
                                       SetupState::kInstalled, SetupState::kIncomplete}) {
            SCOPED_TRACE(::testing::Message() << "text height " << expected.text_height << ", state "
                                              << static_cast<int>(state) << (expected.help ? ", Help" : ", no Help"));
            ExpectLayout(LayoutAutorunDialog(320, 360, expected.text_height, state, expected.help), expected);
        }
    }
}

}  // namespace
}  // namespace vardo::setup
