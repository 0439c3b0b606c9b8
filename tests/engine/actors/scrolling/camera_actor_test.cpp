/*
 * Drives a camera, an actor that shows part of its stage at its own place on screen, through its
 * script methods and checks its view origin, mode, events and pixels. CameraTest builds a stage
 * and an attached camera whose handlers log the view, and CameraPictureTest adds a small coloured
 * world and pictures laid over the view. A jump with its area ready shows in ViewOrigin straight
 * after the call, while motions and their events need RunFor to pass time. Pixel checks use
 * RedrawAll for a picture drawn afresh, and RedrawDirty or IdlePass to find out whether a change
 * itself got the right places redrawn.
 */
#include "engine/actors/scrolling/camera_actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/actors/media/media_fixture.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::MediaFixture;

// A child whose content is not ready until the stage has asked it to
// prepare `needed` times.
class SlowContent final : public VisualActor {
public:
    SlowContent(uint16_t id, LoadedContext* context) : VisualActor(id, context) {}
    uint16_t TypeId() const override { return 91; }
    bool IsVisible() const override { return true; }
    // With both counters at 0 the content counts as ready, so it holds nothing up until a test
    // raises `needed`. PrepareArea adds one per request, which lets `prepared` also serve as the
    // number of requests made.
    bool IsAreaReady(const Rect&) override { return prepared >= needed; }
    void PrepareArea(const Rect&, int) override { ++prepared; }

    int needed = 0;
    int prepared = 0;
};

// Keeps the stage of the latest Camera call in `stage`, so a test that builds several cameras must
// destroy the earlier stage itself before the pointer is replaced.
class CameraTest : public MediaFixture {
public:
    // A 200 × 100 camera on a stage of `wrap`, attached, whose 42 and 43
    // handlers log the view's x and y (x then y).
    CameraActor& Camera(Size wrap, bool wraps_horizontally, bool wraps_vertically = false) {
        stage = AddStage(Rect(0, 0, 400, 300));
        stage->SetWrapSize(wrap);
        stage->SetWrap(wraps_horizontally, wraps_vertically);
        CameraActor* camera = Make<CameraActor>(CameraActor::kClassId);
        Place(*camera, Rect(0, 0, 200, 100), 0, stage);
        // Event 44, which the motions raise at an edge, gets no handler here. It therefore turns
        // up in the list of events but adds no numbers to the logged values.
        for (const int event : {42, 43}) {
            test_support::AddHandler(
                *camera, event, bc::ValueForm::None(),
                bc::Block{bc::CallFunction(kLogFunction, {bc::CallMethod(CameraActor::kViewXMethod, bc::Aid(camera->Id()), {})}),
                          bc::CallFunction(kLogFunction, {bc::CallMethod(CameraActor::kViewYMethod, bc::Aid(camera->Id()), {})})});
        }
        // The camera is handed over already attached, so a jump or motion on it raises events and
        // may have to wait for its area. A test of the detached behaviour has to detach it first.
        Call(*camera, CameraActor::kAttachMethod);
        return *camera;
    }
    static ScriptValue Seconds(double s) { return ScriptValue::OfTime(Time(s)); }

    StageActor* stage = nullptr;
};

TEST_F(CameraTest, JumpsStepsAndCentring) {
    CameraActor& camera = Camera(Size(1280, 600), false);
    // Centring takes half the camera's size off the point: (400, 300) - (100, 50) gives (300,
    // 250).
    Call(camera, CameraActor::kCentreMethod, {Number(400), Number(300)});
    EXPECT_EQ(camera.ViewOrigin(), Point(300, 250));
    // The fraction of a step is dropped towards zero before it is added: -10.7 counts as -10, so
    // 300 becomes 290. Rounding the step or the sum would give 289.
    Call(camera, CameraActor::kStepMethod, {Number(-10.7), Number(5)});
    EXPECT_EQ(camera.ViewOrigin(), Point(290, 255));
    Call(camera, CameraActor::kDetachMethod);
    Call(camera, CameraActor::kJumpMethod, {Number(7), Number(8)});
    EXPECT_EQ(camera.ViewOrigin(), Point(7, 8)) << "a detached camera moves at once";
    EXPECT_EQ(camera.Mode(), CameraActor::kStill);
    RunFor(50);
    // This covers the centring and the step made while attached as well as the detached jump:
    // after 50 ms no event has been seen from any of them.
    EXPECT_TRUE(EventsOf(camera.Id()).empty());
    EXPECT_FALSE(camera.IsAttached());
}

