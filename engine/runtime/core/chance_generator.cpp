/*
 * Draws bounded chance numbers by taking a remainder, and holds the process's one generator, built
 * on first use.
 */
#include "engine/runtime/core/chance_generator.h"

namespace vardo {

int32_t ChanceGenerator::UpTo(int32_t n) {
    if (n < 0) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(Next()) % (int64_t{n} + 1));
}

ChanceGenerator& ChanceGenerator::Process() {
    static ChanceGenerator generator;
    return generator;
}

}  // namespace vardo
