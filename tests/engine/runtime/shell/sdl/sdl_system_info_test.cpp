/*
 * Runs the machine probe on SDL's dummy drivers and hands the result to the requirement check,
 * once with sound output and once without it. The fixture names both drivers before each test, and
 * a test may name another before it builds its SdlSystemInfo. Message boxes are recorded, so the
 * text for the player can be compared.
 */
#include "engine/runtime/shell/sdl/sdl_system_info.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/runtime/shell/requirement_check.h"
#include "tests/support/recording_message_boxes.h"

namespace vardo {
namespace {

// SDL's dummy drivers: no display and no sound card needed.
class SdlSystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // SDL picks a driver when a subsystem starts, so one left running would carry its driver into
    // the next test.
    void TearDown() override { SDL_Quit(); }
};

TEST_F(SdlSystemInfoTest, AFitMachinePassesTheCheck) {
    const SdlSystemInfo system;
    EXPECT_GE(system.ScreenWidth(), 640);
    EXPECT_GE(system.ScreenHeight(), 480);
    // The mask lets the device offer other formats as well.
    EXPECT_EQ(system.WaveFormats() & kWaveFormat22kMono8, kWaveFormat22kMono8);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_VIDEO), 0u) << "the probes leave SDL as they found it";

    test_support::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxes scope(boxes);
    EXPECT_EQ(RequirementCheck(system).CheckMachine(), 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SdlSystemInfoTest, WithoutSoundOutputTheSoundCardIsMissing) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const SdlSystemInfo system;
    EXPECT_EQ(system.WaveFormats(), 0u);

    test_support::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxes scope(boxes);
    EXPECT_EQ(RequirementCheck(system).CheckMachine(), 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "\"Vardo Speedline\" cannot be played since the following have not been detected:\n"
              "\n     a sound card");
}

}  // namespace
}  // namespace vardo
