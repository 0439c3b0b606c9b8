/*
 * Checks ViewerProxy, which creates its own viewer actor beside an existing one, and the model,
 * light, camera and texture handles made from it. Calls pass from the handle through the proxy to
 * the actor's 3D view, and any of these can be gone, so much of the code deals with what is
 * answered then. Releases are checked by two counts: the handles a proxy still knows, and the live
 * objects of the scene context that the views share. The second is compared with a value taken
 * once the viewers exist, since it doesn't start from zero.
 */
#include "title/framework/proxies/viewer_proxy.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/view3d/viewer_actor.h"
#include "engine/devices/view3d/d3d_view.h"
#include "engine/devices/display/full_screen_mode.h"
#include "engine/devices/view3d/texture_image.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "tests/support/x_file_builder.h"

namespace vardo {
namespace {

using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;
using test_support::XFileText;
using test_support::XPlane;

constexpr uint16_t kScreen = 30;
// The constructor writes this file as drive_c/data/square.x under the temporary root.
constexpr const char* kSquare = "C:\\data\\square.x";

// A 4 × 4 picture of two colours.
TextureImage Picture() {
    TextureImage picture;
    picture.header.width = 4;
    picture.header.height = 4;
    picture.header.depth = 8;
    picture.header.bytes_per_line = 4;
    picture.header.palette_size = 2;
    // Four rows of 4 bytes make 16 pixels, and index 1 is the second of the two palette entries.
    picture.pixels.assign(16, 1);
    return picture;
}

struct Position {
    float x = 0, y = 0, z = 0;
    // Compares the floats exactly, which is fine for the small whole numbers used here, as a float
    // holds them without rounding.
    bool operator==(const Position&) const = default;
};

class ViewerProxyTest : public ::testing::Test {
protected:
    ViewerProxyTest() {
        // The file's one mesh is named CF1, and the tests select it by "CF".
        root_.Write("drive_c/data/square.x", XFileText({XPlane("CF1", {-1, -1, 4}, {1, 1, 4}, {0, 0, -1})}));
        host_.DeclareScreen(kScreen, "scr_8x21");
        host_.AddActor("hsp_a", kScreen);
        host_.AddActor("stg_a", kScreen);
        // Has to be registered before the first MakeViewer, as the proxy has its actor created
        // while it is constructed.
        host_.AddEngineClass(ViewerActor::kClassId, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<ViewerActor>(id, context);
        });
        // Made last because the link binds by name and hsp_a has to exist by then.
        beside_ = std::make_unique<ActorLink>("hsp_a", nullptr);
    }

    std::unique_ptr<ViewerProxy> MakeViewer(const ActorLink* stage = nullptr) {
        // The numbers start with the rectangle (5, 6, 16, 12) and the z order 2, which the first
        // test reads back from the actor.
        return std::make_unique<ViewerProxy>("Viewer", &owner_, *beside_, stage, 5, 6, 16, 12, 2, 0.5, 0.25);
    }

    // Where the view holds a frame; none means the model frame.
    static Position PositionOf(ViewerProxy& viewer, Frame3D* frame = nullptr) {
        Position at;
        EXPECT_EQ(viewer.Viewer()->View()->GetPosition(at.x, at.y, at.z, frame), 1);
        return at;
    }

    static int64_t LiveSceneObjects() {
        const platform::scene::Context* context = D3DView::SharedContext();
        // Without a shared context no scene object can be alive, so that counts as 0.
        return context != nullptr ? context->LiveObjects() : 0;
    }

    TitleTestHost host_;
    // After the host, whose engine has a data folder of its own.
    test_support::TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{"C:\\data\\", "C:\\install\\"};
    RecordingTarget owner_{host_, "owner"};
    // Declared last and so destroyed first, while the host with the actor it links to is still
    // there.
    std::unique_ptr<ActorLink> beside_;
};

TEST_F(ViewerProxyTest, TheNewActorStandsBesideTheOtherOnTheRootStageOrTheStageGiven) {
    auto viewer = MakeViewer();
    ViewerActor* actor = viewer->Viewer();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->Context(), beside_->BoundActor()->Context());
    EXPECT_EQ(actor->Proxy(), viewer.get());
    EXPECT_EQ(actor->RequestedRect(), Rect(5, 6, 16, 12));
    EXPECT_EQ(actor->Z(), 2);
    ASSERT_NE(actor->FrameBitmap(), nullptr);
    EXPECT_EQ(actor->FrameBitmap()->Width(), 16);
    EXPECT_NE(actor->View(), nullptr);
    // With no stage given, the actor hangs directly under the router's root.
    EXPECT_EQ(actor->Parent(), &MouseRouter::Instance()->Root());

