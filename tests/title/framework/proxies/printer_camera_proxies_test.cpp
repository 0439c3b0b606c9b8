/*
 * Checks the printer and camera proxies at two levels. Tables first call the proxies against
 * recording actors and compare the method number, the argument text and the value read back from a
 * prepared answer. Further tests then bind the proxies to working actors, a small printer that
 * stores margins and the engine's own printer and camera, to see that units, rounding and events
 * fit together. Titles give margins in points and times in milliseconds, while the engine gets
 * inches and seconds. Engine actors need their class registered with the host before they are
 * added.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/actors/scrolling/camera_actor.h"
#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/text/printer_actor.h"
#include "engine/actors/stage/root_stage.h"
#include "engine/devices/print/printer_device.h"
#include "engine/runtime/title/actor.h"
#include "platform/recording_print_backend.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/proxy_call_table.h"
#include "tests/support/title_test_host.h"
#include "title/framework/proxies/camera_proxy.h"
#include "title/framework/proxies/printer_proxy.h"

namespace vardo {
namespace {

using test_support::EventText;
using test_support::HostActor;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

constexpr uint16_t kScreen = 30;
// The class number under which the small printer is registered; its TypeId has to answer the same
// number.
constexpr uint16_t kPrinterClass = 25;

// A printer that keeps the inches each margin was sent and answers them.
class InchKeepingPrinter final : public Actor {
public:
    using Actor::Actor;
    uint16_t TypeId() const override { return kPrinterClass; }
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override {
        const MethodArguments args(argument_count, arguments);
        // Setters 279 to 282 and getters 283 to 286 list the sides in the same order, so
        // subtracting the first id gives the index: 281 writes inches[2] and 285 reads it back.
        // Other methods leave the result untouched.
        if (method_id >= 279 && method_id <= 282) inches[method_id - 279] = args.Number(0);
        if (method_id >= 283 && method_id <= 286) result.SetFloat(inches[method_id - 283]);
    }
    std::array<double, 4> inches{};  // left, top, right, bottom
};

class PrinterCameraProxiesTest : public ::testing::Test {
protected:
    // The names prt_none and cam_none used below are left out here on purpose, so that proxies
    // made with them have no actor.
    PrinterCameraProxiesTest() {
        host_.DeclareScreen(kScreen, "scr_8x41");
        host_.AddActor("prt_rec", kScreen);
        host_.AddActor("cam_rec", kScreen);
        host_.AddActor("img_page", kScreen);
    }

    TitleTestHost host_;
    RecordingTarget owner_{host_, "owner"};
};

// Short makers for script values keep the tables below narrow; none stands for a method that
// answers nothing.
const auto f = [](double v) { return ScriptValue::OfFloat(v); };
const auto b = [](int32_t v) { return ScriptValue::OfBool(v); };
const auto s = [](const char* text) { return ScriptValue::OfString(String(text)); };
const ScriptValue none;

TEST_F(PrinterCameraProxiesTest, EveryPrinterOperationSendsItsMethodAndReadsItsAnswer) {
    PrinterProxy proxy("prt_rec", &owner_, nullptr);
    PrinterProxy unbound("prt_none", &owner_, nullptr);
    ActorLink page("img_page", nullptr);
    // The page's id is given out by the host, so the expected text is built from it at run time.
    const std::string page_id = "(aid " + std::to_string(page.GetActorId()) + ")";
    using P = PrinterProxy;
    // A row holds a label, the call, the method number, the argument text, the prepared answer and
    // the expected result; calls without a result return 0.0 through the comma operator. Margins
    // go out as points / 72, so 54 becomes 0.75. On the way back 1.2 inches are 86.4 points and
    // read as 86, and -0.1 inches are -7.2 and read as -7. Orientation matches the exact word
    // PORTRAIT, so another case or a longer word counts as landscape.
    const test_support::ProxyCall<P> cases[] = {
        {"IsPrinterAvailable", [](P& p) { return double(p.IsPrinterAvailable()); }, 272, "()", b(1), 1},
        {"BeginDocument", [](P& p) { return double(p.BeginDocument()); }, 346, "()", b(1), 1},
        {"BeginDocument refused", [](P& p) { return double(p.BeginDocument()); }, 346, "()", b(0), 0},
        {"EndDocument", [](P& p) { return p.EndDocument(), 0.0; }, 347, "()", none, 0},
        {"PrintActor", [&page](P& p) { return p.PrintActor(page), 0.0; }, 273, page_id, none, 0},
        {"PrintDisplay", [](P& p) { return p.PrintDisplay(), 0.0; }, 274, "()", none, 0},
        {"SetPortrait", [](P& p) { return p.SetPortrait(true), 0.0; }, 277, "(str PORTRAIT)", none, 0},
        {"SetPortrait false", [](P& p) { return p.SetPortrait(false), 0.0; }, 277, "(str LANDSCAPE)", none, 0},
        {"IsPortrait", [](P& p) { return double(p.IsPortrait()); }, 278, "()", s("PORTRAIT"), 1},
        {"IsPortrait, landscape", [](P& p) { return double(p.IsPortrait()); }, 278, "()", s("LANDSCAPE"), 0},
        {"IsPortrait, other case", [](P& p) { return double(p.IsPortrait()); }, 278, "()", s("portrait"), 0},
        {"IsPortrait, longer", [](P& p) { return double(p.IsPortrait()); }, 278, "()", s("PORTRAITS"), 0},
        {"SetLeftMargin", [](P& p) { return p.SetLeftMargin(54), 0.0; }, 279, "(float 0.75)", none, 0},
        {"SetTopMargin", [](P& p) { return p.SetTopMargin(36), 0.0; }, 280, "(float 0.5)", none, 0},
        {"SetRightMargin", [](P& p) { return p.SetRightMargin(72), 0.0; }, 281, "(float 1)", none, 0},
        {"SetBottomMargin", [](P& p) { return p.SetBottomMargin(18), 0.0; }, 282, "(float 0.25)", none, 0},
        {"GetLeftMargin", [](P& p) { return double(p.GetLeftMargin()); }, 283, "()", f(0.75), 54},
        {"GetTopMargin", [](P& p) { return double(p.GetTopMargin()); }, 284, "()", f(0.5), 36},
        {"GetRightMargin", [](P& p) { return double(p.GetRightMargin()); }, 285, "()", f(1.2), 86},
        {"GetBottomMargin", [](P& p) { return double(p.GetBottomMargin()); }, 286, "()", f(-0.1), -7},
    };
    test_support::CheckProxyCalls<P>(host_, proxy, unbound, "prt_rec", cases);
}

TEST_F(PrinterCameraProxiesTest, EveryMarginFromZeroTo999ComesBackAsItWasSet) {
    host_.AddEngineClass(kPrinterClass, [](uint16_t id, LoadedContext* context) {
        return std::make_unique<InchKeepingPrinter>(id, context);
    });
    // The cast holds because the factory registered just above makes this type for the class.
    auto& printer = static_cast<InchKeepingPrinter&>(host_.AddEngineActor("prt_a", kScreen, kPrinterClass));
    PrinterProxy proxy("prt_a", &owner_, nullptr);
    // Pairs the two calls of one side so that a single loop can cover the four.
    struct Side {
        std::function<void(int32_t)> set;
        std::function<int32_t()> get;
    };
    // The order has to match the printer's array, because the loop uses the side's position as an
    // index into inches.
    const Side sides[] = {
        {[&](int32_t v) { proxy.SetLeftMargin(v); }, [&] { return proxy.GetLeftMargin(); }},
        {[&](int32_t v) { proxy.SetTopMargin(v); }, [&] { return proxy.GetTopMargin(); }},
        {[&](int32_t v) { proxy.SetRightMargin(v); }, [&] { return proxy.GetRightMargin(); }},
        {[&](int32_t v) { proxy.SetBottomMargin(v); }, [&] { return proxy.GetBottomMargin(); }},
    };
    for (size_t side = 0; side < std::size(sides); ++side) {
        // An inch value such as 7 / 72 is not exact in binary, so multiplying back may land just
        // below the whole number. Walking the range shows that no margin loses a point that way.
        for (int32_t points = 0; points <= 999; ++points) {
            sides[side].set(points);
            // Compares exactly, so the proxy must multiply by 1.0 / 72.0. Dividing by 72 can
            // differ in the last bit and would fail here.
            ASSERT_EQ(printer.inches[side], points * (1.0 / 72.0));
            ASSERT_EQ(sides[side].get(), points) << "side " << side;
        }
    }
    proxy.SetLeftMargin(54);
    EXPECT_EQ(printer.inches[0], 0.75);
}

TEST_F(PrinterCameraProxiesTest, TheEnginesPrinterAnswersAsTheProxyReadsIt) {
    // Installed for the length of the test, so a message from the printer code is recorded and
    // does not wait for a user.
    test_support::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxes installed{boxes};
    platform::RecordingPrintBackend backend;
    // Refers to the backend, so it has to be declared after it and is destroyed before it. The
    // actor isn't handed the device, yet the checks below show that it works on this one.
    PrinterDevice surface{backend};
    host_.AddEngineClass(PrinterActor::kTypeId, [](uint16_t id, LoadedContext* context) {
        return std::make_unique<PrinterActor>(id, context);
    });
    host_.AddEngineActor("prt_a", kScreen, PrinterActor::kTypeId);
    PrinterProxy proxy("prt_a", &owner_, nullptr);

    EXPECT_TRUE(proxy.IsPrinterAvailable());
    EXPECT_FALSE(proxy.IsPortrait()) << "the surface starts in landscape";
    proxy.SetPortrait(true);
    EXPECT_TRUE(proxy.IsPortrait());
    proxy.SetPortrait(false);
    EXPECT_FALSE(proxy.IsPortrait());

    EXPECT_EQ(proxy.GetLeftMargin(), 54) << "0.75 inches";
    proxy.SetRightMargin(7);
    proxy.SetBottomMargin(100);
    // Left and top still hold the starting 0.75 inches, which shows that setting one side leaves
    // the others alone. The order is left, top, right, bottom.
    EXPECT_EQ(surface.Margins(), (std::array<double, 4>{0.75, 0.75, 7 * (1.0 / 72), 100 * (1.0 / 72)}));
    EXPECT_EQ(proxy.GetRightMargin(), 7);
    EXPECT_EQ(proxy.GetBottomMargin(), 100);
    EXPECT_EQ(proxy.GetTopMargin(), 54);

    EXPECT_TRUE(proxy.BeginDocument());
    // Asks the device as well as the proxy, since a true answer alone wouldn't prove that a
    // document was opened.
    EXPECT_TRUE(surface.IsDocumentOpen());
    proxy.EndDocument();
    EXPECT_FALSE(surface.IsDocumentOpen());
}

TEST_F(PrinterCameraProxiesTest, EveryCameraOperationSendsItsMethodWithTimesInSeconds) {
    CameraProxy proxy("cam_rec", &owner_, nullptr);
    CameraProxy unbound("cam_none", &owner_, nullptr);
    using C = CameraProxy;
    // Milliseconds become seconds: 50 is sent as 0.05 and 1500 as 1.5. A timed and a stepped move
    // share method 370 and differ in form, three arguments with a float duration against four
    // ending in a time value. View positions lose their fraction toward zero, so 12.8 reads as 12
    // and -3.5 as -3. Moving the view uses 353 and 354, and moving the camera itself uses 205 and
    // 230.
    const test_support::ProxyCall<C> cases[] = {
        {"MoveAtVelocity", [](C& p) { return p.MoveAtVelocity(4, 0, 50), 0.0; }, 349,
         "(float 4, float 0, time 0.05)", none, 0},
        {"MoveOverTime", [](C& p) { return p.MoveOverTime(100, -20, 1500), 0.0; }, 370,
         "(float 100, float -20, float 1.5)", none, 0},
        {"MoveInSteps", [](C& p) { return p.MoveInSteps(100, 20, 5, 250), 0.0; }, 370,
         "(float 100, float 20, float 5, time 0.25)", none, 0},
        {"StopMotion", [](C& p) { return p.StopMotion(), 0.0; }, 350, "()", none, 0},
        {"IsMoving", [](C& p) { return double(p.IsMoving()); }, 351, "()", b(1), 1},
        {"CentreViewOn", [](C& p) { return p.CentreViewOn(320, 240), 0.0; }, 354, "(float 320, float 240)", none, 0},
        {"JumpTo", [](C& p) { return p.JumpTo(10, 20), 0.0; }, 352, "(float 10, float 20)", none, 0},
        {"MoveViewBy", [](C& p) { return p.MoveViewBy(-4, 8), 0.0; }, 353, "(float -4, float 8)", none, 0},
        // Reached as any actor proxy (the screen's drag), a camera is moved on its stage.
        {"CentreOn as an ActorProxy", [](C& p) { return static_cast<ActorProxy&>(p).CentreOn(1, 2), 0.0; }, 230,
         "(float 1, float 2)", none, 0},
        {"MoveBy as an ActorProxy", [](C& p) { return static_cast<ActorProxy&>(p).MoveBy(-3, 4), 0.0; }, 205,
         "(float -3, float 4)", none, 0},
        {"Resize", [](C& p) { return p.Resize(640, 300), 0.0; }, 355, "(float 640, float 300)", none, 0},
        {"GetViewX", [](C& p) { return double(p.GetViewX()); }, 356, "()", f(12.8), 12},
        {"GetViewY", [](C& p) { return double(p.GetViewY()); }, 357, "()", f(-3.5), -3},
        {"IsAttached", [](C& p) { return double(p.IsAttached()); }, 348, "()", b(1), 1},
        {"Attach", [](C& p) { return p.Attach(), 0.0; }, 346, "()", none, 0},
        {"Detach, with no argument", [](C& p) { return p.Detach(), 0.0; }, 347, "()", none, 0},
    };
    test_support::CheckProxyCalls<C>(host_, proxy, unbound, "cam_rec", cases);
}

// A camera whose hooks log and take what they are told.
class HookedCamera final : public CameraProxy {
public:
    // The name has a default because the recording tests use cam_rec, while the tests with the
    // engine's camera pass their own.
    HookedCamera(TitleTestHost& host, EventTarget* owner, std::string_view name = "cam_rec")
        : CameraProxy(name, owner, nullptr), host_(host) {}
    bool OnCameraMoved() override { return Hook("moved"); }
    bool OnCameraDone() override { return Hook("done"); }
    bool OnCameraBlocked() override { return Hook("blocked"); }
    bool OnMouseDown(uint16_t, uint16_t, int32_t) override { return Hook("mouse down"); }
    // The answer the hooks give. Left false, events go on to the owner; set true, they end at the
    // hook.
    bool takes = false;

private:
    // Notes the call before answering, so a hook that takes the event is visible in the log too.
    bool Hook(const char* what) {
        host_.Note(what);
        return takes;
    }
    TitleTestHost& host_;
};

TEST_F(PrinterCameraProxiesTest, CameraEventsReachTheirHooksAndWhatTheyLeaveReachesTheOwner) {
    HookedCamera camera(host_, &owner_);
    HostActor& actor = *host_.FindActor("cam_rec");
    // The lists show an event that is left: the hook's line, then the owner's. When it is taken,
    // the first line alone is expected.
    const struct {
        uint32_t engine_event;
        Lines passed;
    } cases[] = {
        {42, {"moved", "owner <- 2 from cam_rec (0)"}},
        {43, {"done", "owner <- 3 from cam_rec (0)"}},
        {44, {"blocked", "owner <- 4 from cam_rec (0)"}},
    };
    // Both answers run over the same three events, which ties the owner's line to the hook's
    // result and not to the kind of event.
    for (const bool takes : {false, true}) {
        camera.takes = takes;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.engine_event) + (takes ? ", taken" : ""));
            host_.ClearLog();
            host_.SendActorEvent(actor, c.engine_event);
            EXPECT_EQ(host_.Log(), takes ? Lines{c.passed[0]} : c.passed);
        }
    }
    // Other events go the ActorProxy way.
    camera.takes = false;
    host_.ClearLog();
    // Handed to the proxy directly. The hook leaves it and the owner doesn't take it either, so
    // the result is false.
    EXPECT_FALSE(camera.HandleEvent(TitleEvent::kMouseDown, &camera.Record(), 1));
    EXPECT_EQ(host_.Log(), (Lines{"mouse down", "owner <- 21 from cam_rec (1)"}));
}

// The engine's camera, 320 × 240 on the root stage (640 × 480, no wrap).
// Passes of 51 ms: a timer re-armed for 50 ms at a pass is due at the next.
class RealCameraTest : public PrinterCameraProxiesTest {
protected:
    // The base fixture has already declared the screen this actor is added to. The actor must be
    // on the root stage before it is attached, and its rectangle sets the size of the view that
    // the edge tests count on.
    RealCameraTest() {
        host_.AddEngineClass(CameraActor::kClassId, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<CameraActor>(id, context);
        });
        actor_ = &static_cast<CameraActor&>(host_.AddEngineActor("cam_a", kScreen, CameraActor::kClassId));
        host_.Router().Root().AddChild(actor_);
        camera_ = std::make_unique<HookedCamera>(host_, &owner_, "cam_a");
        camera_->SetRect(0, 0, 320, 240);
        camera_->Attach();
    }

    // The view's x after each pass.
    std::vector<int32_t> ViewXOverPasses(int passes) {
        std::vector<int32_t> xs;
        for (int i = 0; i < passes; ++i) {
            // One millisecond over the 50 ms period, so a step of the motion is due on each pass
            // and none slips to the next through rounding.
            host_.Pass(0.051);
            xs.push_back(camera_->GetViewX());
        }
        return xs;
    }

    // What reached the hooks and the owner, the events of the last pass
    // included.
    Lines Seen() {
        // Events raised during the last pass are delivered on the following one. Without this
        // extra pass the final "moved" or "done" would be absent from the log.
        host_.Pass();
        return host_.TakeLog();
    }

    CameraActor* actor_ = nullptr;
    std::unique_ptr<HookedCamera> camera_;
};

TEST_F(RealCameraTest, AVelocityMoveGoesOnEveryPeriodUntilTheStagesEdge) {
    ASSERT_TRUE(camera_->IsAttached());
    camera_->MoveAtVelocity(4, 0, 50);
    // Four units for each 50 ms period: 4, 8, 12. StopMotion has to be called before the next
    // part, since the motion would otherwise go on.
    EXPECT_EQ(ViewXOverPasses(3), (std::vector<int32_t>{4, 8, 12}));
    EXPECT_TRUE(camera_->IsMoving());
    EXPECT_EQ(Seen(), (Lines{"moved", "owner <- 2 from cam_a (0)", "moved", "owner <- 2 from cam_a (0)",
                                      "moved", "owner <- 2 from cam_a (0)"}));

    // 320 is the last place a 320-wide view fits on a 640-wide stage.
    camera_->StopMotion();
    camera_->JumpTo(312, 0);
    EXPECT_EQ(camera_->GetViewX(), 312);
    camera_->MoveAtVelocity(4, 0, 50);
    // From 312 two steps reach 320. A third would need 324, beyond 640 - 320, so the view stays,
    // the motion ends and "blocked" is sent in place of "moved".
    EXPECT_EQ(ViewXOverPasses(3), (std::vector<int32_t>{316, 320, 320}));
    EXPECT_FALSE(camera_->IsMoving());
    EXPECT_EQ(Seen(), (Lines{"moved", "owner <- 2 from cam_a (0)", "moved", "owner <- 2 from cam_a (0)",
                                      "blocked", "owner <- 4 from cam_a (0)"}));
}

TEST_F(RealCameraTest, SteppedAndTimedMovesEndAtTheirDestination) {
    camera_->MoveInSteps(100, 0, 4, 50);
    // A way of 100 in 4 steps is 25 a step. The fifth pass shows that the view rests at the
    // destination.
    EXPECT_EQ(ViewXOverPasses(5), (std::vector<int32_t>{25, 50, 75, 100, 100}));
    EXPECT_FALSE(camera_->IsMoving());
    Lines log = Seen();
    ASSERT_FALSE(log.empty());
    // Checks just the last line, because the end has to come after the moves; how many moves were
    // logged is left open.
    EXPECT_EQ(log.back(), "owner <- 3 from cam_a (0)");

    // The target is a place and not a distance: the view goes back from x 100 to 60.
    camera_->MoveOverTime(60, 40, 200);
    // Stops after ten passes at the latest, about 510 ms for a move of 200 ms, so a motion that
    // doesn't end fails the test and can't hang it.
    for (int i = 0; i < 10 && camera_->IsMoving(); ++i) host_.Pass(0.051);
    EXPECT_FALSE(camera_->IsMoving());
    EXPECT_EQ(camera_->GetViewX(), 60);
    EXPECT_EQ(camera_->GetViewY(), 40);
    log = Seen();
    // Calling back() on an empty list is undefined, so an empty log has to stop the test here.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "owner <- 3 from cam_a (0)");
}

TEST_F(RealCameraTest, DetachLeavesARunningMotionRunning) {
    camera_->MoveAtVelocity(4, 0, 50);
    camera_->Detach();
    EXPECT_FALSE(camera_->IsAttached());
    // The position keeps advancing by 4 a period after Detach, so code that wants the camera still
    // must call StopMotion itself.
    EXPECT_EQ(ViewXOverPasses(2), (std::vector<int32_t>{4, 8}));
    EXPECT_TRUE(camera_->IsMoving());
    camera_->StopMotion();
    EXPECT_FALSE(camera_->IsMoving());
}

}  // namespace
}  // namespace vardo
