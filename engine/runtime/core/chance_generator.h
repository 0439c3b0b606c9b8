#pragma once
// The generator of the title's chance draws (when ambient media play),
// apart from the engine's RandomGenerator that the script built-ins use, so
// that neither disturbs the other's sequence. The bring-up seeds the
// process's generator once from the clock; tests make and seed their own.

#include <cstdint>
#include <random>

namespace vardo {

class ChanceGenerator {
public:
    explicit ChanceGenerator(uint32_t seed = 1) : engine_(seed) {}

    void Seed(uint32_t seed) { engine_.seed(seed); }
    // 0 to Largest().
    int32_t Next() { return static_cast<int32_t>(engine_() - std::minstd_rand::min()); }
    static constexpr int32_t Largest() {
        return static_cast<int32_t>(std::minstd_rand::max() - std::minstd_rand::min());
    }
    // 0 when n < 0; otherwise a draw from 0 to n, both reachable.
    int32_t UpTo(int32_t n);

    // The one the bring-up seeds.
    static ChanceGenerator& Process();

private:
    std::minstd_rand engine_;
};

}  // namespace vardo
