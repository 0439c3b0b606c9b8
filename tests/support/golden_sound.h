#pragma once
// The golden-sound check of tests that play: what a sound device played is
// compared by its hash with the test's own. A sound that does not match
// fails the test, naming the hash it has, and is written as a WAV file (16-bit
// mono at 22,050 Hz) into the test's output folder (see golden_frames.h) to
// be listened to. VARDO_PRINT_GOLDEN=1 prints the new hash instead.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "tests/support/golden_frames.h"

namespace vardo::test_support {

// FNV-1a over the bytes.
inline uint64_t SoundHash(std::span<const uint8_t> bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

inline void WriteWav(const std::filesystem::path& path, std::span<const uint8_t> samples) {
    std::ofstream out(path, std::ios::binary);
    const auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    out.write("RIFF", 4);
    put(static_cast<uint32_t>(36 + samples.size()), 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(22050, 4);
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(static_cast<uint32_t>(samples.size()), 4);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
}

inline void ExpectGoldenSound(std::span<const uint8_t> played, uint64_t golden, std::string_view name) {
    const uint64_t hash = SoundHash(played);
    if (PrintingGoldenFrames()) {
        std::printf("sound \"%.*s\": 0x%016llxull\n", static_cast<int>(name.size()), name.data(),
                    static_cast<unsigned long long>(hash));
        return;
    }
    if (hash == golden) return;
    const std::filesystem::path folder = TestOutputFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path wav = folder / (std::string(name) + ".wav");
    WriteWav(wav, played);
    ADD_FAILURE() << "the sound \"" << name << "\" differs: hash 0x" << std::hex << hash << ", written to "
                  << wav.string();
}

}  // namespace vardo::test_support