TEST_F(CameraTest, Motions) {
    // One row gives the arguments of one motion; the argument list left empty means that method is
    // not called. `events` and `logged` are compared as beginnings, so a motion still running may
    // produce more than is listed. `ends_at` is checked for moves and for velocities that end at
    // an edge; in the other velocity rows it has no effect. A velocity row must list at least one
    // event, because its last one is read without a check for an empty list.
    struct Case {
        const char* what;
        Size wrap;
        bool wraps_horizontally;
        Point from;
        std::vector<ScriptValue> velocity;  // method 349's arguments, or none
        std::vector<ScriptValue> move_to;   // method 370's
        uint32_t run_ms;
        std::vector<uint32_t> events;
        std::vector<double> logged;
        Point ends_at;
    };
    // The camera is 200 × 100, so without wrapping a 1280 wide stage has its edge at x 1080 and a
    // 300 high one at y 200. From 1075 a step of 10 reaches 1085: that step is still shown, with
    // event 42, and 44 follows. From y 150 three steps to 300 are 50 each, and the first lands
    // exactly on 200, which already counts as the edge. With wrapping, 1275 + 10 is 1285, taken
    // back to 5. Four arguments make a stepped move and three a timed one, whose last is a plain
    // number of seconds.
    const Case cases[] = {
        {"a velocity wraps around a wrapping stage", Size(1280, 600), true, Point(1275, 0),
         {Number(10), Number(0), Seconds(0.1)}, {}, 120, {42}, {5, 0}, Point(5, 0)},
        {"a velocity keeps moving every period", Size(1280, 600), false, Point(100, 0),
         {Number(10), Number(0), Seconds(0.01)}, {}, 200, {42, 42, 42, 42, 42},
         {110, 0, 120, 0, 130, 0, 140, 0, 150, 0}, Point()},
        {"a velocity stops at the edge of a stage that does not wrap", Size(1280, 600), false, Point(1075, 0),
         {Number(10), Number(0), Seconds(0.01)}, {}, 200, {42, 44}, {1085, 0}, Point(1085, 0)},
        {"a negative period runs at 0", Size(1280, 600), false, Point(0, 0),
         {Number(1), Number(0), Seconds(-5)}, {}, 20, {42, 42}, {1, 0, 2, 0}, Point(1, 0)},
        {"a stepped move shows each step rounded and then ends", Size(1280, 600), false, Point(0, 0),
         {}, {Number(100), Number(0), Number(4), Seconds(0.01)}, 200, {42, 42, 42, 42, 43},
         {25, 0, 50, 0, 75, 0, 100, 0, 100, 0}, Point(100, 0)},
        {"a stepped move of no steps or fewer goes in one step", Size(1280, 600), false, Point(0, 0),
         {}, {Number(100), Number(0), Number(-3), Seconds(0.01)}, 200, {42, 43}, {100, 0}, Point(100, 0)},
        {"a stepped move stops at the bottom edge of a stage that does not wrap", Size(1280, 300), false, Point(0, 150),
         {}, {Number(0), Number(300), Number(3), Seconds(0.01)}, 200, {42, 44}, {0, 200}, Point(0, 200)},
        {"a timed move past its duration commits the destination", Size(1280, 600), false, Point(0, 0),
         {}, {Number(60), Number(40), Number(0.02)}, 200, {}, {}, Point(60, 40)},
        {"a timed move of a negative duration ends at once", Size(1280, 600), false, Point(0, 0),
         {}, {Number(60), Number(40), Number(-1)}, 200, {42, 43}, {60, 40, 60, 40}, Point(60, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one test and so one pair of logs. Without clearing them, the comparison
        // of beginnings would read the events and values of the first row again.
        events.clear();
        ran.clear();
        CameraActor& camera = Camera(c.wrap, c.wraps_horizontally);
        // No time runs between this jump and the start of the motion. The expected lists begin
        // with the motion's first step, not with an event for the starting point.
        Call(camera, CameraActor::kJumpMethod, {Number(c.from.x), Number(c.from.y)});
        ASSERT_EQ(camera.ViewOrigin(), c.from);
        if (!c.velocity.empty()) Call(camera, CameraActor::kMoveAtVelocityMethod, c.velocity);
        if (!c.move_to.empty()) Call(camera, CameraActor::kMoveToMethod, c.move_to);
        EXPECT_NE(camera.Mode(), CameraActor::kStill);
        RunFor(c.run_ms);
        // A row with neither events nor values is the timed move that takes a while: how many
        // positions it shows on the way depends on when the periods fall, so just its ending is
        // checked.
        if (!c.events.empty() || !c.logged.empty()) {
            const std::vector<uint32_t> seen = EventsOf(camera.Id());
            // Cuts what was seen to the expected length. The min keeps the range valid when fewer
            // events came than expected, and the comparison then fails on the size instead of
            // reading past the end.
            EXPECT_EQ(std::vector<uint32_t>(seen.begin(), seen.begin() + std::min(seen.size(), c.events.size())), c.events);
            EXPECT_EQ(std::vector<double>(ran.begin(), ran.begin() + std::min(ran.size(), c.logged.size())), c.logged);
        } else {
            const std::vector<uint32_t> seen = EventsOf(camera.Id());
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), CameraActor::kMotionEnded);
            EXPECT_EQ(camera.Mode(), CameraActor::kStill);
        }
        if (c.velocity.empty() || c.events.back() == CameraActor::kMotionAtEdge) {
            EXPECT_EQ(camera.ViewOrigin(), c.ends_at);
        }
        if (!c.events.empty() && c.events.back() == CameraActor::kMotionAtEdge) {
            EXPECT_EQ(camera.Mode(), CameraActor::kStill) << "an edge stops the motion";
        }
        // A velocity that met no edge is still running here. It is stopped and its waiting events
        // are handled while the camera exists; then the camera goes before the stage it stands on,
        // and the next row builds both anew.
        Call(camera, CameraActor::kStopMethod);
        DispatchEvents();
        Destroy(camera);
        Destroy(*stage);
    }
}

