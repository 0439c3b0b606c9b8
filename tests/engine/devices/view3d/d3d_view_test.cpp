// The 3D view: its shared scene context, models loaded from the title's
// folders only, mesh selection and what uses it up, texture wraps, frame
// operations, and the capture into an 8-bit bitmap.

#include "engine/devices/view3d/d3d_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/devices/display/full_screen_mode.h"
#include "engine/devices/view3d/texture_image.h"
#include "tests/engine/devices/view3d/view_fixture.h"

namespace vardo {
namespace {

using test_support::XFileBinary;
using test_support::XFileText;
using test_support::XFrame;
using test_support::XMaterial;
using test_support::XMaterialList;
using test_support::XMesh;
using test_support::XMeshNormals;
using test_support::XObject;
using test_support::XSquare;

constexpr float kPi = std::numbers::pi_v<float>;

// The view gets target_ as a bare pointer, so the bitmap is a fixture member: it outlives a view
// held by a test body or by a derived fixture, whose members are destroyed before this base's. A
// second MakeView replaces the bitmap and frees the one before it.
class D3DViewTest : public test_support::ViewFixture {
protected:
    // Answers null when the renderer is unavailable, so tests that depend on the view must check
    // it or have the renderer on.
    std::unique_ptr<View3D> MakeView(int32_t width = 16, int32_t height = 16) {
        target_ = RawBitmap(width, height);
        return CreateD3DView(target_.get());
    }

