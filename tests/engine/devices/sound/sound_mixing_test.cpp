#include "engine/devices/sound/sound_mixing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vardo {
namespace {

TEST(SoundMixingTest, EverySampleSaturatesOnItsOwn) {
    struct Case {
        const char* what;
        uint16_t output_bits;
        std::vector<uint8_t> output;
        uint16_t voice_bits;
        std::vector<uint8_t> voice;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"16-bit top", 16, {0xFF, 0x7F}, 16, {0x01, 0x00}, {0xFF, 0x7F}},
        {"16-bit bottom", 16, {0x00, 0x80}, 16, {0xFF, 0xFF}, {0x00, 0x80}},
        // -1 + 1 in the first sample of a word leaves the second alone.
        {"16-bit no carry", 16, {0xFF, 0xFF, 0x05, 0x00}, 16, {0x01, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x05, 0x00}},
        {"16-bit in range", 16, {0x10, 0x00}, 16, {0x20, 0x00}, {0x30, 0x00}},
        {"8-bit top", 8, {0xFF}, 8, {0xFF}, {0xFF}},
        {"8-bit bottom", 8, {0x00}, 8, {0x00}, {0x00}},
        {"8-bit in range", 8, {0x90}, 8, {0x90}, {0xA0}},
        // An 8-bit voice in 16-bit output: (s - 0x80) * 256.
        {"widened", 16, {0, 0, 0, 0, 0, 0}, 8, {0xFF, 0x00, 0x80}, {0x00, 0x7F, 0x00, 0x80, 0x00, 0x00}},
        {"widened saturates", 16, {0xFF, 0x7F}, 8, {0xFF}, {0xFF, 0x7F}},
        // A 16-bit voice in 8-bit output: its high byte around 0x80.
        {"narrowed", 8, {0x80, 0x80}, 16, {0xFF, 0x7F, 0x00, 0x80}, {0xFF, 0x00}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> output = c.output;
        const size_t samples = output.size() / (c.output_bits / 8);
        MixSamples(output.data(), c.output_bits, c.voice.data(), c.voice_bits, samples);
        EXPECT_EQ(output, c.expected) << c.what;
    }
    // Two full-scale 8-bit voices over silence stay at full scale.
    std::vector<uint8_t> silence{0x80};
    const uint8_t loud[] = {0xFF};
    MixSamples(silence.data(), 8, loud, 8, 1);
    MixSamples(silence.data(), 8, loud, 8, 1);
    EXPECT_EQ(silence[0], 0xFF);
}


// Long buffers go through the wide loop: every pair of a grid of samples
// (the ends of the range, around zero and between) against the sum clamped
// on its own, with an odd count so the tail is covered too.
TEST(SoundMixingTest, LongBuffersMatchTheSampleBySampleSum) {
    const int16_t grid[] = {-32768, -32767, -16385, -16384, -256, -2, -1, 0, 1, 2, 255, 16383, 16384, 32766, 32767};
    std::vector<int16_t> output;
    std::vector<int16_t> voice;
    for (const int16_t a : grid) {
        for (const int16_t b : grid) {
            output.push_back(a);
            voice.push_back(b);
        }
    }
    output.push_back(-20000);
    voice.push_back(-20000);
    std::vector<int16_t> expected(output.size());
    for (size_t i = 0; i < output.size(); ++i) {
        expected[i] = static_cast<int16_t>(std::clamp(output[i] + voice[i], -32768, 32767));
    }
    std::vector<uint8_t> out_bytes(output.size() * 2);
    std::vector<uint8_t> voice_bytes(voice.size() * 2);
    for (size_t i = 0; i < output.size(); ++i) {
        const auto a = static_cast<uint16_t>(output[i]);
        const auto b = static_cast<uint16_t>(voice[i]);
        out_bytes[2 * i] = static_cast<uint8_t>(a & 0xFF);
        out_bytes[2 * i + 1] = static_cast<uint8_t>(a >> 8);
        voice_bytes[2 * i] = static_cast<uint8_t>(b & 0xFF);
        voice_bytes[2 * i + 1] = static_cast<uint8_t>(b >> 8);
    }
    MixSamples(out_bytes.data(), 16, voice_bytes.data(), 16, output.size());
    for (size_t i = 0; i < output.size(); ++i) {
        const auto mixed = static_cast<int16_t>(out_bytes[2 * i] | (out_bytes[2 * i + 1] << 8));
        EXPECT_EQ(mixed, expected[i]) << output[i] << " + " << voice[i];
    }
}

}  // namespace
}  // namespace vardo