TEST_F(CameraTest, AnAreaNotReadyMakesTheCameraWaitAndAskTheStageToPrepareIt) {
    CameraActor& camera = Camera(Size(1280, 600), false);
    SlowContent content(900, Context());
    content.SetRect(Rect(0, 0, 1280, 600));
    content.Activate();
    stage->AddChild(&content);
    // Raised after the content has joined the stage; from here on the area counts as not ready
    // until three requests have been made.
    content.needed = 3;
    Call(camera, CameraActor::kJumpMethod, {Number(50), Number(20)});
    EXPECT_EQ(camera.ViewOrigin(), Point()) << "nothing moves before the area is ready";
    // A jump that has to wait is kept as a motion, so the mode reports a velocity although the
    // script asked for a single move.
    EXPECT_EQ(camera.Mode(), CameraActor::kVelocity);
    RunFor(50);
    // Exactly three: once the content is ready, the camera makes its move and asks no more. The
    // move then shows as 42 and its end as 43, as for any other motion.
    EXPECT_EQ(content.prepared, 3);
    EXPECT_EQ(camera.ViewOrigin(), Point(50, 20));
    EXPECT_EQ(EventsOf(camera.Id()), (std::vector<uint32_t>{42, 43}));
    EXPECT_EQ(camera.Mode(), CameraActor::kStill);
    // The content is a local variable while the stage belongs to the fixture and outlives it, so
    // it must leave the stage before the test returns.
    stage->RemoveChild(&content);
}

TEST_F(CameraTest, TheStageIsDrawnThroughTheCameraShiftedClippedAndWrapped) {
    StageActor* world = AddStage(Rect(0, 0, 64, 32));
    // The wrap width of 100 is larger than the 64 pixels of the stage, so the child at 95 .. 104
    // lies beyond the stage's own area and crosses the wrap at 100.
    world->SetWrapSize(Size(100, 32));
    world->SetWrap(true, false);
    AddPainted(Rect(20, 0, 4, 4), 3, 0, world);
    AddPainted(Rect(95, 10, 10, 4), 5, 0, world);
    AddPainted(Rect(0, 20, 4, 4), 7, 0, world);
    CameraActor* camera = Make<CameraActor>(CameraActor::kClassId);
    Place(*camera, Rect(8, 0, 16, 32), 0, world);
    // Jumping before attaching sets the view at once. From 18 the 16 pixel wide camera sees stage
    // x 18 .. 33 and shows them at screen x 8 .. 23, so the child at 20 .. 23 appears at 10 .. 13.
    Call(*camera, CameraActor::kJumpMethod, {Number(18), Number(0)});
    Call(*camera, CameraActor::kAttachMethod);
    refresher.RedrawAll();
    // Stage point p shows at p - (18, 0) + (8, 0).
    EXPECT_EQ(display.PixelAt(10, 0), 3);
    EXPECT_EQ(display.PixelAt(13, 3), 3);
    EXPECT_EQ(display.PixelAt(20, 0), 0) << "the home place of the child is not drawn";
    EXPECT_EQ(display.PixelAt(7, 0), 0) << "clipped to the camera";
    // The hit test agrees: a hotspot over the first child is hit where it shows.
    HotspotActor* hotspot = AddHotspot(Rect(20, 0, 4, 4), 0, world);
    HitResults hits;
    // Screen point (11, 1) goes back through the view to stage point (21, 1), inside the hotspot.
    // Below, (21, 1) becomes (31, 1), outside it, although the hotspot's own rectangle holds (21,
    // 1).
    EXPECT_EQ(Root().HitTest(Point(11, 1), hit_bits::kPress, hits, false), hit_bits::kPress);
    EXPECT_EQ(hits.Target(hit_bits::kPress), hotspot);
    HitResults misses;
    EXPECT_EQ(Root().HitTest(Point(21, 1), hit_bits::kPress, misses, false), 0u);
    world->RemoveChild(hotspot);
    // From 90 the camera sees 90 .. 105: the child at 95 at home (at 13) and
    // the one at 0 through its wrap copy at 100 (at 18).
    Call(*camera, CameraActor::kJumpMethod, {Number(90), Number(0)});
    refresher.RedrawAll();
    // Stage x 95 shows at 95 - 90 + 8 = 13, and the child's last column, 104, at 22. The pixel at
    // 22 shows that the part past the wrap at 100 is drawn as well.
    EXPECT_EQ(display.PixelAt(13, 10), 5);
    EXPECT_EQ(display.PixelAt(22, 13), 5);
    EXPECT_EQ(display.PixelAt(18, 20), 7) << "the wrap copy";
    EXPECT_EQ(display.PixelAt(21, 23), 7);
}

