/*
 * Runs CentreWindow over a table of windows, owners and desktops and compares the resulting
 * rectangles. Each row's text names the rule it covers and is printed when that row fails.
 */
#include "setup/base/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vardo::setup {

// Stands outside the unnamed namespace so that argument-dependent lookup from GoogleTest finds it;
// otherwise a failure would print raw bytes.
std::ostream& operator<<(std::ostream& out, const WindowRect& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

TEST(WindowPlacementTest, CentredOverTheOwnerAndKeptInsideTheWorkArea) {
    const DesktopArea desktop{{0, 0, 1920, 1080}, {0, 32, 1920, 1048}};
    struct Case {
        const char* what;
        WindowSize window;
        std::optional<WindowRect> owner;
        DesktopArea desktop;
        WindowRect expected;
    };
    // First row: x = 100 + (600 - 200) / 2 = 300 and y = 200 + (400 - 100) / 2 = 350. Pushed in
    // from the right: 1700 + (200 - 400) / 2 = 1600 would end at 2000, so x becomes 1920 - 400 =
    // 1520.
    const Case cases[] = {
        {"over an owner", {200, 100}, WindowRect{100, 200, 600, 400}, desktop, {300, 350, 200, 100}},
        {"over the work area without an owner", {320, 240}, std::nullopt, desktop, {800, 436, 320, 240}},
        {"pushed in from the right", {400, 100}, WindowRect{1700, 500, 200, 100}, desktop, {1520, 500, 400, 100}},
        {"pushed in from the bottom", {100, 300}, WindowRect{500, 1000, 100, 100}, desktop, {500, 780, 100, 300}},
        {"pushed in from the left and the top", {300, 300}, WindowRect{-100, 0, 100, 100}, desktop,
         {0, 32, 300, 300}},
        {"larger than the work area: left and top win", {2000, 1100}, std::nullopt, desktop, {0, 32, 2000, 1100}},
        {"an empty work area: the whole screen", {200, 100}, WindowRect{1800, 1000, 100, 100},
         DesktopArea{{0, 0, 1920, 1080}, {0, 0, 0, 0}}, {1720, 980, 200, 100}},
        {"an empty work area, no owner", {320, 240}, std::nullopt, DesktopArea{{0, 0, 1920, 1080}, {}},
         {800, 420, 320, 240}},
        {"a work area off the origin", {100, 100}, WindowRect{0, 0, 10, 10},
         DesktopArea{{0, 0, 3840, 1080}, {1920, 0, 1920, 1080}}, {1920, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentreWindow(c.window, c.owner, c.desktop), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace vardo::setup
