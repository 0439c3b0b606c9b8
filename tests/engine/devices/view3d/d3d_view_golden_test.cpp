// Golden captures of the 3D view: a small car of three named meshes, its
// body recoloured and a decal wrapped onto its side, under the five lights
// of the car pictures, at 180 × 180 in palette entries 1 to 85. Each capture
// is shown at the stage's top left on a headless screen and checked by its
// hash (a PNG of a mismatch is written).

#include <gtest/gtest.h>

#include <numbers>

#include "engine/devices/view3d/d3d_view.h"
#include "engine/devices/view3d/texture_image.h"
#include "tests/engine/devices/view3d/view_fixture.h"
#include "tests/support/golden_frames.h"

namespace vardo {
namespace {

using test_support::GoldenFrame;

constexpr float kPi = std::numbers::pi_v<float>;

// Entries 1 to 80 a cube of 4 reds × 4 greens × 5 blues, 81 to 85 greys;
// the rest a ramp the capture must not use.
PaletteBytes CarPalette() {
    PaletteBytes palette{};
    int entry = 1;
    for (int r = 0; r < 4; ++r) {
        for (int g = 0; g < 4; ++g) {
            for (int b = 0; b < 5; ++b, ++entry) {
                palette[3 * entry] = static_cast<uint8_t>(85 * r);
                palette[3 * entry + 1] = static_cast<uint8_t>(85 * g);
                palette[3 * entry + 2] = static_cast<uint8_t>(b * 255 / 4);
            }
        }
    }
    for (int grey = 1; grey <= 5; ++grey, ++entry) {
        for (int c = 0; c < 3; ++c) palette[3 * entry + c] = static_cast<uint8_t>(50 * grey);
    }
    for (; entry < 255; ++entry) {
        palette[3 * entry] = static_cast<uint8_t>(entry);
        palette[3 * entry + 1] = static_cast<uint8_t>(255 - entry);
        palette[3 * entry + 2] = 128;
    }
    return palette;
}

// An 8 × 4 decal: red and white stripes with a black corner.
TextureImage Decal() {
    TextureImage decal;
    decal.header = {8, 4, 1, 1, 8, 0, 8, 0, 0, 0, 0, 256};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) decal.pixels.push_back(x == 0 && y == 0 ? 3 : static_cast<uint8_t>(1 + (x / 2) % 2));
    }
    const uint8_t colours[][3] = {{0, 0, 0}, {255, 255, 255}, {220, 20, 20}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) decal.palette[4 * i + c] = colours[i][c];
    }
    return decal;
}

class D3DViewGoldenTest : public test_support::ViewFixture {
protected:
    D3DViewGoldenTest() {
        SetPalette(CarPalette());
        target_ = RawBitmap(180, 180);
        view_ = CreateD3DView(target_.get());
        WriteModel("car.x", test_support::XFileText(test_support::XSampleCar()));
    }

