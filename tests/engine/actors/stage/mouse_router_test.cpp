/*
 * Checks which actors the mouse router calls for an event, in what order, and what the input hook
 * and the cursor see of it. Two logging hotspots and the hook write to one shared log, so the
 * order of its entries is the order of delivery. Events pass through Send to the router, which
 * updates its static hovered and pressed actors, and those decide where the next event goes. The
 * later tests cover the router's end and an actor that is destroyed in the middle of a delivery.
 */
#include "engine/actors/stage/mouse_router.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/actors/stage/hotspot_actor.h"
#include "tests/engine/actors/actor_fixture.h"

namespace vardo {
namespace {

using test_support::ActorsFixture;

// A hotspot that logs each mouse and key call it gets before its own handling.
class LoggingHotspot final : public HotspotActor {
public:
    // Keeps a reference to the log, so the log has to live longer than the hotspot.
    LoggingHotspot(uint16_t id, std::string name, std::vector<std::string>& log)
        : HotspotActor(id, nullptr), name_(std::move(name)), log_(log) {}

    void OnMouseDown(const MouseEvent& event) override {
        Log("down");
        HotspotActor::OnMouseDown(event);
    }
    void OnMouseUp(const MouseEvent& event) override {
        Log("up");
        HotspotActor::OnMouseUp(event);
    }
    void OnMouseEnter(const MouseEvent& event) override {
        Log("enter");
        HotspotActor::OnMouseEnter(event);
    }
    void OnMouseLeave(const MouseEvent& event) override {
        Log("leave");
        HotspotActor::OnMouseLeave(event);
    }
    void OnMouseMove(const MouseEvent& event) override {
        Log("move");
        HotspotActor::OnMouseMove(event);
    }
    void OnKey(const KeyEvent& event) override {
        Log("key");
        HotspotActor::OnKey(event);
    }
    const std::string& Name() const { return name_; }

private:
    void Log(const char* what) { log_.push_back(std::string(what) + " " + name_); }

    std::string name_;
    std::vector<std::string>& log_;
};

using Input = std::variant<MouseEvent, KeyEvent>;

MouseEvent Mouse(uint32_t subtype, int x, int y, int32_t button = kNoButton) {
    return MouseEvent(subtype, Point(x, y), button);
}

// A covers x 0 to 99 and B x 100 to 199, both y 0 to 99, so (300, 300) is over the root alone.
// Both hotspots are members of the fixture, although they are also children of the root.
class MouseRouterTest : public ActorsFixture {
protected:
    MouseRouterTest() {
        for (LoggingHotspot* hotspot : {&a, &b}) {
            hotspot->SetMouseFlag(true);
            hotspot->Activate();
            Root().AddChild(hotspot);
        }
        a.SetRect(Rect(0, 0, 100, 100));
        b.SetRect(Rect(100, 0, 100, 100));
        FieldWriter cursor(test_support::kOrder);
        // Gives B cursor 5, which entering it shows; A gets no cursor and entering it logs the
        // default one.
        cursor.Int16(HotspotActor::kCursorParameter).Int16(5);
        test_support::ReadParameterList(b, cursor);
        // The handler does nothing but return. Its presence is what makes B take key 65, while key
        // 66 finds no taker.
        test_support::AddHandler(b, kKeyDown, bytecode::ValueForm::Float(65), bytecode::Block{bytecode::Return()});
        // Logs the subtype and the actor's name. A null actor, or one that is neither the root nor
        // a logging hotspot, appears as "none".
        router->SetInputHook([this](const Event& event, Actor* actor) {
            std::string name = "none";
            if (actor == &Root()) name = "root";
            if (auto* hotspot = dynamic_cast<LoggingHotspot*>(actor)) name = hotspot->Name();
            log.push_back("hook " + std::to_string(event.Subtype()) + " " + name);
            return 0;
        });
    }
    ~MouseRouterTest() override {
        // The hook uses members of this class, which go before the base fixture's router does. The
        // router is already null after the test that resets it.
        if (router != nullptr) router->SetInputHook({});
    }

    void Send(const Input& input) {
        std::visit([this](const auto& event) { router->HandleEvent(event); }, input);
    }

