// The 3D view actor: its frame bitmap, its script methods, the pixel hit
// test, drawing on the stage with colour 0 transparent, and the direct
// operations with and without a 3D view.

#include "engine/actors/view3d/viewer_actor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/devices/view3d/d3d_view.h"
#include "engine/devices/display/full_screen_mode.h"
#include "engine/devices/view3d/texture_image.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "tests/support/x_file_builder.h"

namespace vardo {
namespace {

using test_support::XFileText;
using test_support::XPlane;

// Each test works on a real viewer under the root stage. The viewers' own 16 by 16 bitmap and the
// stage are read back pixel by pixel, so the tests depend on where the square lands in the bitmap
// and on its background staying 0.
class ViewerActorTest : public test_support::FrameFixture {
protected:
    ViewerActorTest() {
        // A square facing the camera at the origin, 4 in front of it.
        root_.Write("drive_c/data/square.x", XFileText({XPlane("CF1", {-1, -1, 4}, {1, 1, 4}, {0, 0, -1})}));
    }

    // Places the viewer at depth 1 and gives it a bitmap and, when a renderer is available, a 3D
    // view. The default size of 640 by 480 does not enlarge the buffer: the bitmap test expects a
    // 300 by 200 viewer to get exactly 300 by 200 from it.
    ViewerActor* AddViewer(const Rect& rect, int32_t width = 640, int32_t height = 480) {
        ViewerActor* viewer = Make<ViewerActor>(ViewerActor::kClassId);
        viewer->SetRect(rect);
        viewer->SetZ(1);
        // The rectangle has to be set before this call, because the bitmap takes its width and
        // height from the bounds and not from the two arguments.
        viewer->CreateBitmapAndView(width, height);
        Root().AddChild(viewer);
        return viewer;
    }

    // The square rendered in full ambient light: pixels 4 to 11 of a 16 × 16
    // viewer, the rest the background.
    void RenderSquare(ViewerActor& viewer) {
        // A failed assertion leaves this helper but not the test that called it. The frame is kept
        // in square_ so that the test can later delete it or release its hold on it.
        square_ = viewer.LoadFrame("C:\\data\\square.x");
        ASSERT_NE(square_, nullptr);
        // The light's frame is released before the render, and the square must still come out lit:
        // the scene keeps the light after the caller lets go of it.
        Frame3D* light = viewer.CreateLight(0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0);
        viewer.ReleaseObject(light);
        ASSERT_EQ(viewer.RenderToBitmap(1, 254), 1);
    }

    // Tells whether any area of the root waits for a redraw. It says nothing of when the area was
    // marked, so tests clear the root first and then look at the effect of one step.
    bool Dirty() { return !Root().Dirty().Bounds().IsEmpty(); }