TEST_F(CameraTest, ACameraDestroyedWhileAttachedLeavesTheStageDrawingWithoutIt) {
    CameraActor& camera = Camera(Size(1280, 600), false);
    AddPainted(Rect(0, 0, 4, 4), 3, 0, stage);
    // The camera goes in the middle of a motion, so steps would fall due during the RunFor below,
    // when there is no camera left to take them.
    Call(camera, CameraActor::kMoveAtVelocityMethod, {Number(1), Number(0), Seconds(0.01)});
    Destroy(camera);
    EXPECT_TRUE(stage->Views().empty());
    EXPECT_EQ(StageActor::CurrentView(), nullptr);
    refresher.RedrawAll();
    RunFor(50);
    EXPECT_EQ(display.PixelAt(0, 0), 3) << "the stage draws its children at their own places again";
}

TEST_F(CameraTest, ACameraThatLeavesItsStageLeavesItsViews) {
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "released to the root stage (211)" : "adopted by another stage (210)");
        // The backdrop has priority 10 and lies behind the world at 0. Its colour 7 is what must
        // come back wherever the world stops showing a child.
        test_support::PaintedActor* backdrop = AddPainted(Rect(0, 0, 64, 32), 7, 10);
        StageActor* world = AddStage(Rect(0, 0, 64, 32));
        AddPainted(Rect(20, 0, 4, 4), 3, 0, world);
        HotspotActor* hotspot = AddHotspot(Rect(20, 0, 4, 4), 0, world);
        // Placed at (100, 100), clear of the pixels read below, so a camera adopted here cannot
        // change them.
        StageActor* other = AddStage(Rect(100, 100, 50, 50));
        CameraActor* camera = Make<CameraActor>(CameraActor::kClassId);
        Place(*camera, Rect(8, 0, 16, 32), 0, world);
        Call(*camera, CameraActor::kJumpMethod, {Number(18), Number(0)});
        Call(*camera, CameraActor::kAttachMethod);
        refresher.RedrawAll();
        ASSERT_EQ(display.PixelAt(10, 0), 3) << "drawn through the camera";

        const ScriptValue named = ScriptValue::OfActorId(camera->Id());
        released ? Call(*world, 211, {named}) : Call(*other, 210, {named});
        EXPECT_TRUE(world->Views().empty());
        EXPECT_FALSE(camera->IsAttached());
        // A whole redraw here would hide a missing invalidation. The idle pass shows the new
        // picture just when leaving the stage has itself had both places redrawn: where the camera
        // showed the child and where the child stands.
        IdlePass();
        EXPECT_EQ(display.PixelAt(20, 0), 3) << "the old stage draws its children at their own places";
        EXPECT_EQ(display.PixelAt(10, 0), 7) << "what the camera showed is redrawn";
        HitResults hits;
        EXPECT_EQ(Root().HitTest(Point(21, 1), hit_bits::kPress, hits, false), hit_bits::kPress);
        EXPECT_EQ(hits.Target(hit_bits::kPress), hotspot) << "and hit-tests them there";

        Destroy(*camera);
        refresher.RedrawAll();
        EXPECT_EQ(display.PixelAt(20, 0), 3) << "the old stage never draws through the camera that went";
        // The second pass of the loop builds the same scene at the same places, so the actors of
        // this one have to go or they would show up in its pixels and hit tests.
        Destroy(*hotspot);
        Destroy(*other);
        Destroy(*world);
        Destroy(*backdrop);
    }
}

// Attaching and detaching change where the stage's children show: both
// places are redrawn, the view and the children's own places.
TEST_F(CameraTest, AttachingOrDetachingRedrawsTheChildrenWhereTheyShowedAndWhereTheyShow) {
    AddPainted(Rect(0, 0, 64, 32), 7, 10);  // a backdrop behind the world
    StageActor* world = AddStage(Rect(0, 0, 64, 32));
    AddPainted(Rect(20, 0, 4, 4), 3, 0, world);
    CameraActor* camera = Make<CameraActor>(CameraActor::kClassId);
    Place(*camera, Rect(8, 0, 16, 32), 0, world);
    Call(*camera, CameraActor::kJumpMethod, {Number(18), Number(0)});
    // Puts a known picture on the display while the camera is still detached. After this the test
    // uses idle passes alone, so the later pixels depend on what attaching and detaching have
    // redrawn.
    refresher.RedrawAll();
    ASSERT_EQ(display.PixelAt(20, 0), 3) << "at its own place";

    Call(*camera, CameraActor::kAttachMethod);
    IdlePass();
    EXPECT_EQ(display.PixelAt(10, 0), 3) << "through the camera";
    EXPECT_EQ(display.PixelAt(20, 0), 7) << "its own place redrawn without it";

    Call(*camera, CameraActor::kDetachMethod);
    IdlePass();
    EXPECT_EQ(display.PixelAt(20, 0), 3) << "at its own place again";
    EXPECT_EQ(display.PixelAt(10, 0), 7) << "what the camera showed redrawn";
}

