#pragma once
// The one conversion from a floating value (from a script or a file) to an
// integer: NaN gives 0, anything out of range gives the nearest bound, the rest
// truncates toward zero. Every number that becomes an index, a count or a
// coordinate goes through here, so no conversion is undefined.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace vardo {

template <typename Int>
constexpr Int SaturatingCast(double value) {
    static_assert(std::is_integral_v<Int>);
    if (std::isnan(value)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // The largest value is 2^n - 1, which a double may not hold exactly;
    // compare against 2^n instead.
    constexpr double hi_exclusive = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    if (value <= lo) return std::numeric_limits<Int>::min();
    if (value >= hi_exclusive) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

inline int32_t SaturatingToInt(double value) { return SaturatingCast<int32_t>(value); }
inline int16_t SaturatingToShort(double value) { return SaturatingCast<int16_t>(value); }

}  // namespace vardo
