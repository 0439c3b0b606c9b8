/*
 * Checks a linear congruential generator with static state, where each draw is (state * 4096 +
 * 150889) % 714025 and the new state is also the value returned. Seeding replaces that state, so
 * every test seeds first.
 */
#include "engine/runtime/core/random_generator.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vardo {
namespace {

TEST(RandomGeneratorTest, KnownSeedGivesKnownSequence) {
    RandomGenerator::Seed(714025);
    // The seed is reduced on entry: 714025 % 714025 is 0, so the first draw is the bare increment,
    // 150889.
    EXPECT_EQ(RandomGenerator::State(), 0u);
    EXPECT_EQ(RandomGenerator::Next(), 150889u);
    EXPECT_EQ(RandomGenerator::Next(), 560608u);
    EXPECT_EQ(RandomGenerator::State(), 560608u);
    EXPECT_EQ(RandomGenerator::Largest(), 714024u);
}

TEST(RandomGeneratorTest, EverySeedStaysBelowTheModulusWithoutOverflow) {
    const uint64_t modulus = 714025;
    for (uint32_t seed : {0u, 1u, 714024u, 714026u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        RandomGenerator::Seed(seed);
        uint64_t expected = seed % modulus;
        EXPECT_EQ(RandomGenerator::State(), expected);
        for (int draw = 0; draw < 3; ++draw) {
            expected = (expected * 4096 + 150889) % modulus;  // reference in 64 bits
            EXPECT_EQ(RandomGenerator::Next(), expected);
        }
    }
}

}  // namespace
}  // namespace vardo
