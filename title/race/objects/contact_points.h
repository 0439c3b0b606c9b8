#pragma once
// A car's two front corners in its picture, by heading: each car picture
// (180 x 180) puts them at these points, which are the points the zones
// test. Row h div 2 serves heading h (0 to 31).

#include <cstdint>

namespace vardo {

struct ContactPoint {
    int32_t x;
    int32_t y;
};

struct FrontCorners {
    ContactPoint a;
    ContactPoint b;
};

inline constexpr FrontCorners kContactPoints[16] = {
    {{112, 140}, {52, 140}}, {{85, 145}, {35, 124}}, {{62, 142}, {23, 106}}, {{38, 130}, {19, 86}},
    {{26, 116}, {23, 63}},   {{19, 91}, {37, 47}},   {{21, 67}, {58, 32}},   {{33, 48}, {84, 29}},
    {{52, 34}, {107, 34}},   {{80, 29}, {128, 47}},  {{103, 32}, {140, 66}}, {{128, 44}, {145, 90}},
    {{140, 63}, {140, 113}}, {{147, 86}, {127, 128}}, {{140, 108}, {103, 140}}, {{128, 127}, {82, 144}},
};

// The corners of a heading; a heading outside 0 to 31 takes its low five
// bits.
constexpr const FrontCorners& ContactPointsOf(int32_t heading) { return kContactPoints[(heading & 31) / 2]; }

}  // namespace vardo