    std::unique_ptr<MemoryBitmap> target_;
};

TEST_F(D3DViewTest, ViewsShareOneSceneContextTheLastOneReleases) {
    // The context is held outside any one view, so a test that kept a view alive past its end
    // would break this first expectation in the next.
    EXPECT_EQ(D3DView::SharedContext(), nullptr);
    auto first = MakeView();
    ASSERT_NE(first, nullptr);
    const platform::scene::Context* context = D3DView::SharedContext();
    ASSERT_NE(context, nullptr);
    // Without a target bitmap there is no size to take, and the view falls back on its own.
    auto second = CreateD3DView(nullptr);  // 640 × 480
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(D3DView::SharedContext(), context);
    EXPECT_EQ(D3DView::SharedViewCount(), 2);
    EXPECT_EQ(static_cast<D3DView&>(*second).Device()->Width(), 640);

    // Destroying the first view, the one that brought the context into being, must not take it
    // away: what counts is the number of views left, here 2 down to 1.
    first.reset();
    EXPECT_EQ(D3DView::SharedContext(), context);
    EXPECT_EQ(D3DView::SharedViewCount(), 1);
    second.reset();
    EXPECT_EQ(D3DView::SharedContext(), nullptr);
    EXPECT_EQ(D3DView::SharedViewCount(), 0);
}

TEST_F(D3DViewTest, AViewGoneLeavesNothingOfWhatItMadeOnceItsHandlesAreGivenBack) {
    auto keeper = MakeView();  // keeps the context alive to count in
    // Taken after the keeper exists, so the objects of its own are part of the baseline and the
    // rounds below must come back to exactly this number.
    const int64_t before = D3DView::SharedContext()->LiveObjects();
    WriteModel("car.x", XFileText({XFrame("Body", {XSquare("CF1", -1, -1, 1, 1, 4)})}));
    // The second round would show a leftover that piles up with each view, and the round number in
    // the message tells the two apart.
    for (int round = 0; round < 2; ++round) {  // as a view recreated for another car
        auto view = CreateD3DView(target_.get());
        Frame3D* model = view->LoadFrame(ModelPath("car.x"));
        ASSERT_NE(model, nullptr);
        Frame3D* light = view->CreateLight(1, 1, 1, 1, 0, 1, 0, 0.5f, 0, 0, 0);
        Frame3D* camera = view->GetCameraFrame();
        // The selection is deliberately left unused: the view must let go of the selected mesh by
        // itself when it is destroyed.
        view->SelectMesh("C");
        view->Render();
        // Frames that were loaded or created go back through DeleteFrame, while the camera frame
        // was merely asked for and its handle goes back through ReleaseObject. A handle kept here
        // would hold its object alive and the count would stay above the baseline.
        view->DeleteFrame(model);
        view->DeleteFrame(light);
        view->ReleaseObject(camera);
        EXPECT_EQ(view->DestroyWindow(), 1);
        view.reset();
        EXPECT_EQ(D3DView::SharedContext()->LiveObjects(), before) << round;
    }
}

TEST_F(D3DViewTest, WithoutTheRendererNoViewIsMade) {
    // The switch is not part of the fixture, so it is turned on again within the test. The checks
    // are EXPECTs, which carry on after a failure, so the line that restores it is reached either
    // way.
    SetDirectXAvailable(false);
    EXPECT_EQ(MakeView(), nullptr);
    EXPECT_EQ(D3DView::SharedContext(), nullptr);
    SetDirectXAvailable(true);
    EXPECT_NE(MakeView(), nullptr);
}

TEST_F(D3DViewTest, ModelsLoadOnlyFromInsideTheTitlesFolders) {
    // The same contents go to the places inside and outside the folders, so a difference in the
    // outcome can come from the path alone.
    const std::string model = XFileText({XSquare("CF1", -1, -1, 1, 1, 4)});
    WriteModel("car.x", model);
    root.Write("drive_c/data/sub/data.x", model);
    root.Write("drive_c/elsewhere/car.x", model);
    root.Write("outside.x", model);
    // Cutting the last ten characters leaves a model that breaks off before its end, in a folder
    // that is otherwise allowed.
    WriteModel("broken.x", model.substr(0, model.size() - 10));
    auto view = MakeView();

    const struct {
        std::string name;
        bool loads;
    } cases[] = {
        {ModelPath("car.x"), true},
        {"c:\\INSTALL\\Models\\CAR.X", true},
        {"C:\\data\\sub\\data.x", true},
        {"sub\\data.x", true},  // relative: in the data folder
        {"C:\\install\\models\\..\\..\\elsewhere\\car.x", false},
        {"C:\\elsewhere\\car.x", false},
        {"C:\\install\\models\\.\\car.x", false},
        {"..\\elsewhere\\car.x", false},
        {(root.Path() / "outside.x").string(), false},
        {"D:car.x", false},
        {ModelPath("missing.x"), false},
        {ModelPath("broken.x"), false},
        {ModelPath(""), false},
    };
    for (const auto& c : cases) {
        Frame3D* frame = view->LoadFrame(c.name);
        EXPECT_EQ(frame != nullptr, c.loads) << c.name;
        // The frames that did load are deleted here, so that a mesh found by the search after the
        // loop could come only from a failed load. The models share the mesh name CF1, which the
        // prefix "C" would match.
        if (frame != nullptr) view->DeleteFrame(frame);
    }
    // A load that failed leaves no frame behind.
    EXPECT_EQ(view->SelectMesh("C"), 0);
}

TEST_F(D3DViewTest, TexturesAreFoundBesideTheModelWhateverTheirCase) {
    // A 1 × 1 24-bit bitmap of (10, 20, 30).
    std::string bmp = "BM";
    // Appends the low byte first, the order a bitmap file uses, whatever the byte order of the
    // machine.
    const auto le = [&bmp](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp += static_cast<char>(value >> (8 * i));
    };
    // The file size 58 is a 14-byte file header, a 40-byte info header and one row of 4 bytes; the
    // pixels therefore start at 14 + 40 = 54.
    le(58, 4), le(0, 4), le(54, 4), le(40, 4), le(1, 4), le(1, 4), le(1, 2), le(24, 2), le(0, 4), le(4, 4);
    le(0, 4), le(0, 4), le(0, 4), le(0, 4);
    // A pixel is stored blue, green, red: 30, 20, 10. The fourth byte pads the row to a multiple
    // of four. The explicit length is needed because the zero byte would otherwise end the string
    // early.
    bmp += std::string("\x1e\x14\x0a\x00", 4);
    WriteModel("DECAL.BMP", bmp);
    // This bitmap lies in the install folder, from which models may load, but one level above the
    // model's own folder.
    root.Write("drive_c/install/secret.bmp", bmp);
    // Builds a square whose single face uses material 0, and that material names the texture file.
    const auto textured = [](const std::string& file) {
        XObject square = XSquare("CF1", -1, -1, 1, 1, 4);
        XObject materials = XMaterialList(1, {0});
        materials.Add(XMaterial("M", {1, 1, 1, 1}, 0, {}, {}, file));
        square.Add(std::move(materials));
        return square;
    };
    WriteModel("car.x", XFileText({textured("Decal.bmp")}));
    WriteModel("sneaky.x", XFileText({textured("..\\secret.bmp")}));

    auto view = MakeView();
    Frame3D* car = view->LoadFrame(ModelPath("car.x"));
    ASSERT_NE(car, nullptr);
    const platform::scene::Texture* texture = car->Visuals()[0]->faces[0].texture.Get();
    ASSERT_NE(texture, nullptr);
    // Red is in the high byte: 10, 20, 30 give 0x0A, 0x14, 0x1E, which also shows that the
    // blue-first order of the file was turned round.
    EXPECT_EQ(texture->Texels(), std::vector<uint32_t>{0x0A141E});
    // A texture that is refused does not fail the load: the model arrives with its face
    // untextured.
    Frame3D* sneaky = view->LoadFrame(ModelPath("sneaky.x"));
    ASSERT_NE(sneaky, nullptr);
    EXPECT_FALSE(sneaky->Visuals()[0]->faces[0].texture);
    view->DeleteFrame(car);
    view->DeleteFrame(sneaky);
}

// Model a: a visual of its own (CX1) and, in a frame below, CB2; model b:
// DF1 and CB9. Loaded a, then b.
class SelectionTest : public D3DViewTest {
protected:
    // One model is written as text and the other as binary, so the search runs over frames from
    // both formats. Fatal assertions cannot be used in a constructor, so the first test checks the
    // two frames for null.
    SelectionTest() {
        WriteModel("a.x", XFileText({XSquare("CX1", 0, 0, 1, 1, 4), XFrame("Sub", {XSquare("CB2", 0, 0, 1, 1, 5)})}));
        WriteModel("b.x", XFileBinary({XFrame("Part", {XSquare("DF1", 0, 0, 1, 1, 6), XSquare("CB9", 0, 0, 1, 1, 7)})}));
        view_ = MakeView();
        a_ = view_->LoadFrame(ModelPath("a.x"));
        b_ = view_->LoadFrame(ModelPath("b.x"));
    }
    // The frames go back while view_ still exists, since members are destroyed after this body has
    // run.
    ~SelectionTest() override {
        view_->DeleteFrame(a_);
        view_->DeleteFrame(b_);
    }