    std::vector<std::string> log;  // outlives the hotspots
    LoggingHotspot a{60, "A", log};
    LoggingHotspot b{61, "B", log};
};

TEST_F(MouseRouterTest, EachEventReachesItsActorsAndTheHookInOrder) {
    struct Row {
        const char* what;
        // Sent first to set up the hovered or pressed actor; what these events log is thrown away.
        std::vector<Input> before;
        Input event;
        std::vector<std::string> delivered;
        std::vector<std::string> cursor;
    };
    // Each actor is called before the hook hears of the same step. In these rows hook 6 is a
    // press, 7 a release, 8 a move, 9 an enter, 10 a leave, 12 leaving the window and 13 a key.
    // Moving from A to B gives leave, enter, then move, with a single cursor change. A re-check
    // enters what is under the point but sends no move. A release goes to the pressed A even when
    // the point is over B, and a press or release without a target reaches not even the hook.
    const Row rows[] = {
        {"from A onto B", {Mouse(kMouseMove, 50, 50)}, Mouse(kMouseMove, 150, 50),
         {"leave A", "hook 10 A", "enter B", "hook 9 B", "move B", "hook 8 B"}, {"show 5"}},
        {"a move within one hotspot", {Mouse(kMouseMove, 50, 50)}, Mouse(kMouseMove, 60, 70), {"move A", "hook 8 A"}, {}},
        {"a move off A onto nothing", {Mouse(kMouseMove, 50, 50)}, Mouse(kMouseMove, 300, 300),
         {"leave A", "hook 10 A", "hook 9 root"}, {"default"}},
        {"a move over empty area", {}, Mouse(kMouseMove, 300, 300), {"hook 9 root"}, {"default"}},
        {"a press on empty area", {}, Mouse(kMouseDown, 300, 300, kLeftDown), {}, {}},
        {"a press", {}, Mouse(kMouseDown, 50, 50, kLeftDown), {"down A", "hook 6 A"}, {}},
        {"a release off the pressed hotspot", {Mouse(kMouseDown, 50, 50, kLeftDown)}, Mouse(kMouseUp, 150, 50, kLeftUp),
         {"up A", "hook 7 A"}, {}},
        {"a release with nothing pressed", {}, Mouse(kMouseUp, 50, 50, kLeftUp), {}, {}},
        {"a re-check over A", {}, Mouse(kMouseBackInWindow, 50, 50), {"enter A", "hook 9 A"}, {"default"}},
        {"a re-check over the hovered hotspot", {Mouse(kMouseMove, 50, 50)}, Mouse(kMouseBackInWindow, 60, 60), {}, {}},
        {"leaving the window", {Mouse(kMouseMove, 50, 50)}, Mouse(kMouseLeftWindow, 50, 50),
         {"leave A", "hook 10 A", "hook 12 root"}, {"default"}},
        {"a key B takes", {}, KeyEvent(kKeyDown, 65, 0), {"key B", "hook 13 B"}, {}},
        {"a key nobody takes", {}, KeyEvent(kKeyDown, 66, 0), {"hook 13 none"}, {}},
        {"another subtype", {}, Mouse(kMouseEnteredActor, 50, 50), {}, {}},
    };
    for (const Row& row : rows) {
        // The hovered and pressed actors are static and survive from row to row; a hover left on A
        // would add a leave to the next row.
        MouseRouter::SetHoveredActor(nullptr);
        MouseRouter::SetPressedActor(nullptr);
        for (const Input& input : row.before) Send(input);
        // Both logs are cleared between the preparation and the event under test.
        log.clear();
        cursor.log.clear();
        Send(row.event);
        EXPECT_EQ(log, row.delivered) << row.what;
        EXPECT_EQ(cursor.log, row.cursor) << row.what;
    }
}

TEST_F(MouseRouterTest, TheRootStageIsActorTwoWhileTheRouterLasts) {
    EXPECT_EQ(MouseRouter::Instance(), router.get());
    EXPECT_EQ(dictionary.GetActor(RootStage::kActorId), &Root());
    EXPECT_EQ(Root().Bounds(), Rect(0, 0, 640, 480));
    // Ends the router early. A and B outlive the root, so they must not keep a pointer to it as
    // their parent.
    router.reset();
    EXPECT_EQ(MouseRouter::Instance(), nullptr);
    EXPECT_EQ(dictionary.GetActor(RootStage::kActorId), nullptr);
    EXPECT_EQ(a.Parent(), nullptr) << "the root's children are let go";
}

// A handler that destroys the hotspot it runs for: what comes after it in
// the same delivery skips the actor that went.
TEST_F(MouseRouterTest, AnActorThatGoesDuringADeliveryIsNotCalledAgain) {
    // Placed away from A and B. It is a plain hotspot, which the fixture's hook would log as
    // "none", so the hook below replaces that one and logs ids.
    HotspotActor* doomed = AddHotspot(Rect(300, 300, 50, 50));
    const uint16_t doomed_id = doomed->Id();
    router->SetInputHook([this, doomed_id](const Event& event, Actor* actor) {
        log.push_back("hook " + std::to_string(event.Subtype()) + " " +
                      (actor == nullptr ? std::string("none") : std::to_string(actor->Id())));
        if (event.Subtype() == kMouseEnteredActor && actor != nullptr && actor->Id() == doomed_id) {
            FieldWriter list = Declarations();
            WriteDestroyActor(list, static_cast<int16_t>(doomed_id));
            EndRecords(list);
            // Runs inside the router's handling of the move, after the enter and before the move
            // would reach the hotspot.
            Deliver(list);
        }
        return 0;
    });
    Send(Mouse(kMouseMove, 310, 310));
    const std::string doomed_name = std::to_string(doomed_id);
    // The move is still reported to the hook, but with a null actor in place of the one destroyed
    // after its enter.
    EXPECT_EQ(log, (std::vector<std::string>{"hook 9 " + doomed_name, "hook 8 none"}));
    EXPECT_EQ(dictionary.GetActor(doomed_id), nullptr);
    EXPECT_EQ(MouseRouter::HoveredActor(), nullptr);
    log.clear();
    Send(Mouse(kMouseMove, 320, 320));
    // The hovered actor was cleared, so the next move enters the root, whose id is 2, without a
    // leave for the destroyed hotspot.
    EXPECT_EQ(log, (std::vector<std::string>{"hook 9 2"})) << "the root is entered";
}

}  // namespace
}  // namespace vardo