    ActorLink stage("stg_a", nullptr);
    host_.ClearLog();
    auto staged = MakeViewer(&stage);
    // The stage is a recording actor, so what can be checked is the one call that hands it the new
    // actor's id.
    EXPECT_EQ(host_.Log(), (Lines{"stg_a: 368(aid " + std::to_string(staged->GetActorId()) + ")"}));
}

TEST_F(ViewerProxyTest, AMissingModelGivesNoneAndNoHandle) {
    auto viewer = MakeViewer();
    // Taken after the viewer was made, so that its own scene objects are part of the base value.
    const int64_t live = LiveSceneObjects();
    EXPECT_EQ(viewer->LoadModel("C:\\data\\missing.x"), nullptr);
    EXPECT_EQ(viewer->LiveHandleCount(), 0u);
    EXPECT_EQ(LiveSceneObjects(), live);

    std::unique_ptr<ViewerModel> model = viewer->LoadModel(kSquare);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->Frame(), nullptr);
    EXPECT_EQ(viewer->LiveHandleCount(), 1u);
    // Destroying a handle is enough to take it off the proxy's count; DeleteHandle is not needed
    // for that.
    model.reset();
    EXPECT_EQ(viewer->LiveHandleCount(), 0u);
}

TEST_F(ViewerProxyTest, PositionsAndTurnsGoToTheHandlesFrameOrWithNoneToTheModelFrame) {
    auto viewer = MakeViewer();
    std::unique_ptr<ViewerModel> model = viewer->LoadModel(kSquare);
    ASSERT_NE(model, nullptr);

    EXPECT_TRUE(viewer->SetPosition(1, 2, 3));
    EXPECT_EQ(PositionOf(*viewer), (Position{1, 2, 3}));
    EXPECT_EQ(PositionOf(*viewer, model->Frame()), (Position{1, 2, 3})) << "the model went with the model frame";

    EXPECT_TRUE(model->SetPosition(-4, 0, 9));
    // The handle's position is not an offset from the model frame. If it were, the frame at (1, 2,
    // 3) would put the model at (-3, 2, 12).
    EXPECT_EQ(PositionOf(*viewer, model->Frame()), (Position{-4, 0, 9}));
    EXPECT_EQ(PositionOf(*viewer), (Position{1, 2, 3}));

    float dx, dy, dz, ux, uy, uz;
    EXPECT_TRUE(viewer->SetOrientation(1, 0, 0, 0, 1, 0));
    ASSERT_EQ(viewer->Viewer()->View()->GetOrientation(dx, dy, dz, ux, uy, uz, nullptr), 1);
    // A turned frame comes back with rounding errors, so these are compared with a tolerance,
    // unlike the positions.
    EXPECT_NEAR(dx, 1, 1e-6);
    EXPECT_NEAR(dz, 0, 1e-6);
    EXPECT_TRUE(viewer->AddRotation(0, 1, 0, 0.5f, model.get()));
}

TEST_F(ViewerProxyTest, DeletingAHandleTakesItsFrameOutAndLeavesNone) {
    auto viewer = MakeViewer();
    auto other = MakeViewer();
    // Taken after both viewers exist, so the difference at the end comes from the model and the
    // light alone.
    const int64_t live = LiveSceneObjects();
    std::unique_ptr<ViewerModel> model = viewer->LoadModel(kSquare);
    std::unique_ptr<ViewerLight> light = viewer->CreateLight(0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0);
    ASSERT_NE(light->Frame(), nullptr);

    std::unique_ptr<ViewerModel> none;
    EXPECT_FALSE(viewer->DeleteHandle(none));
    EXPECT_EQ(none, nullptr);

    // A refused handle stays with the caller, who can still give it to the right proxy, as happens
    // below.
    EXPECT_FALSE(other->DeleteHandle(model)) << "another proxy's handle";
    EXPECT_NE(model, nullptr);

    // The handle is passed by reference, so a successful delete also empties the caller's pointer.
    EXPECT_TRUE(viewer->DeleteHandle(model));
    EXPECT_TRUE(viewer->DeleteHandle(light));
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(light, nullptr);
    EXPECT_EQ(viewer->LiveHandleCount(), 0u);
    EXPECT_EQ(LiveSceneObjects(), live) << "nothing of the model or the light is left";
}

