// The renderer on small scenes: which pixels a face covers, depth, faces
// turned away and cut by the front plane, the light a corner gets, textures
// in perspective, and picking.

#include "platform/scene/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "platform/scene/scene_context.h"

namespace vardo::platform::scene {
namespace {

// A 100 × 100 device seen by a camera at the origin looking along z, under
// one ambient light of full brightness: at distance 2, x and y of ±0.5 land
// on pixels 25 and 75.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        scene_ = context_.CreateFrame(nullptr);
        camera_ = context_.CreateFrame(scene_.Get());
        device_ = context_.CreateDevice(100, 100);
        viewport_ = context_.CreateViewport(device_.Get(), camera_.Get(), 0, 0, 100, 100);
        scene_->SetBackground(0xFF102030);
        Light(LightKind::kAmbient, 1.0f);
    }

    Ref<Frame> Light(LightKind kind, float brightness) {
        Ref<Frame> frame = context_.CreateFrame(scene_.Get());
        Ref<class Light> light = context_.CreateLight(kind, 0.0f, 0.0f, brightness);
        frame->AddLight(light.Get());
        return frame;
    }

    // A square from (x0, y0) to (x1, y1) at depth z, its corners clockwise
    // as the camera sees them, as one face of four corners.
    Ref<Mesh> Square(float x0, float y0, float x1, float y1, float z, Colour colour = {}) {
        Ref<Mesh> mesh = Ref<Mesh>::Make();
        mesh->positions = {{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}};
        mesh->faces.push_back({{0, 1, 2, 3}, {}, colour, 0, {}, {}, {}});
        mesh->ComputeNormals();
        return mesh;
    }

    void Show(Mesh* mesh) {
        Ref<Frame> frame = context_.CreateFrame(scene_.Get());
        frame->AddVisual(mesh);
    }

    void Render() {
        ASSERT_TRUE(viewport_->Clear(*scene_));
        ASSERT_TRUE(viewport_->Render(*scene_));
    }

    int CoveredCount() const {
        int count = 0;
        for (const uint8_t covered : device_->Covered()) count += covered;
        return count;
    }
    std::set<uint32_t> CoveredColours() const {
        std::set<uint32_t> colours;
        for (size_t i = 0; i < device_->Colours().size(); ++i) {
            if (device_->Covered()[i] != 0) colours.insert(device_->Colours()[i]);
        }
        return colours;
    }

    Context context_;
    Ref<Frame> scene_;
    Ref<Frame> camera_;
    Ref<Device> device_;
    Ref<Viewport> viewport_;
};

TEST_F(RendererTest, AFaceCoversThePixelsWhoseCentresItHoldsEachOnce) {
    // Half transparent over the background: a pixel drawn twice along the
    // fan's inner edge would come out darker than the rest.
    Ref<Mesh> square = Square(-0.5f, -0.5f, 0.5f, 0.5f, 2.0f, {1, 1, 1, 0.5f});
    Show(square.Get());
    Render();
    EXPECT_EQ(CoveredCount(), 50 * 50);
    EXPECT_TRUE(device_->IsCovered(25, 25));
    EXPECT_TRUE(device_->IsCovered(74, 74));
    EXPECT_FALSE(device_->IsCovered(75, 50));
    EXPECT_FALSE(device_->IsCovered(24, 50));
    EXPECT_EQ(device_->ColourAt(0, 0), 0x102030u);
    // 255 × 0.5 over (16, 32, 48), each rounded.
    EXPECT_EQ(CoveredColours(), std::set<uint32_t>{0x889098});

    // Two faces sharing an edge leave no gap and no overlap.
    Ref<Mesh> halves = Ref<Mesh>::Make();
    halves->positions = square->positions;
    halves->faces.push_back({{0, 1, 2}, {}, {1, 1, 1, 0.5f}, 0, {}, {}, {}});
    halves->faces.push_back({{0, 2, 3}, {}, {1, 1, 1, 0.5f}, 0, {}, {}, {}});
    halves->ComputeNormals();
    scene_->DeleteChild(scene_->Children().back().Get());
    Show(halves.Get());
    Render();
    EXPECT_EQ(CoveredCount(), 50 * 50);
    EXPECT_EQ(CoveredColours(), std::set<uint32_t>{0x889098});
}

