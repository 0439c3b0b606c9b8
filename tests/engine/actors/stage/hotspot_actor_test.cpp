/*
 * Checks how a hotspot answers hit tests, script method calls, key and mouse events, and its own
 * destruction. The fixture supplies the root stage, the router, a pointer that counts mouse
 * re-checks and a cursor that logs its changes. Parameters go in as binary lists that the hotspot
 * reads itself, and script calls go by method number. The pressed and the hovered actor are static
 * state of MouseRouter, not of a hotspot, so the tests that depend on them set them directly or
 * bring them about with events.
 */
#include "engine/actors/stage/hotspot_actor.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/script_value_printer.h"

namespace vardo {
namespace {

using test_support::ActorsFixture;
namespace bc = bytecode;

class HotspotTest : public ActorsFixture {
protected:
    // A hotspot at (100, 100), 50 × 40, with a triangle (0, 0), (50, 0), (0, 40).
    HotspotActor* TriangleHotspot() {
        HotspotActor* hotspot = AddHotspot(Rect(100, 100, 50, 40));
        FieldWriter list(test_support::kOrder);
        // The count of 3 precedes the points, which are relative to the hotspot's corner: (50, 0)
        // lies at (150, 100) on the stage.
        list.Int16(HotspotActor::kPolygonParameter).Int16(3).Point(0, 0).Point(50, 0).Point(0, 40);
        test_support::ReadParameterList(*hotspot, list);
        return hotspot;
    }
    void SetPassThrough(HotspotActor& hotspot, uint8_t flag) {
        FieldWriter list(test_support::kOrder);
        list.Int16(HotspotActor::kPassThroughParameter).Byte(flag);
        test_support::ReadParameterList(hotspot, list);
    }
};

TEST_F(HotspotTest, HitTests) {
    // These three bits depend on what lies under the point. The two in kHeld depend on which actor
    // is pressed or hovered, so a held hotspot answers them even for a point far away from it.
    constexpr uint32_t kUnderThePoint = hit_bits::kPress | hit_bits::kMove | hit_bits::kEnter;
    constexpr uint32_t kHeld = hit_bits::kRelease | hit_bits::kLeave;
    struct Case {
        const char* what;
        Point point;
        bool enabled = true;
        bool held = false;  // the pressed and the hovered actor
        bool outside = false;
        uint8_t pass_through = 0;
        uint32_t answered;
    };
    // A local point (x, y) is in the triangle while x/50 + y/40 stays below 1. (105, 105) is local
    // (5, 5) and gives 0.225; (140, 135) is local (40, 35) and gives 1.675, so it misses although
    // the bounds contain it. Right and bottom edges are exclusive: x 150 and y 140 are already
    // outside. Disabling beats being held, and the pass-through byte restores the bits under the
    // point when the hit lies outside a stage.
    const Case cases[] = {
        {"inside", Point(105, 105), true, false, false, 0, kUnderThePoint},
        {"the last pixel in the triangle", Point(100, 139), true, false, false, 0, kUnderThePoint},
        {"in the bounds, off the triangle", Point(140, 135), true, false, false, 0, 0},
        {"the right edge", Point(150, 101), true, false, false, 0, 0},
        {"the bottom edge", Point(101, 140), true, false, false, 0, 0},
        {"held, off the hotspot", Point(300, 300), true, true, false, 0, kHeld},
        {"disabled, though held", Point(105, 105), false, true, false, 0, 0},
        {"outside a stage", Point(105, 105), true, true, true, 0, kHeld},
        {"outside a stage, passed through", Point(105, 105), true, true, true, 1, kUnderThePoint | kHeld},
    };
    for (const Case& c : cases) {
        HotspotActor* hotspot = TriangleHotspot();
        hotspot->SetMouseFlag(c.enabled);
        SetPassThrough(*hotspot, c.pass_through);
        // Set on each pass, null included, so that no row inherits the held state of the row
        // before it.
        MouseRouter::SetPressedActor(c.held ? hotspot : nullptr);
        MouseRouter::SetHoveredActor(c.held ? hotspot : nullptr);
        HitResults results;
        EXPECT_EQ(hotspot->HitTest(c.point, kUnderThePoint | kHeld, results, c.outside), c.answered) << c.what;
        // The returned mask and the recorded targets must agree bit by bit: a bit that was not
        // answered leaves its target null.
        for (uint32_t bit : {hit_bits::kPress, hit_bits::kRelease, hit_bits::kMove, hit_bits::kEnter, hit_bits::kLeave}) {
            EXPECT_EQ(results.Target(bit), (c.answered & bit) != 0 ? hotspot : nullptr) << c.what << ", bit " << bit;
        }
        Root().RemoveChild(hotspot);
    }
}

// Method 246 takes x, y and an optional flag. The point (140, 135) is in the bounds but off the
// triangle, so the answer turns true just when the flag is false and the bounds alone decide.
TEST_F(HotspotTest, TheContainsMethodUsesThePolygonUnlessToldNot) {
    HotspotActor* hotspot = TriangleHotspot();
    const ScriptValue off_triangle[] = {Number(140), Number(135)};
    EXPECT_EQ(Call(*hotspot, 246, {off_triangle[0], off_triangle[1]}), ScriptValue::OfBool(0));
    EXPECT_EQ(Call(*hotspot, 246, {off_triangle[0], off_triangle[1], ScriptValue::OfBool(1)}), ScriptValue::OfBool(0));
    EXPECT_EQ(Call(*hotspot, 246, {off_triangle[0], off_triangle[1], ScriptValue::OfBool(0)}), ScriptValue::OfBool(1));
    EXPECT_EQ(Call(*hotspot, 246, {Number(105)}), ScriptValue::OfBool(0)) << "one argument";
    Root().RemoveChild(hotspot);
    // The point is inside the triangle, so the false answer comes from the missing stage and not
    // from the geometry.
    EXPECT_EQ(Call(*hotspot, 246, {Number(105), Number(105)}), ScriptValue::OfBool(0)) << "no stage";
}

// Method 210 enables, 211 disables and 371 answers the current state. The hotspot starts out
// enabled, so the first 210 changes nothing and must not cause a re-check; the same holds for the
// second 211.
TEST_F(HotspotTest, EnablingAndDisablingRecheckTheMouseOnlyWhenTheyChangeSomething) {
    HotspotActor* hotspot = AddHotspot(Rect(0, 0, 10, 10));
    MouseRouter::SetHoveredActor(hotspot);
    MouseRouter::SetPressedActor(hotspot);
    pointer.rechecks = 0;
    Call(*hotspot, 210);
    EXPECT_EQ(pointer.rechecks, 0);
    Call(*hotspot, 211);
    EXPECT_EQ(pointer.rechecks, 1);
    // Disabling clears the hovered and the pressed actor within the call itself, without waiting
    // for a later mouse event.
    EXPECT_EQ(MouseRouter::HoveredActor(), nullptr) << "at once";
    EXPECT_EQ(MouseRouter::PressedActor(), nullptr);
    EXPECT_EQ(Call(*hotspot, 371), ScriptValue::OfBool(0));
    Call(*hotspot, 211);
    EXPECT_EQ(pointer.rechecks, 1);
    Call(*hotspot, 210);
    EXPECT_EQ(pointer.rechecks, 2);
    EXPECT_EQ(Call(*hotspot, 371), ScriptValue::OfBool(1));
}

TEST_F(HotspotTest, TheMouseEnabledByteCountsOnlyWhenItIs1) {
    for (const auto& [byte, enabled] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, false}, std::pair{255, false}}) {
        SCOPED_TRACE(byte);
        HotspotActor* hotspot = Make<HotspotActor>(HotspotActor::kTypeId);
        FieldWriter list(test_support::kOrder);
        list.Int16(HotspotActor::kMouseEnabledParameter).Byte(static_cast<uint8_t>(byte));
        test_support::ReadParameterList(*hotspot, list);
        // The parameter is read before the hotspot is placed, so the flag is already settled when
        // it joins the root.
        Place(*hotspot, Rect(0, 0, 10, 10), 0, nullptr);
        EXPECT_EQ(hotspot->IsMouseEnabled(), enabled);
        HitResults hits;
        // Both halves are needed for a hit: a nonzero answer whose press target is another actor
        // still counts as a miss for this hotspot.
        EXPECT_EQ(Root().HitTest(Point(5, 5), hit_bits::kPress, hits, false) != 0 && hits.Target(hit_bits::kPress) == hotspot,
                  enabled);
        Root().RemoveChild(hotspot);
    }
}