    std::string Selected() {
        // Starts with text no mesh has, so an empty result proves that the call cleared the string
        // and did not just leave it alone.
        std::string name = "left over";
        view_->GetSelectedMeshName(name);
        return name;
    }

    std::unique_ptr<View3D> view_;
    Frame3D* a_ = nullptr;
    Frame3D* b_ = nullptr;
};

TEST_F(SelectionTest, TheFirstMeshByPrefixInTheSearchOrder) {
    ASSERT_NE(a_, nullptr);
    ASSERT_NE(b_, nullptr);
    // "C" answers CB2 although CX1 is the model's own visual, because the frame below is searched
    // first. "cb" fails as letter case counts, "CB21" fails as it is longer than the name it would
    // match, and the empty prefix matches the first mesh reached.
    const struct {
        const char* prefix;
        int32_t found;
        const char* name;
    } cases[] = {
        // A frame's own frames are searched before its visuals.
        {"C", 1, "CB2"}, {"CX", 1, "CX1"}, {"D", 1, "DF1"},  {"CB9", 1, "CB9"},
        {"cb", 0, ""},   {"Q", 0, ""},     {"CB21", 0, ""}, {"", 1, "CB2"},
    };
    for (const auto& c : cases) {
        // A search that finds nothing also drops the selection before it: "cb" comes right after
        // "CB9" and must leave no name.
        EXPECT_EQ(view_->SelectMesh(c.prefix), c.found) << c.prefix;
        EXPECT_EQ(Selected(), c.name) << c.prefix;
        std::string name;
        // Asking for the name a second time gives the same answer, so reading the selection does
        // not use it up.
        EXPECT_EQ(view_->GetSelectedMeshName(name), c.found) << c.prefix;
    }
}

TEST_F(SelectionTest, RecolouringAndWrappingUseTheSelectionUp) {
    ASSERT_EQ(view_->SelectMesh("CX"), 1);
    EXPECT_EQ(view_->SetSelectedMeshColour(0.5f, 0.25f, 1), 1);
    // The colour is given without an alpha, and the face ends up with alpha 1.
    EXPECT_EQ(a_->Visuals()[0]->faces[0].colour, (platform::scene::Colour{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(view_->SetSelectedMeshColour(1, 1, 1), 0);
    EXPECT_EQ(Selected(), "");

    ASSERT_EQ(view_->SelectMesh("DF"), 1);
    // A null texture is accepted, so the first wrap succeeds; the second fails because the first
    // has used up the selection.
    EXPECT_EQ(view_->WrapTexture(nullptr, 0, 0), 1);
    EXPECT_EQ(view_->WrapTexture(nullptr, 0, 0), 0);

    // A failed wrap uses it up too.
    ASSERT_EQ(view_->SelectMesh("DF"), 1);
    EXPECT_EQ(view_->WrapTexture(nullptr, 0, 5), 0);
    EXPECT_EQ(Selected(), "");
}

TEST_F(D3DViewTest, AWrapProjectsTheTextureOverTheMeshsBoxFromItsFace) {
    // Box from (1, 2, 3) to (3, 6, 11), with a corner in the middle.
    WriteModel("box.x", XFileText({XMesh("DR1", {{1, 2, 3}, {3, 6, 11}, {2, 4, 7}}, {{0, 1, 2}})}));
    auto view = MakeView();
    Frame3D* frame = view->LoadFrame(ModelPath("box.x"));
    ASSERT_NE(frame, nullptr);
    platform::scene::Mesh& mesh = *frame->Visuals()[0];
    TextureImage image;
    image.pixels = {1};
    // One pixel of 8 bits in a line of one byte, which agrees with the single byte in pixels.
    image.header = {1, 1, 1, 1, 8, 0, 1, 0, 0, 0, 0, 256};
    Texture3D* texture = view->CreateTextureFromImage(image);
    ASSERT_NE(texture, nullptr);

    // u and v of the far corner and of the middle one.
    const struct {
        int32_t face;
        float far_u, far_v, middle_u, middle_v;
    } faces[] = {
        {0, 1, -1, 0.5f, -0.5f},  // along +x: u with z, v down y
        {1, -1, -1, -0.5f, -0.5f},
        {2, 1, -1, 0.5f, -0.5f},  // along +y: u with x, v with z
        {3, -1, 1, -0.5f, 0.5f},
        {4, -1, -1, -0.5f, -0.5f},  // along +z: u against x, v down y
    };
    for (const auto& f : faces) {
        // Painted black before each round, so the white found afterwards must come from this wrap
        // and not from the one before.
        mesh.SetColourRgb(0, 0, 0);
        // The selection has to be made again in each round because the wrap consumes it.
        ASSERT_EQ(view->SelectMesh("DR"), 1);
        ASSERT_EQ(view->WrapTexture(texture, 0, f.face), 1) << f.face;
        ASSERT_EQ(mesh.texture_coordinates.size(), 3u);
        EXPECT_NEAR(mesh.texture_coordinates[0].u, 0, 1e-6) << f.face;
        EXPECT_NEAR(mesh.texture_coordinates[0].v, 0, 1e-6) << f.face;
        EXPECT_NEAR(mesh.texture_coordinates[1].u, f.far_u, 1e-6) << f.face;
        EXPECT_NEAR(mesh.texture_coordinates[1].v, f.far_v, 1e-6) << f.face;
        EXPECT_NEAR(mesh.texture_coordinates[2].u, f.middle_u, 1e-6) << f.face;
        EXPECT_NEAR(mesh.texture_coordinates[2].v, f.middle_v, 1e-6) << f.face;
        EXPECT_EQ(mesh.faces[0].colour, platform::scene::Colour{}) << "white";
        EXPECT_EQ(mesh.faces[0].texture.Get(), texture);
    }

    // Face 5, or a wrap of another kind: the mesh stays as it was.
    const std::vector<platform::scene::TextureCoordinate> coordinates = mesh.texture_coordinates;
    // Black and no texture are states a successful wrap would change, so a refused wrap that got
    // halfway would show.
    mesh.SetColourRgb(0, 0, 0);
    mesh.SetTexture(nullptr);
    for (const auto& [wrap_type, face] : {std::pair{0, 5}, std::pair{0, -1}, std::pair{1, 0}}) {
        ASSERT_EQ(view->SelectMesh("DR"), 1);
        EXPECT_EQ(view->WrapTexture(texture, wrap_type, face), 0);
        EXPECT_EQ(mesh.texture_coordinates, coordinates);
        EXPECT_EQ(mesh.faces[0].colour, (platform::scene::Colour{0, 0, 0, 1}));
        EXPECT_FALSE(mesh.faces[0].texture);
    }
    // The mesh no longer uses the texture at this point; the handle that CreateTextureFromImage
    // gave is still the test's to give back.
    view->ReleaseObject(texture);
    view->DeleteFrame(frame);
}

TEST_F(D3DViewTest, FrameOperationsWithoutAFrameActOnTheModelFrame) {
    WriteModel("car.x", XFileText({XSquare("CF1", -1, -1, 1, 1, 0)}));
    auto view = MakeView();
    Frame3D* car = view->LoadFrame(ModelPath("car.x"));
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(view->SetPosition(0, 0, 5), 1);
    // Two turns of an eighth are a quarter turn, and the position turns too.
    ASSERT_EQ(view->AddRotation(0, 1, 0, kPi / 4), 1);
    // Two turns of 45 degrees about y carry (0, 0, 5) to (5, 0, 0). Had the second replaced the
    // first, the model would stand at about (3.54, 0, 3.54).
    ASSERT_EQ(view->AddRotation(0, 1, 0, kPi / 4), 1);
    const platform::scene::Vector3 position = car->GetPosition(nullptr);
    EXPECT_NEAR(position.x, 5, 1e-5);
    EXPECT_NEAR(position.z, 0, 1e-5);
    // The move is added to the place reached by turning: (5, 0, 0) and (1, 2, 3) make (6, 2, 3).
    ASSERT_EQ(view->MovePosition(1, 2, 3), 1);
    float x = 0;
    float y = 0;
    float z = 0;
    ASSERT_EQ(view->GetPosition(x, y, z), 1);
    EXPECT_NEAR(x, 6, 1e-5);
    EXPECT_NEAR(y, 2, 1e-5);
    EXPECT_NEAR(z, 3, 1e-5);
    // A rotation set turns the model at each render; none is set at first.
    float angle = 1;
    ASSERT_EQ(view->GetRotation(x, y, z, angle), 1);
    EXPECT_EQ(angle, 0);

    // The loaded frame's own operations leave the model frame.
    ASSERT_EQ(view->SetOrientation(0, 0, 1, 0, 1, 0, car), 1);
    // With the up vector parallel to the direction there is no telling which way the frame is
    // rolled, so the call is refused.
    EXPECT_EQ(view->SetOrientation(0, 0, 1, 0, 0, 1, car), 0) << "up along the direction";
    EXPECT_EQ(view->CreateLight(3, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(view->RecolourVisuals(1, 0, 0, nullptr), 0);
    view->DeleteFrame(car);
}

TEST_F(D3DViewTest, TheBackgroundIsKeptAsBytesEachComponentHeldToZeroToOne) {
    auto view = MakeView();
    // The second case shows the rounding: 0.368627 × 255 is 93.9999, kept as 93, and 0.141176 ×
    // 255 is 35.9999, kept as 35. In the third, 1.5 is held to 1 while -0.2 and NaN both become 0.
    const struct {
        float red, green, blue;
        double expected_red, expected_green, expected_blue;
    } cases[] = {
        {1, 0, 0, 1, 0, 0},
        {0.501961f, 0.368627f, 0.141176f, 128 / 255.0, 93 / 255.0, 35 / 255.0},  // truncated
        {1.5f, -0.2f, NAN, 1, 0, 0},  // no spill into the next byte
    };
    for (const auto& c : cases) {
        ASSERT_EQ(view->SetBackgroundColour(c.red, c.green, c.blue), 1);
        double red = 0;
        double green = 0;
        double blue = 0;
        ASSERT_EQ(view->GetBackgroundColour(red, green, blue), 1);
        EXPECT_DOUBLE_EQ(red, c.expected_red);
        EXPECT_DOUBLE_EQ(green, c.expected_green);
        EXPECT_DOUBLE_EQ(blue, c.expected_blue);
    }
}

// The capture of a 16 × 16 view whose camera looks along z from the
// origin: a square from -1 to 1 at depth 4 covers pixels 4 to 11 each way.
class CaptureTest : public D3DViewTest {
protected:
    // Entries left unset are black. Reds 20 to 23 step down in brightness for the directional
    // light, 22 repeats entry 10 to test a tie, and 40 and 200 are two greens that different
    // ranges choose between.
    CaptureTest() {
        SetEntry(palette_, 5, 128, 94, 36);  // the background's colour
        SetEntry(palette_, 10, 128, 0, 0);
        SetEntry(palette_, 20, 255, 0, 0);
        SetEntry(palette_, 21, 191, 0, 0);
        SetEntry(palette_, 22, 128, 0, 0);
        SetEntry(palette_, 23, 64, 0, 0);
        SetEntry(palette_, 40, 0, 200, 0);
        SetEntry(palette_, 200, 0, 255, 0);
        SetPalette(palette_);
        view_ = MakeView();
        view_->SetBackgroundColour(128 / 255.f, 94 / 255.f, 36 / 255.f);
    }
    // Runs before view_ is destroyed, so the view is still there to take its frames back.
    ~CaptureTest() override {
        for (Frame3D* frame : frames_) view_->DeleteFrame(frame);
    }

    void Load(const std::string& file, const XObject& mesh) {
        WriteModel(file, XFileText({mesh}));
        // Kept in frames_ for the destructor to give back; the tests do not delete what they load
        // or light.
        frames_.push_back(view_->LoadFrame(ModelPath(file)));
        ASSERT_NE(frames_.back(), nullptr);
    }
    static XObject Coloured(XObject mesh, std::array<float, 4> colour) {
        XObject materials = XMaterialList(1, {0});
        materials.Add(XMaterial("", colour));
        mesh.Add(std::move(materials));
        return mesh;
    }
    void Light(int32_t kind, float brightness) {
        frames_.push_back(view_->CreateLight(kind, 1, 1, brightness, 0, 1, 0, 0, 0, 0, 0));
    }
    // Steps by the bitmap's own stride, not its width, because some tests use rows longer or
    // shorter than the picture.
    uint8_t Pixel(const Bitmap& bitmap, int x, int y) const {
        return bitmap.Pixels()[y * bitmap.Info().stride + x];
    }

    PaletteBytes palette_{};
    std::unique_ptr<View3D> view_;
    std::vector<Frame3D*> frames_;
};

TEST_F(CaptureTest, AFlatSquareUnderAmbientLightCapturesItsColoursIndexOnTheBackgroundsZero) {
    Light(0, 0.5f);
    Load("square.x", Coloured(XSquare("CF1", -1, -1, 1, 1, 4), {1, 0, 0, 1}));
    ASSERT_EQ(view_->Render(), 0);
    // Red 1 under ambient light of 0.5 comes to 128. Render answers 0 when it succeeds, while the
    // capture answers 1.
    ASSERT_EQ(view_->CaptureFrame(target_.get(), 1, 85), 1);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Half the side over the depth, 1 / 4, comes to 4 of the 16 pixels on either side of
            // the centre at 8, hence from 4 up to but not including 12.
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            // (128, 0, 0): entries 10 and 22 alike, the lower wins.
            ASSERT_EQ(Pixel(*target_, x, y), inside ? 10 : 0) << x << ", " << y;
        }
    }
}

TEST_F(CaptureTest, ASquareOfTheBackgroundsOwnColourStillCaptures) {
    Light(0, 1.0f);
    Load("square.x", Coloured(XSquare("CF1", -1, -1, 1, 1, 4), {128 / 255.f, 94 / 255.f, 36 / 255.f, 1}));
    ASSERT_EQ(view_->Render(), 0);
    ASSERT_EQ(view_->CaptureFrame(target_.get(), 1, 254), 1);
    // Square and background are both given 128, 94, 36 over 255. A capture that recognised the
    // background by its colour would write 0 here as well.
    EXPECT_EQ(Pixel(*target_, 8, 8), 5);
    EXPECT_EQ(Pixel(*target_, 1, 1), 0);
}

TEST_F(CaptureTest, ColoursLandInTheRangeGiven) {
    Light(0, 1.0f);
    Load("square.x", Coloured(XSquare("CF1", -1, -1, 1, 1, 4), {0, 1, 0, 1}));
    ASSERT_EQ(view_->Render(), 0);
    // (0, 255, 0) is entry 200; of 1..85 the nearest to it is entry 40.
    const struct {
        int32_t first, last;
        uint8_t expected;
    } ranges[] = {{1, 85, 40}, {1, 254, 200}, {0, 39, 5}, {100, 300, 200}, {41, 41, 41}};
    for (const auto& r : ranges) {
        ASSERT_EQ(view_->CaptureFrame(target_.get(), r.first, r.last), 1);
        EXPECT_EQ(Pixel(*target_, 8, 8), r.expected) << r.first << ".." << r.last;
        EXPECT_EQ(Pixel(*target_, 0, 0), 0);
    }

    // An empty range changes nothing.
    auto untouched = RawBitmap(16, 16);
    // The three are a range that runs backwards, one that holds nothing but the background's index
    // 0, and one wholly past the palette. The 0xEE fill must survive even where background would
    // have been written.
    for (const auto& [first, last] : {std::pair{86, 85}, std::pair{0, 0}, std::pair{256, 300}}) {
        EXPECT_EQ(view_->CaptureFrame(untouched.get(), first, last), 0);
        EXPECT_EQ(Pixel(*untouched, 8, 8), 0xEE);
        EXPECT_EQ(Pixel(*untouched, 0, 0), 0xEE);
    }
}

TEST_F(CaptureTest, UnderADirectionalLightTheColourRunsFromEndToEnd) {
    Light(0, 0.25f);
    Light(1, 0.75f);  // along +z, onto the square
    // The left corners face the light, the right ones stand square to it.
    XObject square = Coloured(XSquare("CF1", -1, -1, 1, 1, 4), {1, 0, 0, 1});
    // The corners run from the lower left up, across and down, so the first two indices are the
    // left side and the last two the right side.
    square.Add(XMeshNormals({{0, 0, -1}, {1, 0, 0}}, {{0, 0, 1, 1}}));
    Load("square.x", square);
    ASSERT_EQ(view_->Render(), 0);
    // The left side gets 0.25 + 0.75 = 1.0 and the right side 0.25 alone. Blending across eight
    // columns, pixel 4 is at about 0.95, pixel 8 at 0.58 and pixel 11 at 0.30, or 243, 147 and 76
    // in red. Starting at 20 keeps entry 10, the same red as 22, out of the choice.
    ASSERT_EQ(view_->CaptureFrame(target_.get(), 20, 23), 1);
    EXPECT_EQ(Pixel(*target_, 4, 8), 20);   // about 1.0: (255, 0, 0)
    EXPECT_EQ(Pixel(*target_, 8, 8), 22);   // about 0.6
    EXPECT_EQ(Pixel(*target_, 11, 8), 23);  // about 0.3: (64, 0, 0)
}

TEST_F(CaptureTest, TheCaptureWritesOnlyInsideTheBitmap) {
    Light(0, 1.0f);
    // Half a side of 1.5 at depth 4 covers 6 pixels either way, 2 to 13, so pixel (8, 4) checked
    // below lies inside the square.
    Load("square.x", Coloured(XSquare("CF1", -1.5f, -1.5f, 1.5f, 1.5f, 4), {1, 0, 0, 1}));
    ASSERT_EQ(view_->Render(), 0);
    // Smaller than the picture, a buffer of fewer rows than its height, and
    // rows that end part of the way through a group of eight pixels.
    const struct {
        int32_t width, height;
        int16_t stride;
        int32_t rows;
    } bitmaps[] = {{8, 8, 8, 8}, {16, 16, 16, 5}, {20, 20, 20, 20}, {16, 16, 4, 16}, {13, 16, 13, 16}};
    for (const auto& b : bitmaps) {
        auto bitmap = RawBitmap(b.width, b.height, b.stride, b.rows);
        ASSERT_EQ(view_->CaptureFrame(bitmap.get(), 1, 254), 1);
        EXPECT_EQ(Pixel(*bitmap, 0, 0), 0);
        // Pixel (8, 4) exists only where a row is longer than 8 bytes and the buffer holds at
        // least five rows; without the condition the test itself would read outside the smaller
        // buffers.
        if (b.stride > 8 && b.rows > 4) EXPECT_EQ(Pixel(*bitmap, 8, 4), 20);
    }
}

}  // namespace
}  // namespace vardo
