#pragma once
// A car's frame set: the pictures and masks a race shows the car with, in
// files named like the car's picture files plus a suffix.
//
//   steering frame f (12 to 20), mask     ".b<nn>"   nn  = 16 + 3 (f - 12)
//   steering frame f, variant v (0 to 2)  ".<nnn>"   nnn = 16 + 3 (f - 12) + v
//   jump pose p (0 to 4)                  ".<nnn>"   55 + p
//   crash frame c (25 to 40)              ".<nnn>"   60 + (c - 25)
//
// A variant 0's mask is read from the mask file when that reads, else
// built from the picture.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vardo {

class Vehicle;

std::string SteeringMaskSuffix(int16_t frame);
std::string SteeringPictureSuffix(int16_t frame, int16_t variant);
std::string JumpPoseSuffix(int16_t pose);
std::string CrashPoseSuffix(int16_t frame);

// The path of a car's picture file of the suffix.
using CarPicturePath = std::function<std::string(std::string_view suffix)>;

// Every frame of the set into the views of each vehicle given: the
// steering frames, then (after `between`, when given) the jump and crash
// poses.
void LoadCarFrameSet(const CarPicturePath& path, std::initializer_list<Vehicle*> vehicles,
                     const std::function<void()>& between = {});

}  // namespace vardo
