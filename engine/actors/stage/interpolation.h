#pragma once
// The straight-line moves of paths and cameras.

#include <cstdint>

#include "engine/runtime/core/numeric.h"

namespace vardo {

// Start plus the share of the way, rounded half up and cut toward zero.
inline int32_t InterpolateRounded(int32_t from, int32_t to, double progress) {
    return SaturatingToInt(from + (static_cast<double>(to) - from) * progress + 0.5);
}

}  // namespace vardo
