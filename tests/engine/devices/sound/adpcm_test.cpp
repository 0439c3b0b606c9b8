#include "engine/devices/sound/adpcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/support/sound_builder.h"

namespace vardo {
namespace {

// The decoder as the published reference writes it, one sample at a time,
// keeping the predictor within 16 bits (the published tables come from the
// test support, which encodes from the format). Counts how often it clamped.
struct ReferenceDecoder {
    int predictor = 0;
    int index = 0;
    int clamps = 0;

    int16_t Next(unsigned nibble) {
        const int step = test_support::kImaSteps[index];
        int difference = step >> 3;
        if (nibble & 4) difference += step;
        if (nibble & 2) difference += step >> 1;
        if (nibble & 1) difference += step >> 2;
        predictor += (nibble & 8) ? -difference : difference;
        if (predictor > 32767 || predictor < -32768) ++clamps;
        predictor = std::clamp(predictor, -32768, 32767);
        index = std::clamp(index + test_support::kImaIndexChanges[nibble & 7], 0, 88);
        return static_cast<int16_t>(predictor);
    }

    std::vector<int16_t> Decode(const std::vector<uint8_t>& block) {
        std::vector<int16_t> samples;
        for (const uint8_t byte : block) {
            samples.push_back(Next(byte >> 4));
            samples.push_back(Next(byte & 0xF));
        }
        return samples;
    }
};

std::vector<int16_t> Decode16(const std::vector<uint8_t>& block) {
    std::vector<uint8_t> out(block.size() * 4);
    DecodeAdpcm(block.data(), out.data(), static_cast<uint32_t>(block.size() * 2), false);
    std::vector<int16_t> samples;
    for (size_t i = 0; i < block.size() * 2; ++i) samples.push_back(static_cast<int16_t>(out[2 * i] | (out[2 * i + 1] << 8)));
    return samples;
}

std::vector<uint8_t> Decode8(const std::vector<uint8_t>& block) {
    std::vector<uint8_t> out(block.size() * 2);
    DecodeAdpcm(block.data(), out.data(), static_cast<uint32_t>(block.size() * 2), true);
    return out;
}

TEST(AdpcmTest, KnownBytesFromTheStartingState) {
    struct Case {
        std::vector<uint8_t> block;
        std::vector<int16_t> samples;
        std::vector<uint8_t> eight_bit;
    };
    const Case cases[] = {
        // Step 7, magnitude 7: +11; then index 8 (step 16), nibble 0: +2.
        {{0x70}, {11, 13}, {0x80, 0x80}},
        // A predictor of 0 is 0x80 in 8 bits.
        {{0x08}, {0, 0}, {0x80, 0x80}},
        // Nibble 9 (sign, magnitude 1) gives -1, which is 0x7F in 8 bits.
        {{0x98}, {-1, -1}, {0x7F, 0x7F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode16(c.block), c.samples);
        EXPECT_EQ(Decode8(c.block), c.eight_bit);
    }
}

TEST(AdpcmTest, TableDecoderEqualsThePerSampleReferenceAlsoWhereItClamps) {
    std::mt19937 random(19);
    std::vector<std::vector<uint8_t>> blocks;
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> block(1 + random() % 600);
        for (uint8_t& byte : block) byte = static_cast<uint8_t>(random());
        blocks.push_back(block);
    }
    // Full-scale runs up and down drive the predictor past both ends.
    blocks.push_back(std::vector<uint8_t>(400, 0x77));
    blocks.push_back(std::vector<uint8_t>(400, 0xFF));
    std::vector<uint8_t> swing;
    for (int i = 0; i < 50; ++i) swing.insert(swing.end(), {0x77, 0x77, 0x77, 0x77, 0xFF, 0xFF, 0xFF, 0xFF});
    blocks.push_back(swing);

    int clamps = 0;
    for (const auto& block : blocks) {
        ReferenceDecoder reference;
        const std::vector<int16_t> expected = reference.Decode(block);
        clamps += reference.clamps;
        ASSERT_EQ(Decode16(block), expected);
        std::vector<uint8_t> expected8;
        for (const int16_t s : expected) expected8.push_back(static_cast<uint8_t>((s >> 8) + 0x80));
        ASSERT_EQ(Decode8(block), expected8);
    }
    EXPECT_GT(clamps, 100) << "the blocks must reach past the 16-bit range";
}

TEST(AdpcmTest, EveryBlockStartsAgainFromPredictorAndIndexZero) {
    const std::vector<int16_t> tone = test_support::SineWave(440.0, 0.5, 0.2);
    const test_support::SoundData sound = test_support::AdpcmSound(tone, 2205);
    ASSERT_GE(sound.blocks.size(), 2u);
    std::vector<uint8_t> both = sound.blocks[0];
    both.insert(both.end(), sound.blocks[1].begin(), sound.blocks[1].end());
    const std::vector<int16_t> joined = Decode16(both);
    const std::vector<int16_t> second = Decode16(sound.blocks[1]);
    // Decoded on its own, the second block is the tone again; carried on
    // from the first block's state it is not.
    EXPECT_FALSE(std::equal(second.begin(), second.end(), joined.begin() + static_cast<long>(sound.blocks[0].size() * 2)));
    int worst = 0;
    for (size_t i = 64; i < second.size(); ++i) worst = std::max(worst, std::abs(second[i] - tone[2205 + i]));
    EXPECT_LT(worst, 1500);
}

}  // namespace
}  // namespace vardo
