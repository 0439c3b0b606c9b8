#pragma once
// The opacity of the actors that draw pictures: 0 (not drawn) to 1 (opaque).

#include <algorithm>
#include <cmath>

namespace vardo {

// Limited to 0..1; not a number is 0.
inline double ClampOpacity(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

}  // namespace vardo
