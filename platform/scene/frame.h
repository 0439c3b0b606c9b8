#pragma once
// A frame of the scene: a transform to its parent's coordinates, child
// frames, visuals (meshes) and lights, each list in the order things were
// added. The root frame of a scene also holds the scene's background colour.
// A frame holds references to its children, visuals and lights; a child
// knows its parent only while the parent holds it.

#include <cstdint>
#include <vector>

#include "platform/scene/light.h"
#include "platform/scene/mesh.h"
#include "platform/scene/scene_math.h"
#include "platform/scene/scene_object.h"

namespace vardo::platform::scene {

class Frame final : public Object {
public:
    Frame() = default;
    ~Frame() override;

    Frame* Parent() const { return parent_; }
    const std::vector<Ref<Frame>>& Children() const { return children_; }
    const std::vector<Ref<Mesh>>& Visuals() const { return visuals_; }
    const std::vector<Ref<Light>>& Lights() const { return lights_; }

    // Takes the child from its former parent, keeping its transform to the
    // parent. False for none, for this frame itself or one of its parents.
    bool AddChild(Frame* child);
    // False when the frame is not a child of this one.
    bool DeleteChild(Frame* child);
    bool AddVisual(Mesh* mesh);
    bool AddLight(Light* light);

    const Matrix& Transform() const { return transform_; }
    void SetTransform(const Matrix& transform) { transform_ = transform; }
    // To the root's coordinates.
    Matrix WorldTransform() const;

    // Positions and orientations relative to a reference frame (none: the
    // root's coordinates).
    Vector3 GetPosition(const Frame* reference) const;
    void SetPosition(const Frame* reference, Vector3 position);
    void GetOrientation(const Frame* reference, Vector3& direction, Vector3& up) const;
    // The frame's z axis along the direction and its y axis toward up, in the
    // reference's coordinates, its position kept. False, unchanged, when the
    // two give no axes.
    bool SetOrientation(const Frame* reference, Vector3 direction, Vector3 up);

    // Turns the frame once about the axis, combined after its transform:
    // about its parent's axes, so its position turns with it.
    void AddRotation(Vector3 axis, float angle);
    // The turn Move gives the frame at each step (none at first).
    void SetRotation(Vector3 axis, float angle);
    void GetRotation(Vector3& axis, float& angle) const;
    // Advances the frame and every frame under it by `delta` steps of their
    // rotations.
    void Move(float delta);

    // The scene's background, 0xAARRGGBB.
    uint32_t Background() const { return background_; }
    void SetBackground(uint32_t argb) { background_ = argb; }

private:
    Frame* parent_ = nullptr;
    std::vector<Ref<Frame>> children_;
    std::vector<Ref<Mesh>> visuals_;
    std::vector<Ref<Light>> lights_;
    Matrix transform_;
    Vector3 rotation_axis_{0, 1, 0};
    float rotation_angle_ = 0.0f;
    uint32_t background_ = 0xFF000000;
};

}  // namespace vardo::platform::scene
