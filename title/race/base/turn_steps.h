#pragma once
// The race turns in whole steps of 11.25 degrees: a car's headings, the
// pictures and zones of a turn tile, and what lies on a turning tile. On
// the screen (y downward) a positive number of steps turns clockwise.

#include <cstdint>

namespace vardo {

// cos and sin of k steps, to nine decimals (k taken modulo 32).
double StepCos(int32_t steps);
double StepSin(int32_t steps);

struct TurnedPoint {
    int32_t x;
    int32_t y;
    bool operator==(const TurnedPoint&) const = default;
};

// The point turned about the pivot by the steps; the offset from the pivot
// is rounded as rotations are (a half added, then cut toward zero).
TurnedPoint TurnAbout(int32_t pivot_x, int32_t pivot_y, int32_t x, int32_t y, int32_t steps);

}  // namespace vardo
