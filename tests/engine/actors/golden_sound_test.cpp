// Two sounds of one built stream, an ADPCM one and a 16-bit PCM one started
// 0.3 s later, played on the fake device: what the device played is checked
// against a known hash (a WAV file of it is written on a mismatch), and
// both end events come when the buffers holding their last samples return.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/actors/sound_fixture.h"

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

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

void PutLE(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::filesystem::path WriteWav(const std::vector<uint8_t>& samples, const char* name) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLE(out, static_cast<uint32_t>(36 + samples.size()), 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);          // PCM
    PutLE(out, 1, 2);          // mono
    PutLE(out, 22050, 4);
    PutLE(out, 44100, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.write("data", 4);
    PutLE(out, static_cast<uint32_t>(samples.size()), 4);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
    return path;
}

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

    const uint64_t hash = Fnv1a(machine.played);
    if (hash != kGoldenHash) {
        const std::filesystem::path wav = WriteWav(machine.played, "golden_sound_actual.wav");
        ADD_FAILURE() << "the output differs: hash 0x" << std::hex << hash << ", written to " << wav.string();
    }
}

}  // namespace
}  // namespace vardo
