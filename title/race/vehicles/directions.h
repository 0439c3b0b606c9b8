#pragma once
// The direction a heading drives in: 32 entries k of (cos, sin) of
// k x 11.25 degrees, to nine decimals; heading h takes entry 24 - h (56 - h
// above 24), so heading 16 is entry 8, straight up (-y), 12 up and left, 20
// up and right. On the screen a move by distance D along entry d is
// (D cos, -D sin).

#include <cstdint>

namespace vardo {

struct Direction {
    double cos;
    double sin;
};

// Entry k of the table, for k taken modulo 32.
Direction DirectionEntry(int32_t entry);
// The entry of a heading.
int32_t DirectionOfHeading(int32_t heading);

}  // namespace vardo
