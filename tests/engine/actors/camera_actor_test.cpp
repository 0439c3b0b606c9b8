/*
 * Tests the camera actor, which shows a movable view of its parent stage, by calling its script
 * methods and then letting the fixture's time run. Motions are judged by the events the camera
 * raised and by the view positions its handlers logged; drawing is judged by single pixels after a
 * redraw. A camera must be placed on a stage and attached before the stage is drawn through it,
 * and must be taken down before that stage.
 */
#include "engine/actors/camera_actor.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/actors/media_fixture.h"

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
    // The area asked about is ignored: only the count of requests matters, and with `needed` at 0
    // the content is ready from the start.
    bool IsAreaReady(const Rect&) override { return prepared >= needed; }
    void PrepareArea(const Rect&, int) override { ++prepared; }

    int needed = 0;
    int prepared = 0;
};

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
        // Each of these two events adds two numbers to the log, while event 44 adds none, so a run
        // of 42, 44 logs one pair.
        for (const int event : {42, 43}) {
            test_support::AddHandler(
                *camera, event, bc::ValueForm::None(),
                bc::Block{bc::CallFunction(kLogFunction, {bc::CallMethod(CameraActor::kViewXMethod, bc::Aid(camera->Id()), {})}),
                          bc::CallFunction(kLogFunction, {bc::CallMethod(CameraActor::kViewYMethod, bc::Aid(camera->Id()), {})})});
        }
        Call(*camera, CameraActor::kAttachMethod);
        return *camera;
    }
    // A time value, as distinct from a plain Number: the stepped moves below pass their period
    // this way, the timed move passes its duration as a Number.
    static ScriptValue Seconds(double s) { return ScriptValue::OfTime(Time(s)); }

    // The stage of the latest Camera call; a second call replaces the pointer, so the old stage
    // has to be destroyed first if it is to go.
    StageActor* stage = nullptr;
};

TEST_F(CameraTest, JumpsStepsAndCentring) {
    CameraActor& camera = Camera(Size(1280, 600), false);
    // Half the 200 x 100 view is taken off the centre: 400 - 100 = 300 and 300 - 50 = 250.
    Call(camera, CameraActor::kCentreMethod, {Number(400), Number(300)});
    EXPECT_EQ(camera.ViewOrigin(), Point(300, 250));
    // The fraction is dropped towards zero: -10.7 counts as -10, giving 290, where rounding to -11
    // would give 289.
    Call(camera, CameraActor::kStepMethod, {Number(-10.7), Number(5)});
    EXPECT_EQ(camera.ViewOrigin(), Point(290, 255));
    Call(camera, CameraActor::kDetachMethod);
    Call(camera, CameraActor::kJumpMethod, {Number(7), Number(8)});
    EXPECT_EQ(camera.ViewOrigin(), Point(7, 8)) << "a detached camera moves at once";
    EXPECT_EQ(camera.Mode(), CameraActor::kStill);
    RunFor(50);
    // The events are not cleared in this test, so this covers the centring and the step made while
    // attached as well as the detached jump.
    EXPECT_TRUE(EventsOf(camera.Id()).empty());
    EXPECT_FALSE(camera.IsAttached());
}