TEST_F(RendererTest, TheNearerFaceShowsWhicheverIsDrawnFirst) {
    for (const bool near_first : {true, false}) {
        Ref<Mesh> near = Square(-0.5f, -0.5f, 0.5f, 0.5f, 2.0f, {1, 0, 0, 1});
        Ref<Mesh> far = Square(-2.0f, -2.0f, 2.0f, 2.0f, 4.0f, {0, 0, 1, 1});
        while (scene_->Children().size() > 2) scene_->DeleteChild(scene_->Children().back().Get());
        Show(near_first ? near.Get() : far.Get());
        Show(near_first ? far.Get() : near.Get());
        Render();
        EXPECT_EQ(device_->ColourAt(50, 50), 0xFF0000u) << near_first;
        EXPECT_EQ(device_->ColourAt(10, 50), 0x0000FFu) << near_first;
    }
}

TEST_F(RendererTest, FacesTurnedAwayOrBehindTheFrontPlaneDrawNothing) {
    Ref<Mesh> away = Square(-0.5f, -0.5f, 0.5f, 0.5f, 2.0f);
    std::reverse(away->faces[0].vertices.begin(), away->faces[0].vertices.end());
    Ref<Mesh> behind = Square(-0.5f, -0.5f, 0.5f, 0.5f, -3.0f);
    Ref<Mesh> too_near = Square(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    Show(away.Get());
    Show(behind.Get());
    Show(too_near.Get());
    Render();
    EXPECT_EQ(CoveredCount(), 0);
}

TEST_F(RendererTest, AFaceThroughTheFrontPlaneIsCutThere) {
    // From depth 0.5 (nearer than the front plane) to 3, across the top
    // half: only the part at depth 1 and beyond shows, and nothing blows up
    // at the camera's own plane.
    Ref<Mesh> floor = Ref<Mesh>::Make();
    floor->positions = {{-1, -1, -1}, {-1, -1, 3}, {1, -1, 3}, {1, -1, -1}};
    floor->faces.push_back({{0, 1, 2, 3}, {}, {}, 0, {}, {}, {}});
    floor->ComputeNormals();
    Show(floor.Get());
    Render();
    EXPECT_GT(CoveredCount(), 0);
    // At depth 1 the floor is 100 pixels below the centre: off the picture;
    // at depth 3, 33 below.
    EXPECT_TRUE(device_->IsCovered(50, 99));
    EXPECT_TRUE(device_->IsCovered(50, 84));
    EXPECT_FALSE(device_->IsCovered(50, 82));
}

TEST_F(RendererTest, FacesReachingFarOutAreCutOrLeftOut) {
    // Reaching far past the picture's side: cut at the edge of what is
    // worked out, and drawn; as far as a float goes: not drawn at all.
    for (const float far : {1e17f, 3e38f}) {
        Ref<Mesh> mesh = Ref<Mesh>::Make();
        mesh->positions = {{-far, -0.5f, 2}, {-0.5f, 0.5f, 2}, {far, 0.5f, 2}};
        mesh->faces.push_back({{0, 1, 2}, {}, {}, 0, {}, {}, {}});
        mesh->ComputeNormals();
        while (scene_->Children().size() > 2) scene_->DeleteChild(scene_->Children().back().Get());
        Show(mesh.Get());
        Render();
        EXPECT_EQ(device_->IsCovered(90, 40), far < 1e18f) << far;
        EXPECT_FALSE(device_->IsCovered(20, 60)) << far;
    }
}

TEST_F(RendererTest, ACornerGetsTheFacesColourTimesTheLightReachingIt) {
    scene_->DeleteChild(scene_->Children().back().Get());  // the full ambient light
    Light(LightKind::kAmbient, 0.25f);
    // Shining along +z onto the square, which faces -z: full strength.
    Ref<Frame> sun = Light(LightKind::kDirectional, 0.5f);
    Ref<Mesh> square = Square(-0.5f, -0.5f, 0.5f, 0.5f, 2.0f, {1, 0.5f, 0, 1});
    square->faces[0].emissive = {0, 0, 0.125f};
    Show(square.Get());
    Render();
    // (0.25 + 0.5) × (1, 0.5, 0) + (0, 0, 0.125).
    EXPECT_EQ(device_->ColourAt(50, 50), (191u << 16) | (96u << 8) | 32u);

    // Turned to shine along the face: only the ambient light is left.
    sun->AddRotation({0, 1, 0}, std::numbers::pi_v<float> / 2);
    Render();
    EXPECT_EQ(device_->ColourAt(50, 50), (64u << 16) | (32u << 8) | 32u);
}

TEST_F(RendererTest, TexturesFollowThePerspective) {
    // A floor-like square leaning away: x from -1 to 1 at depths 2 (left)
    // to 6 (right), u from 0 to 1. The texture's two columns meet at u = 0.5,
    // which lies at depth 4, x = 0: the centre column, not halfway across
    // the picture of the square.
    Ref<Mesh> square = Ref<Mesh>::Make();
    square->positions = {{-1, -0.5f, 2}, {-1, 0.5f, 2}, {1, 0.5f, 6}, {1, -0.5f, 6}};
    square->texture_coordinates = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    square->faces.push_back({{0, 1, 2, 3}, {}, {}, 0, {}, {}, {}});
    square->ComputeNormals();
    Ref<Texture> texture = Texture::FromTexels(2, 1, {0xFF0000, 0x00FF00});
    square->SetTexture(texture.Get());
    Show(square.Get());
    Render();
    // Left edge at pixel 50 - 100 × 1/2 = 0, right edge at 50 + 100 / 6 ≈ 66.7.
    EXPECT_EQ(device_->ColourAt(49, 50), 0xFF0000u);
    EXPECT_EQ(device_->ColourAt(51, 50), 0x00FF00u);
    EXPECT_EQ(device_->ColourAt(10, 50), 0xFF0000u);
    EXPECT_EQ(device_->ColourAt(65, 50), 0x00FF00u);
}

TEST_F(RendererTest, APickFindsTheVisualAPixelShowsAndItsFrame) {
    Ref<Mesh> square = Square(-0.5f, -0.5f, 0.5f, 0.5f, 2.0f);
    Show(square.Get());
    Render();
    const auto picked = viewport_->Pick(50, 50);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->visual, square);
    EXPECT_EQ(picked->frame.Get(), scene_->Children().back().Get());
    EXPECT_FALSE(viewport_->Pick(5, 5).has_value());
    EXPECT_FALSE(viewport_->Pick(-1, 200).has_value());

    // Moved out of sight, the square leaves nothing to pick where it was.
    scene_->Children().back()->SetPosition(scene_.Get(), {100, 0, 0});
    Render();
    EXPECT_FALSE(viewport_->Pick(50, 50).has_value());
}

TEST(SceneContextTest, CountsWhatItMadeUntilItIsReleased) {
    Context context;
    {
        Ref<Frame> scene = context.CreateFrame(nullptr);
        Ref<Frame> child = context.CreateFrame(scene.Get());
        Ref<Device> device = context.CreateDevice(4, 4);
        Ref<Viewport> viewport = context.CreateViewport(device.Get(), child.Get(), 0, 0, 4, 4);
        EXPECT_EQ(context.LiveObjects(), 4);
        child.Reset();
        EXPECT_EQ(context.LiveObjects(), 4) << "the scene and the viewport still hold the child";
    }
    EXPECT_EQ(context.LiveObjects(), 0);
    EXPECT_FALSE(context.CreateDevice(0, 4));
    EXPECT_FALSE(context.CreateDevice(4, kMaxDeviceSide + 1));
}

}  // namespace
}  // namespace vardo::platform::scene