// A stage that goes before its camera leaves it detached, not attached to
// nothing: adopted by another stage, it is no view there until attached.
TEST_F(CameraTest, ACameraWhoseStageGoesIsDetached) {
    StageActor* world = AddStage(Rect(0, 0, 64, 32));
    CameraActor* camera = Make<CameraActor>(CameraActor::kClassId);
    Place(*camera, Rect(8, 0, 16, 32), 0, world);
    Call(*camera, CameraActor::kAttachMethod);
    // Leaves a motion running when the stage is destroyed, so its periods pass during RunFor with
    // the camera on no stage.
    Call(*camera, CameraActor::kMoveAtVelocityMethod, {Number(1), Number(0), Seconds(0.01)});
    Destroy(*world);
    RunFor(50);
    EXPECT_FALSE(camera->IsAttached());
    EXPECT_EQ(Call(*camera, CameraActor::kIsAttachedMethod).GetFloat(), 0);
    StageActor* other = AddStage(Rect(0, 0, 64, 32));
    // Adoption by itself makes no view: the earlier attachment ended with the old stage and does
    // not carry over. The count of views goes from 0 to 1 with the attach call below, and back to
    // 0 when the camera is destroyed.
    Call(*other, 210, {ScriptValue::OfActorId(camera->Id())});
    EXPECT_TRUE(other->Views().empty());
    Call(*camera, CameraActor::kAttachMethod);
    EXPECT_EQ(other->Views().size(), 1u);
    EXPECT_TRUE(camera->IsAttached());
    Destroy(*camera);
    EXPECT_TRUE(other->Views().empty());
}

// A picture camera over a small world on the root stage, all on a backdrop
// of colour 7 behind the world: the world (64 × 32, not wrapping) holds an
// empty column at x 20, a column of colour 3 at x 21 .. 24 and colour 5
// from x 25 on. The camera (16 × 8 at (8, 4)) looks from (18, 0), so stage
// point p shows at p + (-10, 4).
class CameraPictureTest : public CameraTest {
public:
    static constexpr ByteOrder kBig = ByteOrder::BigEndian;

    // Must run before PictureCamera, which places its camera on `world`. Larger priorities lie
    // further back: 10 for the backdrop, 0 for the world and, inside it, 1 for the colour 5 area.
    // A child added at -1 therefore comes out in front of the columns.
    void MakeWorld() {
        AddPainted(Rect(0, 0, 64, 32), 7, 10);
        world = AddStage(Rect(0, 0, 64, 32));
        AddPainted(Rect(21, 0, 4, 32), 3, 0, world);
        AddPainted(Rect(25, 0, 39, 32), 5, 1, world);
    }
    // A camera on the world with the parameters given, looking from (18, 0).
    CameraActor& PictureCamera(const std::function<void(FieldWriter&)>& parameters, Size size = Size(16, 8)) {
        CameraActor& camera = MakeActor<CameraActor>(CameraActor::kClassId, parameters, false);
        // The camera is placed and pointed before it is attached, since a detached camera moves at
        // once and raises no events.
        Place(camera, Rect(Point(8, 4), size), 0, world);
        Call(camera, CameraActor::kJumpMethod, {Number(18), Number(0)});
        Call(camera, CameraActor::kAttachMethod);
        return camera;
    }
    static void OwnPicture(FieldWriter& list, Point offset) {
        list.Int16(CameraActor::kPictureChunkParameter).FourCC("cpic");
        list.Int16(CameraActor::kPictureOffsetXParameter).Int16(int16_t(offset.x));
        list.Int16(CameraActor::kPictureOffsetYParameter).Int16(int16_t(offset.y));
    }
    // A 12 × 6 frame of colour 9 whose inside shows the view (code 2
    // skips) on rows 1 and 3, keeps what lies under it (code 3) on row 2,
    // and nothing on row 4 (an end of row at once).
    static std::vector<uint8_t> FramePicture() {
        RunLengthWriter codes;
        codes.Run(12, 9).EndOfRow();
        // The three skip codes in order make rows 1 to 3, each 1 + 10 + 1 = 12 pixels, the full
        // width. The empty row 4 comes from the EndOfRow that follows the loop.
        for (const uint8_t skip : {2, 3, 2}) codes.Run(1, 9).Skip(10, 0, skip).Run(1, 9).EndOfRow();
        codes.EndOfRow().Run(12, 9).End();
        return PictureChunkBuilder(kBig).Picture(1, 12, 6, 12, codes.Bytes()).Build();
    }
    // Gives one digit per pixel, with both ends included, so x 8 to 23 gives 16 digits. A colour
    // must lie in 0 .. 9 to come out as a digit, which is why the scenes here keep to such
    // colours.
    std::string Row(int y, int from, int to) {
        std::string row;
        for (int x = from; x <= to; ++x) row += char('0' + display.PixelAt(x, y));
        return row;
    }

