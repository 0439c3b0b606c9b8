/*
 * Checks in a table how the blit setting, the kind of device and WinG together settle the drawing
 * method, then which methods use palette indices.
 */
#include "engine/devices/display/blit_method.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {

TEST(BlitMethodTest, ChosenFromTheSettingTheDeviceAndWinG) {
    struct Case {
        int setting;
        bool palette_device;
        bool wing_loads;
        int method;
    };
    // Settings are held to 0 to 4. True colour turns 4 into 3 and 2 into 1; on a palette device
    // without WinG, 0 becomes 3. So 9 on true colour ends at 3.
    const Case cases[] = {
        {7, true, true, 4},   {4, true, true, 4},   {3, true, true, 3},   {2, true, true, 2},
        {1, true, true, 1},   {-2, true, true, 0},  {0, true, true, 0},   {-2, true, false, 3},
        {0, true, false, 3},  {4, false, true, 3},  {2, false, true, 1},  {9, false, false, 3},
        {1, false, false, 1}, {3, false, false, 3}, {-9, false, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseBlitMethod(c.setting, c.palette_device, c.wing_loads), c.method)
            << c.setting << (c.palette_device ? " palette" : " true colour") << (c.wing_loads ? " WinG" : "");
    }
    EXPECT_TRUE(IsPaletteIndexMethod(2));
    EXPECT_TRUE(IsPaletteIndexMethod(4));
    EXPECT_FALSE(IsPaletteIndexMethod(3));
}

}  // namespace
}  // namespace vardo
