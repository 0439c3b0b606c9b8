/*
 * Turns points in 32nds of a circle, from a table of one quarter's cosines.
 */
#include "title/race/base/turn_steps.h"

#include "title/race/base/race_numbers.h"

namespace vardo {
namespace {

// cos of 0 to 8 steps; the rest of the circle follows by symmetry.
constexpr double kQuarterCos[9] = {1.0,         0.98078528,  0.923879533, 0.831469612, 0.707106781,
                                   0.555570233, 0.382683432, 0.195090322, 0.0};

}  // namespace

double StepCos(int32_t steps) {
    // The mask also wraps negative steps: -4 becomes 28, which reads entry 4, 0.7071.
    const int32_t k = steps & 31;
    if (k <= 8) return kQuarterCos[k];
    if (k <= 16) return -kQuarterCos[16 - k];
    if (k <= 24) return -kQuarterCos[k - 16];
    return kQuarterCos[32 - k];
}

double StepSin(int32_t steps) { return StepCos(steps - 8); }

TurnedPoint TurnAbout(int32_t pivot_x, int32_t pivot_y, int32_t x, int32_t y, int32_t steps) {
    const double dx = x - pivot_x;
    const double dy = y - pivot_y;
    const double c = StepCos(steps);
    const double s = StepSin(steps);
    // Only the offset is rounded, so the result doesn't depend on where the pivot lies. Offset
    // (10, 0) turned 8 steps gives (0, 10).
    return {pivot_x + RotatedPart(dx * c - dy * s), pivot_y + RotatedPart(dx * s + dy * c)};
}

}  // namespace vardo