    test_support::TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{"C:\\data\\", "C:\\install\\"};
    Frame3D* square_ = nullptr;
};

// The stride is the larger of bounds and requested width, rounded up to a multiple of 4, so 301
// becomes 304 and the buffer 304 × 200 = 60800 bytes. A request of 640 by 480 counts as the
// bounds' own size, while 400 by 260 is taken as given.
TEST_F(ViewerActorTest, TheFrameBitmapHasTheBoundsSizeAndABufferThatHoldsThem) {
    const struct {
        int32_t bounds_width, bounds_height, width, height;
        int16_t stride;
        size_t buffer;
    } cases[] = {
        {300, 200, 640, 480, 300, 300 * 200},
        {301, 200, 640, 480, 304, 304 * 200},
        {301, 200, 301, 200, 304, 304 * 200},
        // Explicit sizes below the bounds still leave room for them.
        {300, 200, 100, 50, 300, 300 * 200},
        {300, 200, 400, 260, 400, 400 * 260},
    };
    for (const auto& c : cases) {
        ViewerActor* viewer = AddViewer(Rect(10, 20, c.bounds_width, c.bounds_height), c.width, c.height);
        const MemoryBitmap* bitmap = viewer->FrameBitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->Width(), c.bounds_width);
        EXPECT_EQ(bitmap->Height(), c.bounds_height);
        EXPECT_EQ(bitmap->Type(), BitmapType::kKeyed);
        EXPECT_EQ(bitmap->Info().stride, c.stride) << c.bounds_width << " given " << c.width;
        EXPECT_EQ(bitmap->DataSize(), c.buffer) << c.bounds_width << " given " << c.width;
        EXPECT_EQ(viewer->GetBounds(), Rect(10, 20, c.bounds_width, c.bounds_height));
        ASSERT_NE(viewer->View(), nullptr);
        // Rendering is tried for every row, since the capture and the buffer may differ in size:
        // in the fourth row 100 by 50 was requested for a bitmap of 300 by 200.
        EXPECT_EQ(viewer->RenderToBitmap(1, 254), 1) << "the capture stays inside";
    }
}

// Method 241 sets the opacity, and visibility follows it: a stored 0 hides the viewer and a later
// 0.5 shows it again. NaN and a string both end at 0, so neither can leave a value outside the
// range.
TEST_F(ViewerActorTest, OpacityIsHeldToZeroToOne) {
    ViewerActor* viewer = AddViewer(Rect(0, 0, 16, 16));
    const struct {
        ScriptValue value;
        double stored;
    } cases[] = {{Number(1.5), 1.0}, {Number(0.25), 0.25}, {Number(-0.2), 0.0}, {Number(0.5), 0.5},
                 {Number(NAN), 0.0}, {ScriptValue::OfString(String("x")), 0.0}};
    for (const auto& c : cases) {
        Call(*viewer, 241, {c.value});
        EXPECT_EQ(viewer->Opacity(), c.stored);
        EXPECT_EQ(viewer->IsVisible(), c.stored != 0.0);
    }
    // No argument: nothing; the same opacity again: no redraw.
    Root().ClearDirty();
    Call(*viewer, 241);
    // The comparison is made after the value is held to the range: -3 becomes 0, which is what the
    // string row left behind, so nothing changes and no area is marked.
    Call(*viewer, 241, {Number(-3)});
    EXPECT_EQ(viewer->Opacity(), 0.0);
    EXPECT_FALSE(Dirty());
}

TEST_F(ViewerActorTest, ShowingAndHidingRedrawOnlyOnAChange) {
    ViewerActor* viewer = AddViewer(Rect(0, 0, 16, 16));
    Root().ClearDirty();
    // Method 203 hides and 202 shows. The root is cleared before each call, so an area marked by
    // the step before cannot pass for a redraw by this one.
    Call(*viewer, 203);
    EXPECT_TRUE(Dirty());
    EXPECT_FALSE(viewer->IsVisible());
    Root().ClearDirty();
    Call(*viewer, 203);
    EXPECT_FALSE(Dirty()) << "hidden twice, redrawn once";
    Call(*viewer, 202);
    EXPECT_TRUE(Dirty());
    EXPECT_TRUE(viewer->IsVisible());
    Root().ClearDirty();
    Call(*viewer, 202);
    EXPECT_FALSE(Dirty());
}

TEST_F(ViewerActorTest, ThePixelHitTestMissesTheBackground) {
    ViewerActor* viewer = AddViewer(Rect(100, 50, 16, 16));
    RenderSquare(*viewer);
    const ScriptValue yes = ScriptValue::OfBool(1);
    // The point is in stage coordinates: with the viewer at (100, 50), (108, 58) is bitmap pixel
    // (8, 8), inside the square's 4 to 11, and (101, 51) is pixel (1, 1), which holds the
    // background.
    EXPECT_TRUE(Call(*viewer, 246, {Number(108), Number(58), yes}).IsTrue()) << "on the square";
    EXPECT_FALSE(Call(*viewer, 246, {Number(101), Number(51), yes}).IsTrue()) << "colour 0 inside the bounds";
    EXPECT_FALSE(Call(*viewer, 246, {Number(90), Number(58), yes}).IsTrue()) << "outside";
    // Without the mode: the rectangle.
    EXPECT_TRUE(Call(*viewer, 246, {Number(101), Number(51)}).IsTrue());
    // With one coordinate missing the method answers false instead of testing against a default.
    EXPECT_FALSE(Call(*viewer, 246, {Number(101)}).IsTrue());
    // The mouse router's test is by the pixels too.
    EXPECT_TRUE(viewer->ContainsPoint(Point(108, 58), true));
    EXPECT_FALSE(viewer->ContainsPoint(Point(101, 51), true));

    // Method 417 reads the frame bitmap in its own coordinates.
    EXPECT_NE(Call(*viewer, 417, {Number(8), Number(8)}).GetFloat(), 0.0);
    EXPECT_EQ(Call(*viewer, 417, {Number(1), Number(1)}).GetFloat(), 0.0);
    viewer->DeleteFrame(square_);
}

TEST_F(ViewerActorTest, TheCaptureDrawsOnTheStageWithItsBackgroundTransparent) {
    AddPainted(Rect(0, 0, 40, 40), 9, 5);  // behind the viewer
    ViewerActor* viewer = AddViewer(Rect(10, 10, 16, 16));
    RenderSquare(*viewer);
    IdlePass();
    // The viewer stands at (10, 10), so bitmap pixel (8, 8) appears on the stage at (18, 18). The
    // colour must not be 0, or it would be transparent and the comparison would prove nothing.
    const uint8_t square = viewer->FrameBitmap()->GetPixel(Point(8, 8));
    ASSERT_NE(square, 0);
    EXPECT_EQ(display.PixelAt(18, 18), square);
    EXPECT_EQ(display.PixelAt(11, 11), 9) << "what lies behind shows through colour 0";
    EXPECT_EQ(display.PixelAt(30, 30), 9);

    // Remapped by the actor's table.
    Call(*viewer, 418, {Number(square), Number(77)});
    viewer->Invalidate();
    IdlePass();
    EXPECT_EQ(display.PixelAt(18, 18), 77);
    viewer->DeleteFrame(square_);
}

TEST_F(ViewerActorTest, WithoutARendererEveryOperationAnswersNothingAndNothingIsDrawn) {
    // The renderer is away just while the viewer is made, which is when the view is created or
    // left out. It is switched back before the first assertion, so a failure cannot leave it off
    // for later tests, and its return does not give this viewer a view.
    SetDirectXAvailable(false);
    AddPainted(Rect(0, 0, 40, 40), 9, 5);
    ViewerActor* viewer = AddViewer(Rect(10, 10, 16, 16));
    SetDirectXAvailable(true);
    ASSERT_NE(viewer->FrameBitmap(), nullptr);
    ASSERT_EQ(viewer->View(), nullptr);
    // The first drawing is done and the root cleared here, so the check after the operations sees
    // just what they marked.
    IdlePass();
    Root().ClearDirty();

    // The name starts out filled to show that a failed query empties it and does not leave the
    // caller's old text.
    std::string name = "left over";
    TextureImage image;
    EXPECT_EQ(viewer->SetBackgroundColour(1, 0, 0), 0);
    EXPECT_EQ(viewer->GetCameraFrame(), nullptr);
    EXPECT_EQ(viewer->LoadFrame("C:\\data\\square.x"), nullptr);
    EXPECT_EQ(viewer->CreateTexture(image), nullptr);
    viewer->ReleaseObject(nullptr);
    EXPECT_EQ(viewer->CreateLight(0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(viewer->DeleteFrame(nullptr), 0);
    EXPECT_EQ(viewer->SetOrientation(0, 0, 1, 0, 1, 0, nullptr), 0);
    EXPECT_EQ(viewer->AddRotation(0, 1, 0, 1, nullptr), 0);
    EXPECT_EQ(viewer->SetPosition(1, 2, 3, nullptr), 0);
    EXPECT_EQ(viewer->RenderToBitmap(1, 254), 0);
    EXPECT_EQ(viewer->SelectMesh("C"), 0);
    EXPECT_EQ(viewer->GetSelectedMeshName(name), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(viewer->SetSelectedMeshColour(1, 0, 0), 0);
    EXPECT_EQ(viewer->WrapTexture(nullptr, 0, 0), 0);
    EXPECT_FALSE(Dirty()) << "nothing was redrawn";

    viewer->Invalidate();
    IdlePass();
    EXPECT_EQ(display.PixelAt(18, 18), 9) << "the viewer draws nothing";
}

TEST_F(ViewerActorTest, ARecreatedViewStartsAnEmptySceneAndTheLastActorReleasesTheContext) {
    ViewerActor* viewer = AddViewer(Rect(0, 0, 16, 16));
    RenderSquare(*viewer);
    // The square stays in the old scene; only our hold on it goes.
    viewer->ReleaseObject(square_);
    ASSERT_EQ(viewer->SelectMesh("C"), 1);
    ASSERT_NE(viewer->FrameBitmap()->GetPixel(Point(8, 8)), 0);

    viewer->RecreateView();
    ASSERT_NE(viewer->View(), nullptr);
    // The count is shared by the views of the process; 1 means that the old view was given up and
    // not kept beside the new one.
    EXPECT_EQ(D3DView::SharedViewCount(), 1);
    EXPECT_NE(D3DView::SharedContext(), nullptr);
    EXPECT_EQ(viewer->SelectMesh("C"), 0) << "the new scene holds no model";
    // The bitmap's centre held the square before, so a 0 there after this render shows that the
    // empty scene overwrote the old picture.
    ASSERT_EQ(viewer->RenderToBitmap(1, 254), 1);
    EXPECT_EQ(viewer->FrameBitmap()->GetPixel(Point(8, 8)), 0) << "nothing is drawn but the background";

    Root().ClearDirty();
    // The actor is destroyed by a declaration, as a title does it. Its id is read while it still
    // exists; the viewer pointer must not be used once the list is delivered. As this was the last
    // view, the shared context goes with it.
    FieldWriter list = Declarations();
    WriteDestroyActor(list, static_cast<int16_t>(viewer->Id()));
    EndRecords(list);
    Deliver(list);
    EXPECT_TRUE(Dirty()) << "its area is redrawn";
    EXPECT_EQ(D3DView::SharedContext(), nullptr);
}

}  // namespace
}  // namespace vardo
