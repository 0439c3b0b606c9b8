#include "title/race/vehicles/directions.h"

namespace vardo {
namespace {

// cos of 0 to 8 steps; the rest of the circle follows by symmetry.
constexpr double kQuarterCos[9] = {1.0,         0.98078528,  0.923879533, 0.831469612, 0.707106781,
                                   0.555570233, 0.382683432, 0.195090322, 0.0};

double CosOfSteps(int32_t k) {
    k &= 31;
    if (k <= 8) return kQuarterCos[k];
    if (k <= 16) return -kQuarterCos[16 - k];
    if (k <= 24) return -kQuarterCos[k - 16];
    return kQuarterCos[32 - k];
}

}  // namespace

Direction DirectionEntry(int32_t entry) { return {CosOfSteps(entry), CosOfSteps(entry - 8)}; }

int32_t DirectionOfHeading(int32_t heading) { return heading <= 24 ? 24 - heading : 56 - heading; }

}  // namespace vardo
