// The full-screen mode as the window's state, and the renderer probe.

#include "engine/devices/display/full_screen_mode.h"

#include <gtest/gtest.h>

#include "platform/headless_stage_screen.h"

namespace vardo {
namespace {

TEST(FullScreenModeTest, TheModeIsSetWhenTheWindowCoversTheDesktopAtTheStagesMode) {
    platform::HeadlessStageScreen covering;
    covering.SetCoversDesktop(true);
    platform::HeadlessStageScreen windowed;

    // The window held is state shared by the whole process, so the test begins by emptying it; the
    // null check that follows then does not depend on what ran before.
    ReleaseFullScreen();  // nothing held: nothing happens
    EXPECT_EQ(FullScreenWindow(), nullptr);

    EXPECT_EQ(SetFullScreenMode(640, 480, 8, &covering), 1);
    EXPECT_EQ(SetFullScreenMode(640, 480, 8, &covering), 1);
    EXPECT_EQ(FullScreenWindow(), &covering) << "held once";

    const struct {
        int32_t width, height, bits;
        platform::StageScreen* window;
    } refused[] = {
        {640, 480, 8, &windowed}, {640, 480, 8, nullptr}, {800, 600, 8, &covering}, {640, 480, 16, &covering}};
    for (const auto& c : refused) {
        // Each refusal releases the mode, so it is set again every round. Without this, from the
        // second row on nothing would be held and the null check below would prove nothing.
        SetFullScreenMode(640, 480, 8, &covering);
        EXPECT_EQ(SetFullScreenMode(c.width, c.height, c.bits, c.window), 0);
        EXPECT_EQ(FullScreenWindow(), nullptr) << "the mode held before is released";
    }

    SetFullScreenMode(640, 480, 8, &covering);
    ReleaseFullScreen();
    EXPECT_EQ(FullScreenWindow(), nullptr);
    EXPECT_TRUE(covering.CoversDesktop()) << "the window stays as it is";
}

TEST(FullScreenModeTest, TheProbeFindsOurRendererUnlessSwitchedOff) {
    EXPECT_EQ(ProbeDirectXVersion().version, kDirectX5OrLater);
    EXPECT_EQ(ProbeDirectXVersion().platform, 2u);
    // The switch stays as it is set after the test ends, so it is turned on again in the last
    // line; otherwise a later probe in the same process would answer 0.
    SetDirectXAvailable(false);
    EXPECT_EQ(ProbeDirectXVersion().version, 0u);
    EXPECT_EQ(ProbeDirectXVersion().platform, 0u);
    SetDirectXAvailable(true);
}

}  // namespace
}  // namespace vardo