    StageActor* world = nullptr;
};

TEST_F(CameraPictureTest, TheViewShowsThroughThePictureWhereItSkipsWithCode2) {
    MakeWorld();
    CameraActor& camera = PictureCamera([](FieldWriter& list) { OwnPicture(list, Point(1, 1)); });
    ASSERT_TRUE(camera.IsHandlerRegistered());
    ASSERT_TRUE(test_support::DeliverChunk(camera, FramePicture(), kBig));
    ASSERT_NE(camera.Picture(), nullptr);
    refresher.RedrawAll();
    // The picture lies at the camera's corner moved by its offset: x 9 .. 20, y 5 .. 10.
    EXPECT_EQ(Row(4, 8, 23), "7777777777777777") << "the camera's area outside the picture keeps what lies under it";
    EXPECT_EQ(Row(5, 8, 23), "7999999999999777");
    // Read from x 8: 7 lies left of the picture, 9 is its left side, 7 at x 10 is the empty stage
    // column 20, 3333 at 11 .. 14 is stage 21 .. 24, 55555 at 15 .. 19 is stage 25 .. 29, then 9
    // is the right side at 20 and 777 lies beyond the picture.
    EXPECT_EQ(Row(6, 8, 23), "7973333555559777") << "code 2 shows the view; its empty column the backdrop";
    EXPECT_EQ(Row(7, 8, 23), "7977777777779777") << "code 3 keeps what lies under it";
    EXPECT_EQ(Row(8, 8, 23), "7973333555559777");
    EXPECT_EQ(Row(9, 8, 23), "7777777777777777");
    EXPECT_EQ(Row(10, 8, 23), "7999999999999777");
    EXPECT_EQ(Row(6, 0, 7), "77777777") << "nothing of the world outside the camera";

    // A camera sharing the picture (1915) shows the same frame at its own offset.
    const uint16_t first = camera.Id();
    Call(camera, CameraActor::kDetachMethod);
    CameraActor& second = PictureCamera([first](FieldWriter& list) {
        list.Int16(CameraActor::kSharedPictureParameter).Int16(int16_t(first));
    });
    // The sharer uses the same holder and does not register for a chunk itself; the picture
    // reaches it through the first camera, which keeps it although detached.
    EXPECT_EQ(second.PictureHolder(), camera.PictureHolder());
    EXPECT_FALSE(second.IsHandlerRegistered());
    refresher.RedrawAll();
    EXPECT_EQ(Row(4, 8, 23), "9999999999997777");
    EXPECT_EQ(Row(5, 8, 23), "9773333555597777");
    EXPECT_EQ(Row(6, 8, 23), "9777777777797777");
}

TEST_F(CameraPictureTest, APictureThatArrivesRedrawsACameraSharingIt) {
    MakeWorld();
    CameraActor& owner = PictureCamera([](FieldWriter& list) { OwnPicture(list, Point(1, 1)); });
    // With the owner detached, the one view of the world is the sharer's. The redraw below must
    // therefore come from the picture reaching the sharer, not from the owner showing it.
    Call(owner, CameraActor::kDetachMethod);
    const uint16_t owner_id = owner.Id();
    PictureCamera([owner_id](FieldWriter& list) {
        list.Int16(CameraActor::kSharedPictureParameter).Int16(int16_t(owner_id));
    });
    refresher.RedrawAll();
    ASSERT_EQ(Row(4, 8, 23), "7773333555555555") << "the view unmasked before the picture";
    ASSERT_TRUE(test_support::DeliverChunk(owner, FramePicture(), kBig));
    IdlePass();
    // Redrawn where the world's children show through it.
    EXPECT_EQ(Row(4, 11, 23), "9999999997777") << "the attached sharer shows the picture";
    EXPECT_EQ(Row(5, 11, 23), "3333555597777");
}

TEST_F(CameraPictureTest, AResizedCameraShowsTheViewThroughThePictureAtItsNewSize) {
    MakeWorld();
    CameraActor& camera = PictureCamera([](FieldWriter& list) { OwnPicture(list, Point(1, 1)); }, Size(4, 4));
    ASSERT_TRUE(test_support::DeliverChunk(camera, FramePicture(), kBig));
    Call(camera, CameraActor::kResizeMethod, {Number(16), Number(8)});
    refresher.RedrawAll();
    EXPECT_EQ(Row(6, 8, 23), "7973333555559777");
}

