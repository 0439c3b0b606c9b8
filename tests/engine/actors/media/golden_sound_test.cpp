// Two sounds of one built stream, an ADPCM one and a 16-bit PCM one started
// 0.3 s later, played on the fake device: what the device played is checked
// against its golden hash, and both end events come when the buffers
// holding their last samples return.

#include <gtest/gtest.h>

#include "tests/engine/actors/media/sound_fixture.h"
#include "tests/support/golden_sound.h"

namespace vardo {
namespace {

using test_support::SoundData;
using test_support::SoundFixture;

constexpr auto kBE = ByteOrder::BigEndian;
constexpr uint16_t kStream = 12;
constexpr uint16_t kAdpcmActor = 21;
constexpr uint16_t kPcmActor = 22;
// The hash of the device's output for this scene.
constexpr uint64_t kGoldenHash = 0xb40a1c1b1450fab3;

using GoldenSoundTest = SoundFixture;

TEST_F(GoldenSoundTest, AnAdpcmAndAPcmSoundStartedApartMixIntoOneOutput) {
    const SoundData adpcm = test_support::AdpcmSound(test_support::SineWave(440.0, 0.4, 1.0), 11026);
    const SoundData pcm = test_support::Pcm16Sound(test_support::SineWave(660.0, 0.3, 1.0), 22050, kBE);
    StreamFileBuilder stream(kBE);
    stream.Chunks(test_support::SoundChunks(kBE, "sndA", adpcm));
    stream.Chunks(test_support::SoundChunks(kBE, "sndB", pcm));
    AddStream(kStream, stream);
    SoundActor& first = MakeSound(kAdpcmActor, [&](FieldWriter& out) { WriteSoundParameters(out, adpcm, "sndA"); }, kBE);
    SoundActor& second = MakeSound(kPcmActor, [&](FieldWriter& out) { WriteSoundParameters(out, pcm, "sndB"); }, kBE);
    FeedContextStream(kStream);
    // With channel 2 switched off, sounds no longer stop each other.
    channels.SuspendChannel2(1);

    const uint64_t start_ms = NowMs();
    first.Play();
    RunFor(300);
    second.Play();
    ASSERT_TRUE(RunUntil(kPcmActor, 15));
    ASSERT_TRUE(HasEvent(kAdpcmActor, 15));

    // Buffers of 5000 samples: the first sound's last one is its fifth. The
    // second joins at the next buffer's return, the second, and plays its
    // second to the end.
    const double buffer_ms = 5000 * 1000.0 / 22050;
    const auto ended_at = [this](uint16_t actor) {
        for (const auto& e : events) {
            if (e.actor == actor && e.event == 15) return static_cast<double>(e.time_ms);
        }
        return 0.0;
    };
    EXPECT_NEAR(ended_at(kAdpcmActor) - start_ms, 5 * buffer_ms, 10.0);
    EXPECT_NEAR(ended_at(kPcmActor) - start_ms, 2 * buffer_ms + 1000.0, 10.0);

    test_support::ExpectGoldenSound(machine.played, kGoldenHash, "mixed");
}

}  // namespace
}  // namespace vardo
