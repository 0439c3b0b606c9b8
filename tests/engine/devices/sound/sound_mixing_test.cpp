#include "engine/devices/sound/sound_mixing.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vardo