TEST_F(CameraPictureTest, APictureRecordTheCheckRefusesLeavesTheViewUnmasked) {
    MakeWorld();
    CameraActor& camera = PictureCamera([](FieldWriter& list) { OwnPicture(list, Point()); });
    RunLengthWriter codes;
    codes.Run(12, 9).End();
    // In turn: a header length of 900, six rows of 12 bytes with 20 bytes given instead of 72, a
    // width of -3, and a body that ends before any record.
    const std::vector<std::vector<uint8_t>> refused = {
        PictureChunkBuilder(kBig).Picture(1, 12, 6, 12, codes.Bytes()).HeaderLength(900).Build(),
        PictureChunkBuilder(kBig).Picture(0, 12, 6, 12, std::vector<uint8_t>(20, 9)).Build(),  // rows cut short
        PictureChunkBuilder(kBig).Picture(1, -3, 6, 12, codes.Bytes()).Build(),
        {0, 0x03, 0x00},  // no record at all
    };
    for (const std::vector<uint8_t>& body : refused) {
        // Delivery succeeds even for a refused record: the chunk is taken in full, and the refusal
        // shows in Picture() staying null. The same camera then accepts the next body.
        ASSERT_TRUE(test_support::DeliverChunk(camera, body, kBig));
        EXPECT_EQ(camera.Picture(), nullptr);
    }
    refresher.RedrawAll();
    EXPECT_EQ(Row(4, 8, 23), "7773333555555555") << "the view as it is";

    // A chunk that is abandoned ends the registration.
    uint8_t* buffer = nullptr;
    // Begins a chunk of 40 bytes, which hands out a buffer, and ends it below with nothing
    // delivered in between.
    ASSERT_EQ(camera.BeginChunk(buffer, 40), 0);
    camera.EndChunk(buffer, 40);
    EXPECT_FALSE(camera.IsHandlerRegistered());
}