TEST_F(HotspotTest, TheCursorIdChangesOnlyWithExactlyOneArgument) {
    HotspotActor* hotspot = AddHotspot(Rect(0, 0, 10, 10));
    Call(*hotspot, 200, {Number(7)});
    EXPECT_EQ(hotspot->CursorId(), 7);
    // Two arguments and none at all are both ignored, so the id stays 7.
    Call(*hotspot, 200, {Number(8), Number(9)});
    Call(*hotspot, 200);
    EXPECT_EQ(hotspot->CursorId(), 7);
}

// The handler for value 0 is a fallback and not an extra: it counts its runs in global 2, which
// reaches 2 after keys 66 and 67 and stays there when key 65 finds its own handler.
TEST_F(HotspotTest, AKeyWithoutAHandlerOfItsOwnRunsTheHandlerOfValueZero) {
    HotspotActor* hotspot = AddHotspot(Rect(0, 0, 10, 10));
    test_support::AddHandler(*hotspot, kKeyDown, bc::ValueForm::Float(65), bc::Block{bc::Assign(bc::Global(1), bc::Float(65))});
    test_support::AddHandler(*hotspot, kKeyDown, bc::ValueForm::Float(0),
                             bc::Block{bc::Assign(bc::Global(2), bc::Sum(bc::Global(2), bc::Float(1)))});
    router->HandleEvent(KeyEvent(kKeyDown, 66, 0));
    router->HandleEvent(KeyEvent(kKeyDown, 67, 0));
    EXPECT_EQ(Global(1), 0);
    EXPECT_EQ(Global(2), 2);
    router->HandleEvent(KeyEvent(kKeyDown, 65, 0));
    EXPECT_EQ(Global(1), 65);
    EXPECT_EQ(Global(2), 2);
    hotspot->SetMouseFlag(false);
    router->HandleEvent(KeyEvent(kKeyDown, 66, 0));
    EXPECT_EQ(Global(2), 2) << "a disabled hotspot takes no key";
}

