/*
 * Keeps a tree of frames, each with a transform relative to its parent, and converts positions and
 * orientations between frames by way of world space. Parents hold references to their children,
 * while a child points back with a plain pointer that adding, deleting and destruction keep in
 * step. Matrices act on row vectors, so a local transform stands to the left of its parent's. A
 * null reference frame means world space.
 */
#include "platform/scene/frame.h"

#include <algorithm>

namespace vardo::platform::scene {

namespace {

Matrix WorldOf(const Frame* frame) { return frame != nullptr ? frame->WorldTransform() : Matrix{}; }

}  // namespace

Frame::~Frame() {
    // A child may outlive this frame through another reference, and its back pointer would then
    // dangle.
    for (const Ref<Frame>& child : children_) child->parent_ = nullptr;
}

bool Frame::AddChild(Frame* child) {
    if (child == nullptr) return false;
    // The walk starts at this frame, so a frame can become neither its own child nor a child of
    // its descendant. Such a loop would keep WorldTransform from ending.
    for (const Frame* ancestor = this; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == child) return false;
    }
    if (child->parent_ == this) return true;
    // The old parent may hold the last reference, so this one keeps the child alive during the
    // move.
    Ref<Frame> held = Ref<Frame>::Share(child);
    if (child->parent_ != nullptr) child->parent_->DeleteChild(child);
    child->parent_ = this;
    children_.push_back(std::move(held));
    return true;
}

bool Frame::DeleteChild(Frame* child) {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [child](const Ref<Frame>& c) { return c.Get() == child; });
    if (found == children_.end()) return false;
    // Cleared before the erase, which may destroy the child.
    child->parent_ = nullptr;
    children_.erase(found);
    return true;
}

bool Frame::AddVisual(Mesh* mesh) {
    if (mesh == nullptr) return false;
    visuals_.push_back(Ref<Mesh>::Share(mesh));
    return true;
}

bool Frame::AddLight(Light* light) {
    if (light == nullptr) return false;
    lights_.push_back(Ref<Light>::Share(light));
    return true;
}

Matrix Frame::WorldTransform() const {
    Matrix world = transform_;
    for (const Frame* parent = parent_; parent != nullptr; parent = parent->parent_) {
        // Without rotation or scale, a frame at x = 2 under a parent at x = 5 ends at world x = 7.
        world = world * parent->transform_;
    }
    return world;
}

Vector3 Frame::GetPosition(const Frame* reference) const {
    return TransformPoint(WorldTransform().Position(), Inverse(WorldOf(reference)));
}

void Frame::SetPosition(const Frame* reference, Vector3 position) {
    const Vector3 world = TransformPoint(position, WorldOf(reference));
    // The stored transform is relative to the parent, so the world position is taken back through
    // the parent's inverse.
    transform_.SetPosition(TransformPoint(world, Inverse(WorldOf(parent_))));
}

void Frame::GetOrientation(const Frame* reference, Vector3& direction, Vector3& up) const {
    const Matrix relative = WorldTransform() * Inverse(WorldOf(reference));
    direction = Normalised(relative.Row(2));
    up = Normalised(relative.Row(1));
}

bool Frame::SetOrientation(const Frame* reference, Vector3 direction, Vector3 up) {
    Vector3 x;
    Vector3 y;
    Vector3 z;
    if (!OrientationAxes(direction, up, x, y, z)) return false;
    const Matrix reference_world = WorldOf(reference);
    Matrix world;
    world.SetRow(0, TransformDirection(x, reference_world));
    world.SetRow(1, TransformDirection(y, reference_world));
    world.SetRow(2, TransformDirection(z, reference_world));
    // The current world position is kept, so the frame turns without moving.
    world.SetPosition(WorldTransform().Position());
    transform_ = world * Inverse(WorldOf(parent_));
    return true;
}

// Multiplying on the right turns the frame about its parent's origin, so its position swings round
// too, unlike the spin in Move.
void Frame::AddRotation(Vector3 axis, float angle) { transform_ = transform_ * RotationAbout(axis, angle); }

void Frame::SetRotation(Vector3 axis, float angle) {
    rotation_axis_ = axis;
    rotation_angle_ = angle;
}

void Frame::GetRotation(Vector3& axis, float& angle) const {
    axis = rotation_axis_;
    angle = rotation_angle_;
}

void Frame::Move(float delta) {
    if (rotation_angle_ != 0.0f) {
        // Turned about its own axes, where it stands.
        const Vector3 position = transform_.Position();
        transform_.SetPosition({});
        // The angle is per unit of delta: 0.1 with a delta of 2 turns by 0.2.
        transform_ = RotationAbout(rotation_axis_, rotation_angle_ * delta) * transform_;
        transform_.SetPosition(position);
    }
    for (const Ref<Frame>& child : children_) child->Move(delta);
}

}  // namespace vardo::platform::scene