TEST_F(CameraPictureTest, TheDumpThroughACameraListsWhatItShows) {
    MakeWorld();
    AddPainted(Rect(50, 20, 4, 4), 6, 0, world);  // outside the view
    // The inner stage covers world x 30 .. 33, the last columns of the view's 18 .. 33, so it and
    // its child belong in the dump. The child at (50, 20) lies outside the view both ways.
    StageActor* inner = AddStage(Rect(30, 2, 4, 4), 0, world);
    AddPainted(Rect(0, 0, 2, 2), 8, 0, inner);
    PictureCamera({});
    BitmapInfo info{640, 480, BitmapType::kRaw, 640, nullptr};
    MemoryBitmap frame(info, std::make_unique<PixelBuffer>(640 * 480, 0));
    DrawContext context;
    context.SetTarget(&frame);
    ::testing::internal::CaptureStdout();
    // The dump goes to standard output, hence the capture around it. The context draws into a
    // bitmap of its own, 640 × 480 at one byte per pixel, and leaves the display alone.
    world->DumpVisible(0, context);
    const std::string text = ::testing::internal::GetCapturedStdout();
    const auto count = [&text](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Stage (aid)"), 2u) << text;
    EXPECT_EQ(count("\tStage (aid)"), 1u) << "the inner stage one level down\n" << text;
    // The search text starts with the last tab before the name, so it matches at any depth below
    // the first: the two columns and the child one level further in.
    EXPECT_EQ(count("\tUnknown object type "), 3u) << "the two columns and the inner stage's child\n" << text;
    EXPECT_EQ(count("Bounds: 50.000000"), 0u) << "the child outside the view\n" << text;
    EXPECT_EQ(count("camera "), 0u) << text;
}

TEST_F(CameraPictureTest, InvalidationThroughTheViewAgreesWithTheDrawing) {
    MakeWorld();
    world->SetWrapSize(Size(64, 32));
    world->SetWrap(true, false);
    CameraActor& camera = PictureCamera({});
    Call(camera, CameraActor::kJumpMethod, {Number(56), Number(0)});
    test_support::PaintedActor* moving = AddPainted(Rect(2, 4, 2, 2), 4, -1, world);
    refresher.RedrawAll();
    // From 56 the camera sees 56 .. 71: stage x 2 through its wrap copy at 66, at 18.
    EXPECT_EQ(Row(8, 16, 21), "774477");
    // Stage x 60 shows at 60 - 56 + 8 = 12. The dirty redraw must reach there and also 18, where
    // the wrap copy stood and the backdrop returns, and not the child's plain coordinates.
    Call(*moving, 204, {Number(60), Number(4)});
    refresher.RedrawDirty();
    EXPECT_EQ(Row(8, 10, 21), "554455777777") << "the old place redrawn, the new one drawn";
}

TEST_F(CameraPictureTest, AParallaxChildIsInvalidatedWhereEachViewShowsIt) {
    MakeWorld();
    CameraActor& left = PictureCamera({});
    CameraActor& right = PictureCamera({});
    // Method 204 moves the camera on screen while the jump moves what it looks at. The two views
    // lie apart on screen but overlap in the world, seeing x 20 .. 35 and 22 .. 37.
    Call(left, 204, {Number(0), Number(0)});
    Call(left, CameraActor::kJumpMethod, {Number(20), Number(0)});
    Call(right, 204, {Number(32), Number(16)});
    Call(right, CameraActor::kJumpMethod, {Number(22), Number(0)});
    test_support::PaintedActor* parallax = AddPainted(Rect(24, 2, 4, 4), 4, -1, world);
    Call(*parallax, 383, {Number(0.5)});
    const auto frame = [this] {
        std::vector<std::string> rows;
        for (int y = 0; y < 32; ++y) rows.push_back(Row(y, 0, 63));
        return rows;
    };
    refresher.RedrawAll();
    // The view centres lie 2 and 4 pixels right of the child's: it shows
    // half that to the left, at 23 and 22.
    EXPECT_EQ(Row(2, 0, 15), "7334444555555555");
    EXPECT_EQ(Row(18, 32, 47), "4444555555555555");
    // The positions take the child through both views and out again. At 40 its centre is 42, 14
    // right of the left view's centre 28, so it shows 7 further right, at 47, outside both views;
    // there its old places must still be cleared.
    for (const double x : {26.0, 20.0, 40.0}) {
        SCOPED_TRACE(x);
        Call(*parallax, 204, {Number(x), Number(2)});
        refresher.RedrawDirty();
        // The picture is copied before the whole redraw, which would otherwise cover up anything
        // the dirty redraw had missed.
        const std::vector<std::string> redrawn = frame();
        refresher.RedrawAll();
        EXPECT_EQ(redrawn, frame()) << "what the dirty region redrew is what a whole redraw draws";
    }
}

TEST_F(CameraPictureTest, AParallaxChildOfAStageInsideTheViewedStageIsInvalidatedWhereItIsDrawn) {
    MakeWorld();
    // The inner stage starts at world x 4, so the view's centre, 18 + 16 = 34 in the world, is 30
    // in the coordinates of the child. The child's centre is 22, and half the difference of 8
    // gives the shift of 4.
    StageActor* inner = AddStage(Rect(4, 0, 60, 32), -1, world);
    CameraActor& camera = PictureCamera({}, Size(32, 8));
    test_support::PaintedActor* parallax = AddPainted(Rect(20, 2, 4, 4), 4, 0, inner);
    Call(*parallax, 383, {Number(0.5)});
    const auto frame = [this] {
        std::vector<std::string> rows;
        for (int y = 0; y < 32; ++y) rows.push_back(Row(y, 0, 63));
        return rows;
    };
    const auto moves_redraw_what_they_change = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const double x : {30.0, 10.0, 40.0}) {
            SCOPED_TRACE(x);
            Call(*parallax, 204, {Number(x), Number(2)});
            refresher.RedrawDirty();
            const std::vector<std::string> redrawn = frame();
            refresher.RedrawAll();
            EXPECT_EQ(redrawn, frame()) << "what the dirty region redrew is what a whole redraw draws";
        }
    };
    refresher.RedrawAll();
    // The view's centre lies 8 right of the child's in the inner stage: it
    // shows 4 to the left, at world x 20 (screen 10), not at its home 24.
    EXPECT_EQ(Row(6, 8, 19), "774444355555");
    moves_redraw_what_they_change("before any move of the camera");

    // A move of the camera is a pass over its view like any other: it
    // leaves no current view behind.
    Call(camera, CameraActor::kJumpMethod, {Number(16), Number(0)});
    // The area is ready, so the attached camera moves during the call itself, and the current view
    // can be checked before any time has run.
    EXPECT_EQ(camera.ViewOrigin(), Point(16, 0));
    EXPECT_EQ(StageActor::CurrentView(), nullptr);
    Call(camera, CameraActor::kMoveAtVelocityMethod, {Number(1), Number(0), Seconds(0.01)});
    RunFor(30);
    Call(camera, CameraActor::kStopMethod);
    // Compared as greater than 16 and not with an exact place, since the number of 10 ms steps
    // that fit into the run is not fixed.
    EXPECT_GT(camera.ViewOrigin().x, 16);
    EXPECT_EQ(StageActor::CurrentView(), nullptr);
    refresher.RedrawAll();
    // Repeats the three moves with the view at its new origin, so the shift must be worked out
    // from where the camera looks now, not from where it looked before.
    moves_redraw_what_they_change("after the camera moved");
}

}  // namespace
}  // namespace vardo
