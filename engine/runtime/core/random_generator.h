#pragma once
// The engine's one source of random numbers for the script built-ins: a
// linear congruential generator over one process-wide state, which is 0 until
// seeded. The bring-up seeds it once from the local time; users scale the
// values they draw by Largest().

#include <cstdint>

namespace vardo {

class RandomGenerator {
public:
    static constexpr uint32_t kModulus = 714025;
    static constexpr uint32_t kMultiplier = 4096;
    static constexpr uint32_t kIncrement = 150889;

    RandomGenerator() = delete;

    // state = value mod the modulus.
    static void Seed(uint32_t value);
    // Advances the state and answers it, 0 to Largest(). The state stays
    // below the modulus, so state * multiplier + increment fits 32 bits.
    static uint32_t Next();
    // The largest value Next can answer: the modulus minus 1.
    static constexpr uint32_t Largest() { return kModulus - 1; }
    static uint32_t State();
};

}  // namespace vardo
