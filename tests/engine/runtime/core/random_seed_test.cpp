/*
 * Covers how a local time is packed into a 32-bit seed and how two separate generators are seeded
 * from it. SeedFromTime scatters the bits of the time fields over the seed. SeedRandomFromTime and
 * SeedChanceFromTime each act once per process, so their tests plant a known seed after a first
 * call and check that a second call leaves it in place. The generators are process-wide state that
 * these tests change.
 */
#include "engine/runtime/core/random_seed.h"

#include <gtest/gtest.h>

#include "engine/runtime/core/chance_generator.h"
#include "engine/runtime/core/random_generator.h"

namespace vardo {
namespace {

// A time with every field 0 (day of month included) but the one probed.
LocalTimeFields Only(int LocalTimeFields::*field, int value) {
    LocalTimeFields time;
    time.day_of_month = 0;
    time.*field = value;
    return time;
}

TEST(RandomSeedTest, EveryFieldBitLandsOnItsSeedBit) {
    struct Case {
        int LocalTimeFields::*field;
        int field_bit;
        int seed_bit;
    };
    using T = LocalTimeFields;
    // Read off the seed from bit 31 down: second 1, minute 1, day-of-year 1, hour 1, ...
    const Case cases[] = {
        {&T::second, 1, 31},       {&T::minute, 1, 30},      {&T::day_of_year, 1, 29}, {&T::hour, 1, 28},
        {&T::minute, 3, 27},       {&T::month, 1, 26},       {&T::day_of_month, 0, 25}, {&T::second, 3, 24},
        {&T::day_of_year, 3, 23},  {&T::hour, 2, 22},        {&T::minute, 2, 21},      {&T::month, 2, 20},
        {&T::day_of_month, 2, 19}, {&T::second, 4, 18},      {&T::day_of_year, 6, 17}, {&T::day_of_year, 2, 16},
        {&T::minute, 4, 15},       {&T::month, 3, 14},       {&T::day_of_month, 3, 13}, {&T::second, 2, 12},
        {&T::day_of_year, 4, 11},  {&T::hour, 3, 10},        {&T::minute, 0, 9},       {&T::day_of_year, 0, 8},
        {&T::day_of_month, 1, 7},  {&T::second, 5, 6},       {&T::hour, 0, 5},         {&T::month, 0, 4},
        {&T::minute, 5, 3},        {&T::day_of_year, 5, 2},  {&T::day_of_month, 4, 1}, {&T::second, 0, 0},
    };
    uint32_t every_bit = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed_bit);
        const uint32_t seed = SeedFromTime(Only(c.field, 1 << c.field_bit));
        // Exact equality also proves that the probed bit sets no second seed bit. For example,
        // second = 2 (bit 1) must give 0x80000000.
        EXPECT_EQ(seed, uint32_t{1} << c.seed_bit);
        every_bit |= seed;
    }
    // There are 32 rows with one bit each, so a full mask means no seed bit is left without a
    // source.
    EXPECT_EQ(every_bit, 0xFFFFFFFFu);
    // Bits no seed bit takes are dropped.
    EXPECT_EQ(SeedFromTime(Only(&T::hour, 16)), 0u);
    // Only bits 0 to 6 of the day are used, so days 128 apart, such as 1 and 129, give the same
    // seed at the same time and date fields.
    EXPECT_EQ(SeedFromTime(Only(&T::day_of_year, 128 + 256)), 0u);
}

TEST(RandomSeedTest, SeedsTheGeneratorOncePerProcess) {
    // Another test may already have used up the one seeding, so nothing is asserted about this
    // first call.
    SeedRandomFromTime();
    RandomGenerator::Seed(4242);
    SeedRandomFromTime();
    EXPECT_EQ(RandomGenerator::State(), 4242u);
}

TEST(RandomSeedTest, SeedsTheChanceGeneratorOncePerProcessApartFromTheEngines) {
    SeedChanceFromTime();
    RandomGenerator::Seed(4242);
    ChanceGenerator::Process().Seed(7);
    // A local generator with the same seed predicts the next draw. A second seeding from the time
    // would break the match.
    ChanceGenerator expected(7);
    SeedChanceFromTime();
    EXPECT_EQ(ChanceGenerator::Process().Next(), expected.Next());
    EXPECT_EQ(RandomGenerator::State(), 4242u) << "the chance draws leave the engine's sequence alone";
}

TEST(ChanceGeneratorTest, UpToDrawsFromZeroToItsBoundBothReachable) {
    ChanceGenerator generator(99);
    EXPECT_EQ(generator.UpTo(-1), 0);
    EXPECT_EQ(generator.UpTo(0), 0);
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i) {
        const int32_t draw = generator.UpTo(3);
        // These checks are fatal because draw indexes seen, which has four elements.
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, 3);
        seen[draw] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    EXPECT_EQ(ChanceGenerator(5).Next(), ChanceGenerator(5).Next()) << "a seed gives one sequence";
}

}  // namespace
}  // namespace vardo
