/*
 * Works out the turns and tilts the car is posed with, from a frame number or a jump pose's sine.
 */
#include "title/race/screen/car_picture_scene.h"

#include <cmath>
#include <numbers>

namespace vardo::car_scene {

namespace {
constexpr int16_t kStraightFrame = 16;
constexpr double kVariantTurn = 2.0 * std::numbers::pi / 150.0;
}  // namespace

float SteeringAngle(int16_t frame) {
    // Frame 12 gives −4π/16 = −π/4, and frame 20 gives π/4.
    return static_cast<float>((frame - kStraightFrame) * std::numbers::pi / 16.0);
}

float RollAngle() { return static_cast<float>(kVariantTurn); }
float PitchAngle() { return static_cast<float>(-kVariantTurn); }

Orientation JumpOrientation(const JumpPose& pose) {
    const float sine = pose.sine;
    const float cosine = std::sqrt(1.0f - sine * sine);
    return {{0, -cosine, sine}, {0, -sine, -cosine}};
}

}  // namespace vardo::car_scene
