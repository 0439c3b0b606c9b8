#pragma once
// The opacity a visual actor draws its pictures with.

namespace vardo {

// The value clamped into [0, 1]; a value that is not at least 0 (a NaN
// included) gives 0.
inline double ClampedOpacity(double value) {
    if (!(value >= 0.0)) return 0.0;
    return value > 1.0 ? 1.0 : value;
}

}  // namespace vardo
