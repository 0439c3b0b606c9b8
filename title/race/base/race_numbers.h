#pragma once
// The race's two roundings. Fractions of speeds, distances and positions are
// computed in floating point and cut toward zero; rotated coordinates have
// a half added before they are cut. Every part of the race rounds through
// these, so that no place rounds its own way.

#include <cstdint>

#include "engine/runtime/core/numeric.h"

namespace vardo {

// The whole part of the value, cut toward zero (-2.7 gives -2).
template <typename Int = int32_t>
constexpr Int WholePart(double value) {
    return SaturatingCast<Int>(value);
}

// A rotated coordinate: a half added, then cut toward zero (-2.7 gives -2,
// 2.5 gives 3).
constexpr int32_t RotatedPart(double value) { return SaturatingCast<int32_t>(value + 0.5); }

}  // namespace vardo