TEST_F(ViewerProxyTest, LoadingATextureAgainReleasesTheFirst) {
    auto viewer = MakeViewer();
    // The two pictures are equal in content, so it is their addresses that tell them apart. The
    // texture hands back a pointer to the caller's picture, which therefore has to live as long as
    // it is used.
    const TextureImage first = Picture();
    const TextureImage second = Picture();
    const int64_t live = LiveSceneObjects();
    ViewerTexture texture(viewer.get());
    ASSERT_TRUE(texture.Load(first));
    EXPECT_EQ(texture.Picture(), &first);
    EXPECT_EQ(LiveSceneObjects(), live + 1);
    ASSERT_TRUE(texture.Load(second));
    EXPECT_EQ(texture.Picture(), &second);
    EXPECT_EQ(LiveSceneObjects(), live + 1) << "the first texture went";

    TextureImage flat = Picture();
    // A failed load does not keep the old texture: the picture pointer becomes null and the count
    // falls back to where it began.
    flat.header.depth = 24;
    EXPECT_FALSE(texture.Load(flat)) << "no texture of that picture";
    EXPECT_EQ(texture.Picture(), nullptr);
    EXPECT_EQ(LiveSceneObjects(), live);
}

TEST_F(ViewerProxyTest, ATextureWrapsOntoTheSelectedMesh) {
    auto viewer = MakeViewer();
    std::unique_ptr<ViewerModel> model = viewer->LoadModel(kSquare);
    const TextureImage picture = Picture();
    ViewerTexture texture(viewer.get());
    EXPECT_FALSE(texture.Wrap(0, 1)) << "nothing loaded";
    ASSERT_TRUE(texture.Load(picture));
    // The start of the name is enough: "CF" selects the mesh CF1.
    ASSERT_TRUE(viewer->SelectMesh("CF"));
    std::string name;
    EXPECT_TRUE(viewer->GetSelectedMeshName(name));
    EXPECT_EQ(name, "CF1");
    EXPECT_TRUE(texture.Wrap(0, 1));
    EXPECT_TRUE(viewer->SelectMesh("CF"));
    EXPECT_TRUE(viewer->SetSelectedMeshColour(1, 0, 0));
    EXPECT_TRUE(viewer->SetBackgroundColour(0, 0, 1));
    EXPECT_EQ(viewer->RenderToBitmap(1, 254), 1);
}

