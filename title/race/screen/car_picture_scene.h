#pragma once
// The scene a car's frame set is rendered in: the background that becomes
// the transparent colour, the palette entries the rendering is mapped into,
// the five lights, the camera, and the car's pose for each frame of the set
// (car_frames.h): the steering frames seen from above, tipped a little,
// turned by the frame, then rolled and pitched for the variants; the jump
// poses tipped and lifted toward the camera; the crash poses.
//
// Orientations are a direction and an up vector; angles are radians.

#include <array>
#include <cstdint>

namespace vardo::car_scene {

struct Vector {
    float x = 0, y = 0, z = 0;
};

struct Orientation {
    Vector direction;
    Vector up;
};

struct Light {
    int32_t kind = 0;  // as the viewer's lights: 0 ambient, 1 directional
    float red = 0, green = 0, blue = 0;
    // An ambient light has no place.
    bool placed = false;
    Vector position;
    Orientation orientation;
};

// RGB (128, 94, 36).
inline constexpr float kBackground[3] = {0.501961f, 0.368627f, 0.141176f};
inline constexpr int32_t kFirstEntry = 1;
inline constexpr int32_t kLastEntry = 85;

inline constexpr std::array<Light, 5> kLights = {{
    {0, 0.570588f, 0.570588f, 0.570588f, false, {}, {}},
    {1, 0.7f, 0.484314f, 0.288235f, true, {-21.725f, 13.3f, -29.325f},
     {{0.559017f, -0.309017f, 0.769421f}, {0.181636f, 0.951057f, 0.25f}}},
    {1, 0.288235f, 0.288235f, 0.7f, true, {0.15f, -7.1f, 32.9f},
     {{0.0f, 0.207912f, -0.978148f}, {0.0f, 0.978148f, 0.207911f}}},
    {1, 0.288235f, 0.288235f, 0.7f, true, {26.1f, -30.125f, 40.225f},
     {{-0.464085f, 0.543893f, -0.699146f}, {0.272319f, 0.838671f, 0.471671f}}},
    {1, 0.7f, 0.288235f, 0.288235f, true, {-21.725f, 13.3f, -29.325f},
     {{0.557026f, -0.308594f, 0.771033f}, {0.194471f, 0.951057f, 0.240151f}}},
}};

// The camera is the scene's root frame.
inline constexpr Orientation kCamera = {{0, 0, 1}, {0, 1, 0}};
inline constexpr Vector kCameraPosition = {0, 0, -30};

// Seen from above, tipped 3.75°.
inline constexpr Orientation kSteeringBase = {{0, -0.997859f, -0.065403f}, {0, 0.065403f, -0.997859f}};
inline constexpr Vector kSteeringAxis = {0, 1, 0};
// The turn of steering frame 8 to 24 (−π/2 to π/2); 0 for the straight
// frame 16, which is not turned.
float SteeringAngle(int16_t frame);
// Variant 1 is rolled, variant 2 rolled and then pitched.
inline constexpr Vector kRollAxis = {0, 0, 1};
inline constexpr Vector kPitchAxis = {1, 0, 0};
float RollAngle();   // 2π/150
float PitchAngle();  // −2π/150

// Jump pose p (0 to 4): tipped by θ, direction (0, −cos θ, sin θ) and up
// (0, −sin θ, −cos θ), at (0, 0, z).
struct JumpPose {
    float sine = 0;
    float z = 0;
};
inline constexpr std::array<JumpPose, 5> kJumpPoses = {{
    {0.195090f, -3},    // 11.25°
    {0.442288f, -4},    // 26.25°
    {-0.321440f, -3},   // −18.75°
    {-0.555570f, -4},   // −33.75°
    {-0.065403f, -5},   // −3.75°, the steering base's tilt
}};
Orientation JumpOrientation(const JumpPose& pose);

// Crash frames 25 to 40, in order; the car stands at (0, 0, 0). Frames 30
// and 31 are the same.
inline constexpr int16_t kFirstCrashFrame = 25;
inline constexpr std::array<Orientation, 16> kCrashPoses = {{
    {{-0.064333f, -0.875478f, -0.478956f}, {0.211687f, 0.457056f, -0.863880f}},
    {{0.357897f, -0.435126f, -0.826181f}, {0.360014f, 0.880684f, -0.307874f}},
    {{0.630639f, 0.083285f, -0.771595f}, {0.213140f, 0.937408f, 0.275386f}},
    {{0.775722f, 0.257351f, -0.576216f}, {0.108605f, 0.845010f, 0.523606f}},
    {{0.875071f, 0.344024f, -0.340439f}, {-0.073746f, 0.789956f, 0.608713f}},
    {{0.941783f, 0.305401f, 0.140626f}, {-0.299796f, 0.573426f, 0.762433f}},
    {{0.941783f, 0.305401f, 0.140626f}, {-0.299796f, 0.573426f, 0.762433f}},
    {{0.697241f, 0.125278f, 0.705805f}, {-0.672513f, 0.455178f, 0.583558f}},
    {{0.139980f, 0.158256f, 0.977426f}, {-0.947184f, 0.309054f, 0.085609f}},
    {{-0.646325f, 0.533126f, 0.545930f}, {-0.581389f, 0.119325f, -0.804828f}},
    {{-0.847275f, 0.476672f, -0.234325f}, {-0.130987f, -0.615051f, -0.777531f}},
    {{-0.714107f, -0.054586f, -0.697905f}, {0.442654f, -0.807552f, -0.389766f}},
    {{-0.635719f, -0.492203f, -0.594641f}, {0.724866f, -0.645491f, -0.240646f}},
    {{-0.548226f, -0.662190f, -0.510835f}, {0.822336f, -0.315534f, -0.473500f}},
    {{-0.423954f, -0.765397f, -0.484180f}, {0.700115f, 0.062180f, -0.711318f}},
    {{-0.308455f, -0.921524f, -0.235903f}, {0.339055f, 0.125200f, -0.932398f}},
}};

}  // namespace vardo::car_scene