TEST_F(HotspotTest, MouseHandlersRunAndKeepThePointAndTheButton) {
    HotspotActor* hotspot = AddHotspot(Rect(0, 0, 100, 100));
    test_support::AddHandler(*hotspot, kMouseDown, bc::ValueForm::None(), bc::Block{bc::Assign(bc::Global(1), bc::Float(1))});
    test_support::AddHandler(*hotspot, kMouseUp, bc::ValueForm::None(), bc::Block{bc::Assign(bc::Global(2), bc::Float(1))});
    router->HandleEvent(MouseEvent(kMouseDown, Point(10, 20), kRightDown));
    EXPECT_EQ(Global(1), 1);
    EXPECT_EQ(hotspot->LastButton(), kRightDown);
    EXPECT_EQ(Call(*hotspot, 321), Number(10));
    EXPECT_EQ(Call(*hotspot, 322), Number(20));
    // The release is at x 200, outside the 100 wide hotspot. It still arrives because the router
    // sends it to the pressed actor, and the point is kept even though it is off the hotspot.
    router->HandleEvent(MouseEvent(kMouseUp, Point(200, 30), kRightUp));
    EXPECT_EQ(Global(2), 1) << "released to the pressed hotspot";
    EXPECT_EQ(hotspot->LastMousePoint(), Point(200, 30));
    EXPECT_EQ(MouseRouter::PressedActor(), nullptr);
}

TEST_F(HotspotTest, DestroyingTheHoveredHotspotLeavesTheRootToBeEntered) {
    HotspotActor* hotspot = AddHotspot(Rect(0, 0, 100, 100));
    // Taken now, because the pointer must not be dereferenced once the destroy record has been
    // delivered.
    const uint16_t id = hotspot->Id();
    router->HandleEvent(MouseEvent(kMouseMove, Point(50, 50), kNoButton));
    router->HandleEvent(MouseEvent(kMouseDown, Point(50, 50), kLeftDown));
    ASSERT_EQ(MouseRouter::HoveredActor(), hotspot);
    ASSERT_EQ(MouseRouter::PressedActor(), hotspot);
    FieldWriter list = Declarations();
    WriteDestroyActor(list, static_cast<int16_t>(id));
    EndRecords(list);
    Deliver(list);
    EXPECT_EQ(MouseRouter::HoveredActor(), nullptr);
    EXPECT_EQ(MouseRouter::PressedActor(), nullptr);
    std::vector<Actor*> entered;
    router->SetInputHook([&entered](const Event& event, Actor* actor) {
        if (event.Subtype() == kMouseEnteredActor) entered.push_back(actor);
        return 0;
    });
    // Drops the cursor changes made while the hotspot was entered, so that the log holds just what
    // follows the destruction.
    cursor.log.clear();
    router->HandleEvent(MouseEvent(kMouseMove, Point(55, 55), kNoButton));
    router->HandleEvent(MouseEvent(kMouseUp, Point(55, 55), kLeftUp));
    // With no hovered actor left, the move enters the root, once. The release that follows finds
    // nothing pressed and adds no entry.
    EXPECT_EQ(entered, std::vector<Actor*>{&Root()});
    EXPECT_EQ(cursor.log, std::vector<std::string>{"default"});
    EXPECT_TRUE(Root().IsMouseInside());
    // The hook captures the local vector by reference, and the router outlives this body, so the
    // hook has to go first.
    router->SetInputHook({});
}

}  // namespace
}  // namespace vardo
