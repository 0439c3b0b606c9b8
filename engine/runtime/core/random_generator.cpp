/*
 * Keeps one state for all callers, so every draw moves the shared sequence: from 0 come 150889,
 * then 560608.
 */
#include "engine/runtime/core/random_generator.h"

namespace vardo {

namespace {
uint32_t random_state = 0;
}

void RandomGenerator::Seed(uint32_t value) { random_state = value % kModulus; }

uint32_t RandomGenerator::Next() {
    random_state = (random_state * kMultiplier + kIncrement) % kModulus;
    return random_state;
}

uint32_t RandomGenerator::State() { return random_state; }

}  // namespace vardo
