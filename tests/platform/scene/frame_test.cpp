// Frames: turning, placing and orienting them relative to the scene, and who
// holds whom.

#include "platform/scene/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vardo::platform::scene {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

void ExpectNear(const Matrix& actual, const Matrix& expected) {
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

TEST(FrameTest, TwoRotationsAboutOneAxisAreOneByTheirSum) {
    // The last axis is not of unit length (0.09 + 0.25 + 0.64 = 0.98); the sum must hold for such
    // an axis too.
    const Vector3 axes[] = {{0, 1, 0}, {1, 0, 0}, {0.3f, -0.5f, 0.8f}};
    for (const Vector3 axis : axes) {
        Frame twice;
        Frame once;
        for (Frame* frame : {&twice, &once}) {
            // Both start away from the origin and tilted, so that position and axes alike have to
            // come out the same.
            frame->SetPosition(nullptr, {1, 2, 3});
            frame->SetOrientation(nullptr, {0, -0.997859f, -0.065403f}, {0, 0.065403f, -0.997859f});
        }
        twice.AddRotation(axis, 0.3f);
        twice.AddRotation(axis, 2 * kPi / 150);
        once.AddRotation(axis, 0.3f + 2 * kPi / 150);
        ExpectNear(twice.Transform(), once.Transform());
    }
}

TEST(FrameTest, ARotationTurnsTheFramesPositionAboutItsParentsAxes) {
    Frame scene;
    Frame& car = *new Frame;
    scene.AddChild(&car);
    // Drops the creator's reference, leaving the scene as the only holder; car stays usable as
    // long as it remains a child.
    car.Release();
    car.SetPosition(&scene, {0, 0, 5});
    car.AddRotation({0, 1, 0}, kPi / 2);
    // Seen from above, a turn about y takes z toward x.
    ExpectNear(car.GetPosition(&scene), {5, 0, 0}, "position");
    Vector3 direction;
    Vector3 up;
    car.GetOrientation(&scene, direction, up);
    ExpectNear(direction, {1, 0, 0}, "direction");
    ExpectNear(up, {0, 1, 0}, "up");
}

TEST(FrameTest, PositionAndOrientationAreTakenRelativeToTheReference) {
    Frame scene;
    Ref<Frame> model = Ref<Frame>::Make();
    Ref<Frame> part = Ref<Frame>::Make();
    scene.AddChild(model.Get());
    model->AddChild(part.Get());
    model->SetPosition(&scene, {10, 0, 0});
    // AddRotation swings the model's position as well, so the part's parent is both moved and
    // turned relative to the scene.
    model->AddRotation({0, 0, 1}, 0.7f);

    part->SetPosition(&scene, {1, 2, 3});
    // Neither vector is of unit length, and up is not square to the direction: (0, 5, 1) loses its
    // z part and is scaled to (0, 1, 0).
    ASSERT_TRUE(part->SetOrientation(&scene, {0, 0, 2}, {0, 5, 1}));
    ExpectNear(part->GetPosition(&scene), {1, 2, 3}, "position");
    Vector3 direction;
    Vector3 up;
    part->GetOrientation(&scene, direction, up);
    ExpectNear(direction, {0, 0, 1}, "direction");
    ExpectNear(up, {0, 1, 0}, "up made square to the direction");

    // An up vector along the direction orients nothing.
    const Matrix before = part->Transform();
    EXPECT_FALSE(part->SetOrientation(&scene, {0, 0, 1}, {0, 0, 3}));
    EXPECT_FALSE(part->SetOrientation(&scene, {0, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(part->Transform(), before);
}

TEST(FrameTest, MoveTurnsOnlyFramesGivenARotation) {
    Frame scene;
    Ref<Frame> spinning = Ref<Frame>::Make();
    Ref<Frame> still = Ref<Frame>::Make();
    scene.AddChild(spinning.Get());
    spinning->AddChild(still.Get());
    spinning->SetPosition(&scene, {0, 0, 5});
    // Only sets what Move applies; nothing turns until then. Move(1.0f) makes one quarter turn,
    // taking the z axis from (0, 0, 1) to (1, 0, 0). AddRotation would have swung the position
    // too.
    spinning->SetRotation({0, 1, 0}, kPi / 2);
    const Matrix still_before = still->Transform();
    scene.Move(1.0f);
    // It turns where it stands.
    ExpectNear(spinning->GetPosition(&scene), {0, 0, 5}, "position");
    ExpectNear(spinning->Transform().Row(2), {1, 0, 0}, "z axis");
    EXPECT_EQ(still->Transform(), still_before);
}

TEST(FrameTest, AFrameHasOneParentAndNoneOfItsOwnParentsAsChild) {
    Frame scene;
    Ref<Frame> a = Ref<Frame>::Make();
    Ref<Frame> b = Ref<Frame>::Make();
    ASSERT_TRUE(scene.AddChild(a.Get()));
    ASSERT_TRUE(a->AddChild(b.Get()));
    EXPECT_FALSE(b->AddChild(a.Get()));
    EXPECT_FALSE(b->AddChild(b.Get()));
    // The scene is two levels above b, so the check climbs the whole chain of parents. A ring of
    // frames holding one another would never be released.
    EXPECT_FALSE(b->AddChild(&scene));

    // Moved to another parent, it leaves the first.
    ASSERT_TRUE(scene.AddChild(b.Get()));
    EXPECT_EQ(b->Parent(), &scene);
    EXPECT_TRUE(a->Children().empty());
    EXPECT_FALSE(a->DeleteChild(b.Get()));
    // One reference is the handle b, the other the scene's; a has given its own up.
    EXPECT_EQ(b->References(), 2);

    // A child someone still holds outlives its parent, and knows it.
    Ref<Frame> child = Ref<Frame>::Make();
    b->AddChild(child.Get());
    scene.DeleteChild(b.Get());
    // With the scene's reference gone this is the last one, so the frame is destroyed. The child's
    // parent pointer must be cleared then, or it would dangle.
    b.Reset();
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->References(), 1);
}

}  // namespace
}  // namespace vardo::platform::scene
