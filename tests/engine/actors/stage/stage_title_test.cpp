// A title's context made by the builders, end to end on the headless
// screen: a nested stage and hotspots declared with painted actors of the
// tests, driven through the event loop by moves and clicks; the hotspots'
// handlers set globals and move a picture, and the frames after the redraws
// match their golden hashes.
#include <gtest/gtest.h>

#include "engine/runtime/events/event_loop.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/golden_frames.h"

namespace vardo {
namespace {

using test_support::FrameFixture;
using test_support::PaintedActor;
namespace bc = bytecode;

constexpr int16_t kBackdrop = 10;
constexpr int16_t kStage = 20;
constexpr int16_t kStageBackdrop = 21;
constexpr int16_t kPiece = 22;
constexpr int16_t kButton = 30;
constexpr int16_t kButtonPicture = 31;
constexpr int16_t kInnerHotspot = 40;

class StageTitleTest : public FrameFixture {
protected:
    StageTitleTest() {
        router->Register();
        refresher.Register();
        pointer.post_rechecks = true;
    }

    // Parameters of a placed actor: its stage, rectangle and z.
    static void Placed(FieldWriter& list, int16_t stage, const Rect& rect, int16_t z) {
        list.Int16(VisualActor::kStageParameter).Int16(stage);
        list.Int16(SpatialActor::kRectParameter).Rect(rect);
        list.Int16(SpatialActor::kZParameter).Coordinate(z);
    }
    static void Painted(FieldWriter& list, int16_t id, int16_t stage, const Rect& rect, int16_t z, int16_t colour) {
        WriteCreateActor(list, kContext, PaintedActor::kClassId, id);
        Placed(list, stage, rect, z);
        list.Int16(PaintedActor::kColourParameter).Int16(colour);
        WriteEndOfParameters(list);
    }
    static void Handler(FieldWriter& list, uint32_t event, const bc::Block& block) {
        WriteHandlerParameter(list, static_cast<int>(event), bc::ValueForm::None(), block);
    }

    void DeclareTheContext() {
        FieldWriter list = Declarations();
        Painted(list, kBackdrop, RootStage::kActorId, Rect(0, 0, 640, 480), 100, 1);
        WriteCreateActor(list, kContext, StageActor::kTypeId, kStage);
        list.Int16(StageActor::kParentStageParameter).Int16(RootStage::kActorId);
        list.Int16(SpatialActor::kRectParameter).Rect(Rect(100, 80, 400, 300));
        list.Int16(SpatialActor::kZParameter).Coordinate(10);
        WriteEndOfParameters(list);
        Painted(list, kStageBackdrop, kStage, Rect(0, 0, 400, 300), 50, 2);
        Painted(list, kPiece, kStage, Rect(40, 40, 80, 60), 1, 3);
        Painted(list, kButtonPicture, RootStage::kActorId, Rect(520, 380, 100, 80), 5, 4);

        // The button counts its presses and moves the piece.
        WriteCreateActor(list, kContext, HotspotActor::kTypeId, kButton);
        Placed(list, RootStage::kActorId, Rect(520, 380, 100, 80), 0);
        list.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
        list.Int16(HotspotActor::kCursorParameter).Int16(4);
        Handler(list, kMouseDown,
                bc::Block{bc::Assign(bc::Global(1), bc::Sum(bc::Global(1), bc::Float(1))),
                          bc::CallMethod(204, bc::Aid(kPiece), {bc::Float(250), bc::Float(180)})});
        WriteEndOfParameters(list);

        // The hotspot inside the stage notes its enters, leaves and releases.
        WriteCreateActor(list, kContext, HotspotActor::kTypeId, kInnerHotspot);
        Placed(list, kStage, Rect(300, 200, 80, 80), 0);
        list.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
        Handler(list, kMouseEnteredActor, bc::Block{bc::Assign(bc::Global(2), bc::Sum(bc::Global(2), bc::Float(1)))});
        Handler(list, kMouseLeftActor, bc::Block{bc::Assign(bc::Global(3), bc::Sum(bc::Global(3), bc::Float(1)))});
        Handler(list, kMouseUp, bc::Block{bc::Assign(bc::Global(4), bc::Float(7))});
        WriteEndOfParameters(list);

        for (int16_t id : {kBackdrop, kStage, kStageBackdrop, kPiece, kButtonPicture, kButton, kInnerHotspot}) {
            WriteActivateActor(list, id);
        }
        EndRecords(list);
        Deliver(list);
    }

    void User(uint32_t subtype, int x, int y, int32_t button = kNoButton) {
        pointer.position = Point(x, y);
        PostMouseEvent(subtype, Point(x, y), button);
        loop.DispatchEvents();
    }
    // One pass of the loop's end: the refresher's redraw, then the screen shows it.
    const platform::RecordedFrame& Redraw() {
        loop.DispatchEvents();
        loop.SendIdleEvent();
        screen.PresentIfChanged();
        return screen.Frames().back();
    }

    EventLoop loop;
    ListenerRegistry registry;
};

TEST_F(StageTitleTest, MovesAndClicksRunTheHotspotsHandlersAndTheFramesShowTheirEffects) {
    DeclareTheContext();
    auto* stage = dynamic_cast<StageActor*>(dictionary.GetActor(kStage));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->Parent(), &Root());
    EXPECT_EQ(stage->Children().size(), 3u);
    EXPECT_GT(pointer.rechecks, 0) << "each hotspot's activation";

    screen.ClearRecording();
    const test_support::GoldenFrame golden[] = {
        {"declared", 0xf2008399f8107cdaull},
        {"piece moved", 0x2af2349a397606daull},
    };
    test_support::ExpectGoldenFrame(Redraw(), golden[0]);

    User(kMouseMove, 440, 320);  // onto the stage's hotspot
    EXPECT_EQ(Global(2), 1);
    User(kMouseMove, 450, 330);
    User(kMouseMove, 560, 400);  // onto the button
    EXPECT_EQ(Global(2), 1);
    EXPECT_EQ(Global(3), 1);
    EXPECT_EQ(cursor.log.back(), "show 4");
    User(kMouseDown, 560, 400, kLeftDown);
    User(kMouseUp, 300, 300, kLeftUp);  // released off the button, which has no handler for it
    EXPECT_EQ(Global(1), 1);
    EXPECT_EQ(Global(4), 0);
    EXPECT_EQ(dynamic_cast<SpatialActor*>(dictionary.GetActor(kPiece))->Bounds(), Rect(250, 180, 80, 60));
    test_support::ExpectGoldenFrame(Redraw(), golden[1]);
    const platform::RecordedFrame& moved = screen.Frames().back();
    EXPECT_EQ(moved.IndexAt(150, 130), 2) << "where the piece was, the stage's backdrop";
    EXPECT_EQ(moved.IndexAt(360, 270), 3) << "the piece, in front of the backdrop";
    EXPECT_EQ(moved.IndexAt(550, 420), 4);
    EXPECT_EQ(moved.IndexAt(50, 50), 1);

    User(kMouseMove, 440, 320);
    User(kMouseDown, 440, 320, kLeftDown);
    User(kMouseUp, 440, 320, kLeftUp);
    EXPECT_EQ(Global(2), 2);
    EXPECT_EQ(Global(4), 7);
}

}  // namespace
}  // namespace vardo