TEST_F(CameraTest, Motions) {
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
    // With a 200 wide view on a 1280 wide stage the edge is at 1080. The velocity from 1075 steps
    // to 1085 and stays there, not pulled back, before 44 comes. When wrapping, 1275 + 10 = 1285
    // becomes 5. The move from 150 to 300 in 3 steps goes 50 at a time and ends at 200, where the
    // 100 high view meets the bottom of 300.
    const Case cases[] = {
        {"a velocity wraps around a wrapping stage", Size(1280, 600), true, Point(1275, 0),
         {Number(10), Number(0), Seconds(0.1)}, {}, 120, {42}, {5, 0}, Point(5, 0)},
        {"a velocity stops at the edge of a stage that does not wrap", Size(1280, 600), false, Point(1075, 0),
         {Number(10), Number(0), Seconds(0.01)}, {}, 200, {42, 44}, {1085, 0}, Point(1085, 0)},
        {"a negative period runs at 0", Size(1280, 600), false, Point(0, 0),
         {Number(1), Number(0), Seconds(-5)}, {}, 20, {42, 42}, {1, 0, 2, 0}, Point(1, 0)},
        {"a stepped move shows each step rounded and then ends", Size(1280, 600), false, Point(0, 0),
         {}, {Number(100), Number(0), Number(4), Seconds(0.01)}, 200, {42, 42, 42, 42, 43},
         {25, 0, 50, 0, 75, 0, 100, 0, 100, 0}, Point(100, 0)},
        {"a stepped move stops at the bottom edge of a stage that does not wrap", Size(1280, 300), false, Point(0, 150),
         {}, {Number(0), Number(300), Number(3), Seconds(0.01)}, 200, {42, 44}, {0, 200}, Point(0, 200)},
        {"a timed move past its duration commits the destination", Size(1280, 600), false, Point(0, 0),
         {}, {Number(60), Number(40), Number(0.02)}, 200, {}, {}, Point(60, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both logs belong to the fixture and would otherwise carry the previous case's entries
        // into this one.
        events.clear();
        ran.clear();
        CameraActor& camera = Camera(c.wrap, c.wraps_horizontally);
        Call(camera, CameraActor::kJumpMethod, {Number(c.from.x), Number(c.from.y)});
        ASSERT_EQ(camera.ViewOrigin(), c.from);
        if (!c.velocity.empty()) Call(camera, CameraActor::kMoveAtVelocityMethod, c.velocity);
        if (!c.move_to.empty()) Call(camera, CameraActor::kMoveToMethod, c.move_to);
        EXPECT_NE(camera.Mode(), CameraActor::kStill);
        RunFor(c.run_ms);
        if (!c.events.empty() || !c.logged.empty()) {
            const std::vector<uint32_t> seen = EventsOf(camera.Id());
            // Only as many entries as the case lists are compared, because a velocity goes on
            // stepping for as long as time runs. The min keeps the range inside what was seen; if
            // too few came, the lengths differ and the check fails.
            EXPECT_EQ(std::vector<uint32_t>(seen.begin(), seen.begin() + std::min(seen.size(), c.events.size())), c.events);
            EXPECT_EQ(std::vector<double>(ran.begin(), ran.begin() + std::min(ran.size(), c.logged.size())), c.logged);
        } else {
            const std::vector<uint32_t> seen = EventsOf(camera.Id());
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), CameraActor::kMotionEnded);
            EXPECT_EQ(camera.Mode(), CameraActor::kStill);
        }
        // A velocity that met no edge is still moving, so its end point is not checked. The order
        // of the test matters: the timed move lists no events, and its empty velocity keeps back()
        // from being called on an empty vector. A velocity case must therefore list at least one
        // event.
        if (c.velocity.empty() || c.events.back() == CameraActor::kMotionAtEdge) EXPECT_EQ(camera.ViewOrigin(), c.ends_at);
        Call(camera, CameraActor::kStopMethod);
        // Delivers whatever is still queued while the camera exists, then the camera goes before
        // the stage it is attached to.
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
    content.needed = 3;
    Call(camera, CameraActor::kJumpMethod, {Number(50), Number(20)});
    EXPECT_EQ(camera.ViewOrigin(), Point()) << "nothing moves before the area is ready";
    // A jump that has to wait is reported as a velocity motion, not as still.
    EXPECT_EQ(camera.Mode(), CameraActor::kVelocity);
    RunFor(50);
    // Exactly 3: once the area is ready the camera asks no more.
    EXPECT_EQ(content.prepared, 3);
    EXPECT_EQ(camera.ViewOrigin(), Point(50, 20));
    EXPECT_EQ(EventsOf(camera.Id()), (std::vector<uint32_t>{42, 43}));
    EXPECT_EQ(camera.Mode(), CameraActor::kStill);
    // The content is a local that the dictionary does not own, so the stage must let go of it
    // before it leaves scope.
    stage->RemoveChild(&content);
}

TEST_F(CameraTest, TheStageIsDrawnThroughTheCameraShiftedClippedAndWrapped) {
    StageActor* world = AddStage(Rect(0, 0, 64, 32));
    // The wrap width of 100 is larger than the stage's own 64, so the child at 95 lies outside the
    // stage's rectangle and crosses the wrap edge.
    world->SetWrapSize(Size(100, 32));
    world->SetWrap(true, false);
    AddPainted(Rect(20, 0, 4, 4), 3, 0, world);
    AddPainted(Rect(95, 10, 10, 4), 5, 0, world);
    AddPainted(Rect(0, 20, 4, 4), 7, 0, world);
    CameraActor* camera = Make<CameraActor>(CameraActor::kClassId);
    Place(*camera, Rect(8, 0, 16, 32), 0, world);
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
    // Point 11 maps back to 11 - 8 + 18 = 21 on the stage, inside the hotspot's 20 to 23. Point 21
    // below lies over the hotspot's home place but maps to 31, where there is nothing.
    EXPECT_EQ(Root().HitTest(Point(11, 1), hit_bits::kPress, hits, false), hit_bits::kPress);
    EXPECT_EQ(hits.Target(hit_bits::kPress), hotspot);
    HitResults misses;
    EXPECT_EQ(Root().HitTest(Point(21, 1), hit_bits::kPress, misses, false), 0u);
    world->RemoveChild(hotspot);
    // From 90 the camera sees 90 .. 105: the child at 95 at home (at 13) and
    // the one at 0 through its wrap copy at 100 (at 18).
    Call(*camera, CameraActor::kJumpMethod, {Number(90), Number(0)});
    refresher.RedrawAll();
    EXPECT_EQ(display.PixelAt(13, 10), 5);
    // The child's last column and row: 22 - 8 + 90 = 104, so it is drawn whole past the wrap edge
    // at 100.
    EXPECT_EQ(display.PixelAt(22, 13), 5);
    EXPECT_EQ(display.PixelAt(18, 20), 7) << "the wrap copy";
    EXPECT_EQ(display.PixelAt(21, 23), 7);
}

TEST_F(CameraTest, ACameraDestroyedWhileAttachedLeavesTheStageDrawingWithoutIt) {
    CameraActor& camera = Camera(Size(1280, 600), false);
    AddPainted(Rect(0, 0, 4, 4), 3, 0, stage);
    // Leaves a motion running, so that the camera is destroyed both attached and with steps still
    // to come.
    Call(camera, CameraActor::kMoveAtVelocityMethod, {Number(1), Number(0), Seconds(0.01)});
    Destroy(camera);
    EXPECT_TRUE(stage->Views().empty());
    EXPECT_EQ(StageActor::CurrentView(), nullptr);
    refresher.RedrawAll();
    // Long enough for several of the 0.01 s periods, so a step left scheduled for the destroyed
    // camera would come due here.
    RunFor(50);
    EXPECT_EQ(display.PixelAt(0, 0), 3) << "the stage draws its children at their own places again";
}

}  // namespace
}  // namespace vardo
