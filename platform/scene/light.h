#pragma once
// A light, held by the frame that places it: an ambient light lights every
// face alike, a directional light shines along its frame's z axis, a point
// light from its frame's position. The scene's colour model is a ramp of one
// grey: a light's brightness is the blue part of its colour.

#include "platform/scene/scene_object.h"

namespace vardo::platform::scene {

enum class LightKind { kAmbient, kDirectional, kPoint };

class Light final : public Object {
public:
    Light(LightKind kind, float red, float green, float blue) : kind_(kind), red_(red), green_(green), blue_(blue) {}

    LightKind Kind() const { return kind_; }
    float Red() const { return red_; }
    float Green() const { return green_; }
    float Blue() const { return blue_; }
    float Intensity() const { return blue_; }

private:
    LightKind kind_;
    float red_;
    float green_;
    float blue_;
};

}  // namespace vardo::platform::scene