    // The scene of the car pictures: background, the five lights (their
    // handles given back at once), the camera 30 in front.
    void BuildScene() {
        car_ = view_->LoadFrame(ModelPath("car.x"));
        ASSERT_NE(car_, nullptr);
        view_->SetBackgroundColour(0.501961f, 0.368627f, 0.141176f);
        const struct {
            int32_t kind;
            float red, green, blue;
            float position[3];
            float direction[3];
            float up[3];
        } lights[] = {
            {0, 0.570588f, 0.570588f, 0.570588f, {}, {}, {}},
            {1, 0.7f, 0.484314f, 0.288235f, {-21.725f, 13.3f, -29.325f}, {0.559017f, -0.309017f, 0.769421f},
             {0.181636f, 0.951057f, 0.25f}},
            {1, 0.288235f, 0.288235f, 0.7f, {0.15f, -7.1f, 32.9f}, {0, 0.207912f, -0.978148f},
             {0, 0.978148f, 0.207911f}},
            {1, 0.288235f, 0.288235f, 0.7f, {26.1f, -30.125f, 40.225f}, {-0.464085f, 0.543893f, -0.699146f},
             {0.272319f, 0.838671f, 0.471671f}},
            {1, 0.7f, 0.288235f, 0.288235f, {-21.725f, 13.3f, -29.325f}, {0.557026f, -0.308594f, 0.771033f},
             {0.194471f, 0.951057f, 0.240151f}},
        };
        for (const auto& l : lights) {
            Frame3D* light = view_->CreateLight(l.kind, l.red, l.green, l.blue, 0, 0, 1, 0, 0, 0, 0);
            ASSERT_NE(light, nullptr);
            if (l.kind == 1) {
                view_->SetPosition(l.position[0], l.position[1], l.position[2], light);
                view_->SetOrientation(l.direction[0], l.direction[1], l.direction[2], l.up[0], l.up[1], l.up[2], light);
            }
            view_->ReleaseObject(light);
        }
        Frame3D* camera = view_->GetCameraFrame();
        view_->SetOrientation(0, 0, 1, 0, 1, 0, camera);
        view_->SetPosition(0, 0, -30, camera);
        view_->ReleaseObject(camera);

        // The car's paint, and its decal wrapped onto the face its name gives.
        ASSERT_EQ(view_->SelectMesh("CF"), 1);
        view_->SetSelectedMeshColour(0.2f, 0.6f, 0.3f);
        Texture3D* decal = view_->CreateTextureFromImage(Decal());
        ASSERT_NE(decal, nullptr);
        ASSERT_EQ(view_->SelectMesh("DFR"), 1);
        ASSERT_EQ(view_->WrapTexture(decal, 0, 0), 1);
        view_->ReleaseObject(decal);
    }

    ~D3DViewGoldenTest() override {
        if (car_ != nullptr) view_->DeleteFrame(car_);
    }

    void ExpectCapture(const GoldenFrame& golden) {
        ASSERT_EQ(view_->Render(), 0);
        ASSERT_EQ(view_->CaptureFrame(target_.get(), 1, 85), 1);
        for (int y = 0; y < 180; ++y) {
            for (int x = 0; x < 180; ++x) {
                const uint8_t index = target_->Pixels()[y * target_->Info().stride + x];
                ASSERT_LE(index, 85) << "only the range given, and 0";
            }
        }
        platform::HeadlessStageScreen shown(true);
        shown.SetPalette(platform::DevicePaletteFromBytes(display.CurrentPalette()));
        shown.CopyFrame({target_->Pixels(), target_->Info().stride, 180, 180}, {0, 0, 180, 180});
        shown.Present();
        test_support::ExpectGoldenFrame(shown.Frames().back(), golden);
    }

    std::unique_ptr<MemoryBitmap> target_;
    std::unique_ptr<View3D> view_;
    Frame3D* car_ = nullptr;
};

TEST_F(D3DViewGoldenTest, TheCarFromItsPicturesAngles) {
    ASSERT_NE(view_, nullptr);
    BuildScene();
    // Seen from above, tipped 3.75 degrees: the steering pictures' base.
    view_->SetOrientation(0, -0.997859f, -0.065403f, 0, 0.065403f, -0.997859f);
    ExpectCapture({"straight", 0x290da6d38caf1acfull});
    // Steered 45 degrees, then rolled and pitched on top of it.
    view_->AddRotation(0, 1, 0, kPi / 4);
    ExpectCapture({"steered", 0x13abdb18ca71a74aull});
    view_->AddRotation(0, 0, 1, 2 * kPi / 150);
    view_->AddRotation(1, 0, 0, -2 * kPi / 150);
    ExpectCapture({"rolled and pitched", 0x7c46310fd14960ecull});
    // A crash pose, which shows the decal on the car's side.
    view_->SetOrientation(0.941783f, 0.305401f, 0.140626f, -0.299796f, 0.573426f, 0.762433f);
    ExpectCapture({"crash 30", 0xa4ee46a250f50d48ull});
}

}  // namespace
}  // namespace vardo
