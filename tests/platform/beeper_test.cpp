// The default beep: counted headless, a short tone on SDL's output (here
// SDL's dummy audio driver), never the terminal's bell.
#include "platform/beeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_beeper.h"

namespace vardo::platform {
namespace {

TEST(BeeperTest, TheProcessBeepsWithTheInstalledBeeper) {
    CountingBeeper counting;
    {
        const ScopedBeeper installed(counting);
        SystemBeeper().Beep();
        SystemBeeper().Beep();
    }
    EXPECT_EQ(counting.Count(), 2);
    SystemBeeper().Beep();
    EXPECT_EQ(counting.Count(), 2) << "the headless beeper is back";
}

TEST(BeeperTest, TheToneIsShortFadedAndAtTheOutputGain) {
    const std::vector<int16_t> tone = SdlBeeper::Tone(22050, 1.0, 0.5);
    const size_t frames = tone.size() / 2;
    EXPECT_GE(frames, 22050u * SdlBeeper::kToneMilliseconds / 1000);
    EXPECT_LT(frames, 22050u / 2);
    EXPECT_EQ(tone[0], 0);
    EXPECT_EQ(tone[tone.size() - 2], 0) << "silence after it";
    int16_t loudest = 0;
    for (size_t i = 0; i < frames; ++i) {
        loudest = std::max<int16_t>(loudest, tone[2 * i]);
        EXPECT_NEAR(tone[2 * i + 1], tone[2 * i] / 2, 1) << i;
    }
    EXPECT_GT(loudest, 5000);
    const std::vector<int16_t> muted = SdlBeeper::Tone(22050, 0, 0);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](int16_t sample) { return sample == 0; }));
}

TEST(BeeperTest, OnSdlTheToneGoesToTheSoundOutput) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlBeeper beeper;
    EXPECT_EQ(beeper.QueuedBytes(), 0u);
    beeper.Beep();
    beeper.Beep();
    EXPECT_GT(beeper.QueuedBytes(), 0u);
    EXPECT_LE(beeper.QueuedBytes(), SdlBeeper::Tone(22050, 1, 1).size() * sizeof(int16_t))
        << "a second beep replaces the first";
}

}  // namespace
}  // namespace vardo::platform