TEST_F(ViewerProxyTest, WithoutA3DViewEveryOperationAnswersFalseButLightsAndCamerasAreGiven) {
    SetDirectXAvailable(false);
    // The switch is global to the process. The destructor sets it back even when a fatal assertion
    // leaves the test early, and runs after the viewer declared below it has gone.
    struct Restore {
        ~Restore() { SetDirectXAvailable(true); }
    } restore;
    auto viewer = MakeViewer();
    ASSERT_NE(viewer->Viewer(), nullptr);
    ASSERT_EQ(viewer->Viewer()->View(), nullptr);

    const TextureImage picture = Picture();
    ViewerTexture texture(viewer.get());
    // Filled beforehand to show that a failed query empties the string instead of leaving it as it
    // was.
    std::string name = "left over";
    EXPECT_FALSE(viewer->SetBackgroundColour(1, 1, 1));
    EXPECT_EQ(viewer->LoadModel(kSquare), nullptr);
    EXPECT_FALSE(viewer->SetOrientation(0, 0, 1, 0, 1, 0));
    EXPECT_FALSE(viewer->AddRotation(0, 1, 0, 1));
    EXPECT_FALSE(viewer->SetPosition(1, 2, 3));
    EXPECT_EQ(viewer->RenderToBitmap(1, 254), 0);
    // Gives no answer to check; the call just has to get through without a view.
    viewer->RecreateView();
    EXPECT_FALSE(viewer->SelectMesh("C"));
    EXPECT_FALSE(viewer->GetSelectedMeshName(name));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(viewer->SetSelectedMeshColour(1, 0, 0));
    EXPECT_FALSE(texture.Load(picture));

    std::unique_ptr<ViewerLight> light = viewer->CreateLight(1, 1, 1, 1, 0, 1, 0, 0.5f, 0, 0, 0);
    std::unique_ptr<ViewerCamera> camera = viewer->GetCameraFrame();
    ASSERT_NE(light, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(light->Frame(), nullptr);
    EXPECT_EQ(camera->Frame(), nullptr);
    EXPECT_FALSE(light->SetPosition(1, 1, 1));
    // The answer is false because there is no frame to take out, but unlike another proxy's handle
    // this one is destroyed.
    EXPECT_FALSE(viewer->DeleteHandle(light));
    EXPECT_EQ(light, nullptr) << "the handle goes all the same";
}

TEST_F(ViewerProxyTest, AHandleUsedAfterItsProxyWentAnswersFalseAndFreesOnlyItself) {
    auto viewer = MakeViewer();
    std::unique_ptr<ViewerModel> model = viewer->LoadModel(kSquare);
    std::unique_ptr<ViewerCamera> camera = viewer->GetCameraFrame();
    const TextureImage picture = Picture();
    auto texture = std::make_unique<ViewerTexture>(viewer.get());
    ASSERT_TRUE(texture->Load(picture));
    ASSERT_NE(camera->Frame(), nullptr);

    // From here on the handles outlive their proxy. It has to clear their owner pointer as it
    // goes, since they would otherwise call into a destroyed object.
    viewer.reset();
    EXPECT_EQ(model->Owner(), nullptr);
    EXPECT_FALSE(model->SetPosition(1, 2, 3));
    EXPECT_FALSE(camera->SetOrientation(0, 0, 1, 0, 1, 0));
    EXPECT_FALSE(texture->Wrap(0, 1));
    EXPECT_FALSE(texture->Load(picture));
    // The destructors must cope without an owner to sign off from.
    model.reset();
    camera.reset();
    texture.reset();
}

TEST_F(ViewerProxyTest, AViewerWhoseActorWentWithItsContextAnswersFalse) {
    auto viewer = MakeViewer();
    std::unique_ptr<ViewerModel> model = viewer->LoadModel(kSquare);
    // The context takes the actor with it while the proxy lives on, now without a viewer.
    host_.UnloadContext(kScreen);
    EXPECT_EQ(viewer->Viewer(), nullptr);
    EXPECT_FALSE(viewer->SetPosition(1, 2, 3));
    EXPECT_FALSE(model->SetPosition(1, 2, 3));
    // No handle is given at all here, whereas an actor that merely lacks a view still gives one
    // with a null frame.
    EXPECT_EQ(viewer->CreateLight(0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(viewer->GetCameraFrame(), nullptr);
    EXPECT_FALSE(viewer->DeleteHandle(model));
    // DeleteHandle did nothing without an actor, so the model is still the caller's to destroy.
    EXPECT_NE(model, nullptr);
}

TEST_F(ViewerProxyTest, ACarSeesTheViewerThroughItsCarView) {
    auto viewer = MakeViewer();
    ViewerCarView cars(*viewer);
    std::unique_ptr<CarViewer::Model> model = cars.LoadModel(kSquare);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(cars.LoadModel("C:\\data\\missing.x"), nullptr);
    ASSERT_TRUE(cars.SelectMesh("CF"));
    EXPECT_EQ(cars.SelectedMeshName(), "CF1");
    // The temporary picture lives only until the end of this statement. The texture handle made
    // for it goes within the call, which leaves the model as the one handle counted.
    EXPECT_TRUE(cars.WrapTexture(Picture(), 0, 1));
    EXPECT_EQ(viewer->LiveHandleCount(), 1u) << "the texture's handle went";
    model.reset();
    EXPECT_EQ(viewer->LiveHandleCount(), 0u);
}

}  // namespace
}  // namespace vardo
