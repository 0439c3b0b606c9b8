// The default beep: counted headless, a short tone on SDL's output (here
// SDL's dummy audio driver), never the terminal's bell.
#include "platform/beeper.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_beeper.h"
#include "platform/sdl/sdl_wave_out.h"
#include "platform/wave_out.h"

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

// SDL's dummy driver has one output at a time, as some sound cards do: the
// title's sounds take it from a beep, and the pause due once the beep has
// played never lands on them.
TEST(BeeperTest, TheProgramsSoundsTakeTheOutputFromABeep) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        SdlBeeper beeper;
        beeper.Beep();
        ASSERT_GT(beeper.QueuedBytes(), 0u);

        SdlWaveOutSystem machine;
        WaveDoneQueue done;
        std::unique_ptr<WaveOutDevice> device;
        ASSERT_EQ(machine.Open(WaveOutSystem::kWaveMapper, WaveFormat{22050, 1, 16}, done, device), 0);
        std::vector<uint8_t> samples(22050 / 2 * 2, 0);  // half a second, past the beep's pause
        WaveHeader header;
        header.data = samples.data();
        header.length = static_cast<uint32_t>(samples.size());
        ASSERT_EQ(device->Prepare(header), 0);
        ASSERT_EQ(device->Write(header), 0);
        beeper.Beep();  // silent while the sounds hold the output
        WaveDoneNotice notice;
        const auto start = std::chrono::steady_clock::now();
        while (!done.Take(notice) && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
            done.WaitForNotice(50);
        }
        EXPECT_EQ(notice.header, &header) << "the sound played to its end";
        device->Reset();
        device->Close();
    }
    SDL_Quit();
}

}  // namespace
}  // namespace vardo::platform
