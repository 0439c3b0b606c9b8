#pragma once
// Rendering a scene into a picture of our own: a device holds the rendered
// colours (0xRRGGBB), a depth buffer, and a mark of every pixel a face
// covered; a viewport looks at the scene through a camera frame and renders
// into a rectangle of the device.
//
// The camera looks along its frame's z axis, its y axis up, in perspective:
// the front plane at distance 1 spans the field (0.5) on each side of the
// centre along the viewport's larger side; nothing nearer than the front
// plane or farther than the back plane (5000) is drawn. Faces whose corners
// run counter-clockwise on the screen face away and are not drawn.
//
// Shading is the one-grey ramp model: a corner's colour is the face's colour
// times the light reaching it (the ambient lights' brightness plus, for each
// directional and point light, its brightness times the cosine between the
// corner's normal and the way to the light, when positive) plus the face's
// emissive colour, each part held to 0..1. Colours run smoothly across a
// face (Gouraud); a texture is sampled at the nearest texel, corrected for
// perspective, and tints the colour. Faces with an alpha below 1 are blended
// over what lies behind them, after every opaque face, farthest first.
// Everything is computed the same way every time, so a picture is exactly
// repeatable.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/scene/frame.h"
#include "platform/scene/mesh.h"
#include "platform/scene/scene_object.h"

namespace vardo::platform::scene {

inline constexpr int32_t kMaxDeviceSide = 4096;

class Device final : public Object {
public:
    // None unless both sides lie in 1..kMaxDeviceSide.
    static Ref<Device> Create(int32_t width, int32_t height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Row by row, top-down.
    const std::vector<uint32_t>& Colours() const { return colours_; }
    const std::vector<uint8_t>& Covered() const { return covered_; }
    uint32_t ColourAt(int32_t x, int32_t y) const { return colours_[Index(x, y)]; }
    bool IsCovered(int32_t x, int32_t y) const { return covered_[Index(x, y)] != 0; }

    // What is rendered is already in memory: nothing more to do. 0 on success.
    int32_t Update() { return 0; }

private:
    friend class Viewport;
    Device(int32_t width, int32_t height);
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int32_t width_;
    int32_t height_;
    std::vector<uint32_t> colours_;
    std::vector<float> depth_;  // 1/z of what a pixel shows; 0 for nothing
    std::vector<uint8_t> covered_;
    // The viewport's visual a covered pixel shows; left as it was by a clear,
    // so read only where covered.
    std::vector<int32_t> owners_;
};

class Viewport final : public Object {
public:
    // The rectangle is cut to the device.
    Viewport(Device* device, Frame* camera, int32_t x, int32_t y, int32_t width, int32_t height);

    void SetFront(float front) { front_ = front; }
    void SetBack(float back) { back_ = back; }
    void SetField(float field) { field_ = field; }
    float Back() const { return back_; }
    Frame* Camera() const { return camera_.Get(); }

    // Fills the rectangle with the scene's background and marks it uncovered.
    bool Clear(const Frame& scene);
    // Draws the scene's visuals into the rectangle, lit by the scene's lights.
    bool Render(const Frame& scene);

    // The visual shown at a point of the device by the last render, with the
    // frame that placed it.
    struct Picked {
        Ref<Mesh> visual;
        Ref<Frame> frame;
    };
    std::optional<Picked> Pick(int32_t x, int32_t y) const;

private:
    Ref<Device> device_;
    Ref<Frame> camera_;
    int32_t x_;
    int32_t y_;
    int32_t width_;
    int32_t height_;
    float front_ = 1.0f;
    float back_ = 5000.0f;
    float field_ = 0.5f;
    std::vector<Picked> drawn_;
};

}  // namespace vardo::platform::scene
