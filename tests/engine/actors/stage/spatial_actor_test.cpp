/*
 * Checks where an actor with a rectangle ends up: the position that is requested, the bounds that
 * follow from scroll factors and the current view, and the area that hits and invalidation then
 * use. The current view is static state of StageActor; a stage sets it while it works through its
 * views and has to put it back afterwards. Fake views stand for cameras, so the tests can choose
 * which content shows where. The remaining tests cover the color remap table and an actor whose
 * stage did not exist when it was named.
 */
#include "engine/actors/stage/spatial_actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actors/stage/stage_view.h"
#include "engine/runtime/script/collection.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/geometry_printers.h"
#include "tests/support/script_value_printer.h"

namespace vardo {
namespace {

using test_support::ActorsFixture;
using test_support::PaintedActor;

// A view onto a stage, as a camera is: its place in the stage and the stage
// point it shows at its top-left.
class FakeView final : public StageView {
public:
    // Constructing a view attaches it to nothing. A test passes it to AddView, or makes it current
    // with SetCurrentView.
    FakeView(StageActor& stage, const Rect& bounds, Point origin) : stage_(stage), bounds_(bounds), origin_(origin) {}

    Coordinate ViewZ() const override { return 0; }
    Rect ViewBounds() const override { return bounds_; }
    Point ViewOrigin() const override { return origin_; }
    StageActor* ViewStage() const override { return &stage_; }
    // Drawing is left empty because the tests look at bounds, hits and dirty areas and not at
    // pixels.
    void DrawChildren(DrawContext&, bool, StageActor&) override {}
    void DumpChildren(int, DrawContext&, StageActor&) override {}

private:
    StageActor& stage_;
    Rect bounds_;
    Point origin_;
};

class SpatialActorTest : public ActorsFixture {
protected:
    // The box around what has been invalidated on the root, in root coordinates.
    Rect DirtyBounds() { return Root().Dirty().Bounds(); }
};

TEST_F(SpatialActorTest, AMoveToWhereTheActorIsChangesNothingAndAMoveElsewhereRechecksTheMouse) {
    HotspotActor* hotspot = AddHotspot(Rect(10, 20, 30, 40));
    pointer.rechecks = 0;
    Call(*hotspot, 204, {Number(10), Number(20)});
    EXPECT_EQ(pointer.rechecks, 0);
    Call(*hotspot, 204, {Number(11.9), Number(20)});
    EXPECT_EQ(hotspot->RequestedRect(), Rect(11, 20, 30, 40));
    EXPECT_EQ(pointer.rechecks, 1);
    Call(*hotspot, 205, {Number(-1), Number(5)});
    EXPECT_EQ(hotspot->Bounds(), Rect(10, 25, 30, 40));
    Call(*hotspot, 216, {Number(3)});
    Call(*hotspot, 216, {Number(3)});
    EXPECT_EQ(pointer.rechecks, 3) << "a z change rechecks once";
    EXPECT_EQ(Call(*hotspot, 239), Number(3));
}

TEST_F(SpatialActorTest, CentringPlacesTheOriginHalfTheBoundsBackAndTheQueriesAnswerTheRect) {
    PaintedActor* painted = AddPainted(Rect(0, 0, 100, 50), 1);
    Call(*painted, 230, {Number(320), Number(240)});
    // Half of 100 x 50 is taken off the centre: 320 - 50 = 270 and 240 - 25 = 215.
    EXPECT_EQ(painted->RequestedRect(), Rect(270, 215, 100, 50));
    PaintedActor* odd = AddPainted(Rect(0, 0, 7, 5), 1);
    Call(*odd, 230, {Number(10), Number(10)});
    // Halves are integer divisions: 7 / 2 is 3 and 5 / 2 is 2, so the centre (10, 10) puts the
    // origin at (7, 8). The centre queries 237 and 238 add the same halves back and answer 10
    // again.
    EXPECT_EQ(odd->RequestedRect().Origin(), Point(7, 8));
    const std::vector<std::pair<uint16_t, double>> queries = {{233, 7}, {234, 8}, {235, 7}, {236, 5}, {237, 10}, {238, 10}};
    for (const auto& [method, expected] : queries) EXPECT_EQ(Call(*odd, method), Number(expected)) << method;
    // The rectangle covers x 7 to 13 and y 8 to 12, so this is its last pixel.
    EXPECT_EQ(Call(*odd, 246, {Number(13), Number(12)}), ScriptValue::OfBool(1));
    EXPECT_EQ(Call(*odd, 246, {Number(14), Number(12)}), ScriptValue::OfBool(0)) << "the right edge is outside";
}

TEST_F(SpatialActorTest, ScrollFactorsShiftTheBoundsAgainstTheCurrentView) {
    StageActor* stage = AddStage(Rect(0, 0, 640, 480));
    struct Case {
        const char* what;
        double factor_x, factor_y;
        Rect view;  // view origin and size, in the stage
        Point expected;
    };
    // The actor: 100 x 100 at (200, 100), its centre at (250, 150).
    const Case cases[] = {
        {"view centre 100 right, factor 0.5", 0.5, 0, Rect(150, 0, 400, 300), Point(150, 100)},
        {"view centre 101 left: -50.5 truncates to -50", 0.5, 0, Rect(-51, 0, 400, 300), Point(250, 100)},
        {"both axes", 0.5, 2, Rect(150, 130, 400, 100), Point(150, 40)},
        {"a view that misses the actor", 0.5, 0.5, Rect(400, 300, 100, 100), Point(200, 100)},
        {"no factor", 0, 0, Rect(150, 0, 400, 300), Point(200, 100)},
    };
    for (const Case& c : cases) {
        PaintedActor* painted = AddPainted(Rect(200, 100, 100, 100), 1, 0, stage);
        FieldWriter factors(test_support::kOrder);
        factors.Int16(SpatialActor::kScrollFactorXParameter).Double(c.factor_x);
        factors.Int16(SpatialActor::kScrollFactorYParameter).Double(c.factor_y);
        test_support::ReadParameterList(*painted, factors);
        // The row's rectangle is split up: its size becomes the view's bounds, its corner the
        // content point shown at the top-left.
        FakeView view(*stage, Rect(Point(), c.view.Extent()), c.view.Origin());
        StageActor::SetCurrentView(&view);
        painted->UpdateBounds(0);
        EXPECT_EQ(painted->Bounds().Origin(), c.expected) << c.what;
        // The shift is worked out anew from the requested rectangle, so without a view the actor
        // returns to (200, 100) and shifts do not add up.
        StageActor::SetCurrentView(nullptr);
        painted->UpdateBounds(0);
        EXPECT_EQ(painted->Bounds().Origin(), Point(200, 100)) << c.what << ": no view, no shift";
    }
    PaintedActor* probe = AddPainted(Rect(0, 0, 10, 10), 1, 0, stage);
    // Method 367 sets both factors at once, while 385 changes just the one that 384 answers; 382
    // still gives 0.25 afterwards.
    Call(*probe, 367, {Number(0.25)});
    EXPECT_EQ(Call(*probe, 366), Number(0.25));
    EXPECT_EQ(Call(*probe, 384), Number(0.25));
    Call(*probe, 385, {Number(0.75)});
    EXPECT_EQ(Call(*probe, 382), Number(0.25));
    EXPECT_EQ(Call(*probe, 384), Number(0.75));
}

TEST_F(SpatialActorTest, AStageSeenThroughAViewHitsAndInvalidatesItsChildrenWhereTheViewShowsThem) {
    // The view shows the stage's content from (300, 0) at (100, 0) of the stage.
    StageActor* stage = AddStage(Rect(20, 10, 400, 300));
    HotspotActor* hotspot = AddHotspot(Rect(310, 10, 20, 20), 0, stage);
    {
        FakeView view(*stage, Rect(100, 0, 200, 100), Point(300, 0));
        ASSERT_EQ(stage->AddView(&view), 0);
        HitResults hits;
        // Stage point (115, 15) is content (315, 15).
        EXPECT_EQ(Root().HitTest(Point(135, 25), hit_bits::kPress, hits, false), hit_bits::kPress);
        EXPECT_EQ(hits.Target(hit_bits::kPress), hotspot);
        EXPECT_EQ(StageActor::CurrentView(), nullptr) << "cleared after the views are used";
        // This is stage point (315, 15), where the hotspot's own rectangle lies. The view ends at
        // x 300, so a stage with views is not hit there.
        EXPECT_EQ(Root().HitTest(Point(335, 25), hit_bits::kPress, hits, false), 0u);

        PaintedActor* painted = AddPainted(Rect(290, 50, 20, 20), 1, 0, stage);
        // Clears what adding the actor may have left, so that the dirty box comes from Invalidate
        // alone.
        Root().ClearDirty();
        painted->Invalidate();
        // Shown at (90, 50) of the stage, cut to the view at x 100: (120, 60) on the root.
        EXPECT_EQ(DirtyBounds(), Rect(120, 60, 10, 20));

        // The result is 0 when the view was attached and 1 when it was not.
        EXPECT_EQ(stage->RemoveView(&view), 0);
        EXPECT_EQ(stage->RemoveView(&view), 1);
        // Made current on purpose just before the scope ends. The static pointer would dangle if
        // the destruction of a view did not clear it.
        StageActor::SetCurrentView(&view);
    }
    EXPECT_EQ(StageActor::CurrentView(), nullptr) << "a view that goes is no longer current";
    EXPECT_TRUE(stage->Views().empty());
}

// The inner stage uses its own view during the same hit test and must then restore the outer one,
// not null. Otherwise the hotspot visited after it would lose its shift and stay at x 200.
TEST_F(SpatialActorTest, AStageWithViewsInsideAViewLeavesTheOuterViewCurrentForTheChildrenAfterIt) {
    // The outer view shows content from (150, 0) at the stage's top-left.
    StageActor* outer = AddStage(Rect(0, 0, 640, 480));
    FakeView outer_view(*outer, Rect(0, 0, 400, 300), Point(150, 0));
    ASSERT_EQ(outer->AddView(&outer_view), 0);
    // In front: a stage seen through a view of its own, away from the point.
    StageActor* inner = AddStage(Rect(500, 400, 10, 10), -5, outer);
    FakeView inner_view(*inner, Rect(0, 0, 10, 10), Point());
    ASSERT_EQ(inner->AddView(&inner_view), 0);
    // Behind it: a hotspot at (200, 100) shifted to (150, 100) by its factor
    // against the outer view, so content x 150..250 shows at x 0..100.
    HotspotActor* hotspot = AddHotspot(Rect(200, 100, 100, 100), 0, outer);
    FieldWriter factors(test_support::kOrder);
    factors.Int16(SpatialActor::kScrollFactorXParameter).Double(0.5);
    test_support::ReadParameterList(*hotspot, factors);

    HitResults hits;
    // The root point (10, 150) is content (160, 150). That lies within the shifted hotspot, x 150
    // to 249, but left of the unshifted one, so the hit depends on the outer view still being
    // current.
    EXPECT_EQ(Root().HitTest(Point(10, 150), hit_bits::kPress, hits, false), hit_bits::kPress);
    EXPECT_EQ(hits.Target(hit_bits::kPress), hotspot);
    EXPECT_EQ(StageActor::CurrentView(), nullptr);
    // The views are locals, so the stages let go of them before the body ends.
    inner->RemoveView(&inner_view);
    outer->RemoveView(&outer_view);
}

// Method 418 sets one entry, 420 reads one, 419 loads a whole table, 422 resets it and 421 answers
// it, either as a flat list of index and value pairs or, given true, as text.
TEST_F(SpatialActorTest, TheRemapTableGoesOutAsPairsOrTextAndComesBack) {
    PaintedActor* painted = AddPainted(Rect(0, 0, 10, 10), 1);
    const ScriptValue unused = Call(*painted, 421);
    ASSERT_EQ(unused.GetType(), ScriptValueType::kColl);
    EXPECT_TRUE(unused.GetCollection().IsEmpty()) << "a table never used answers no pairs";
    std::string identity;
    // The text starts at entry 1, so an unused table reads as the characters 1 to 255 in order.
    for (int c = 1; c <= 255; ++c) identity.push_back(static_cast<char>(c));
    EXPECT_EQ(Call(*painted, 421, {ScriptValue::OfBool(1)}).GetString().View(), identity);
    EXPECT_EQ(Call(*painted, 420, {Number(7)}), Number(7)) << "without a table, the argument";
    // Reading must not create a table.
    EXPECT_EQ(painted->Remap(), nullptr);

    Call(*painted, 418, {Number(5), Number(200)});
    Call(*painted, 418, {Number(255), Number(3)});
    EXPECT_EQ(Call(*painted, 420, {Number(5)}), Number(200));
    Collection pairs;
    // Only changed entries are listed, in ascending order of index.
    for (double v : {5, 200, 255, 3}) pairs.AppendCopy(Number(v));
    EXPECT_EQ(Call(*painted, 421), ScriptValue::OfCollection(pairs));
    const ScriptValue text = Call(*painted, 421, {ScriptValue::OfBool(1)});
    ASSERT_EQ(text.GetString().Length(), 255);
    // The cast is needed because char may be signed, and 200 would then compare as a negative
    // number.
    EXPECT_EQ(static_cast<uint8_t>(text.GetString().View()[4]), 200) << "character i is entry i + 1";

    Call(*painted, 422);
    EXPECT_TRUE(Call(*painted, 421).GetCollection().IsEmpty());
    Call(*painted, 419, {text});
    EXPECT_EQ(Call(*painted, 421), ScriptValue::OfCollection(pairs)) << "the text sets entries 1 to 255";
    Collection with_bad_pairs;
    // The indices 300 and -1 are out of range and the last 7 has no partner, so (6, 9) alone
    // remains. The older entries 5 and 255 go because loading pairs starts from a reset table.
    for (double v : {6, 9, 300, 1, -1, 4, 7}) with_bad_pairs.AppendCopy(Number(v));
    Call(*painted, 419, {ScriptValue::OfCollection(with_bad_pairs)});
    Collection kept;
    for (double v : {6, 9}) kept.AppendCopy(Number(v));
    EXPECT_EQ(Call(*painted, 421), ScriptValue::OfCollection(kept)) << "reset, then only the pairs in range";

    // Out of range: nothing changes, the setter still invalidates, the getter answers the index.
    for (double index : {300.0, -1.0, -70000.0}) {
        Root().ClearDirty();
        Call(*painted, 418, {Number(index), Number(1)});
        EXPECT_EQ(DirtyBounds(), Rect(0, 0, 10, 10)) << index;
        EXPECT_EQ(Call(*painted, 421), ScriptValue::OfCollection(kept)) << index;
    }
    EXPECT_EQ(Call(*painted, 420, {Number(-1)}), Number(-1));
    EXPECT_EQ(Call(*painted, 420, {Number(256)}), Number(256));
}

// Actor 40 names stage 41 before that exists. The stage is looked up when the parameter is read
// and not again at activation, so 40 stays without a parent even though 41 is activated before it.
// Actor 42 names the same stage after its creation and is placed.
TEST_F(SpatialActorTest, AVisualActorWhoseStageIsNoStageIsNeverPlaced) {
    FieldWriter list = Declarations();
    WriteCreateActor(list, kContext, PaintedActor::kClassId, 40);
    list.Int16(VisualActor::kStageParameter).Int16(41);  // no actor yet
    list.Int16(SpatialActor::kRectParameter).Rect(Rect(5, 6, 7, 8));
    list.Int16(SpatialActor::kZParameter).Coordinate(-3);
    WriteEndOfParameters(list);
    WriteCreateActor(list, kContext, StageActor::kTypeId, 41);
    WriteEndOfParameters(list);
    WriteCreateActor(list, kContext, PaintedActor::kClassId, 42);
    list.Int16(VisualActor::kStageParameter).Int16(41);
    WriteEndOfParameters(list);
    WriteActivateActor(list, 41);
    WriteActivateActor(list, 40);
    WriteActivateActor(list, 42);
    EndRecords(list);
    Deliver(list);
    auto* unplaced = dynamic_cast<PaintedActor*>(dictionary.GetActor(40));
    ASSERT_NE(unplaced, nullptr);
    // The parameters that follow the failed stage are still read and kept.
    EXPECT_EQ(unplaced->RequestedRect(), Rect(5, 6, 7, 8));
    EXPECT_EQ(unplaced->Z(), -3);
    EXPECT_EQ(unplaced->Parent(), nullptr);
    Point mouse;
    // Without a stage there is no mouse position to give: GetMouse answers 1 and method 264
    // answers no value.
    EXPECT_EQ(unplaced->GetMouse(mouse), 1);
    EXPECT_EQ(Call(*unplaced, 264).GetType(), ScriptValueType::kNone);
    EXPECT_EQ(dynamic_cast<SpatialActor*>(dictionary.GetActor(42))->Parent(), dictionary.GetActor(41));
}

}  // namespace
}  // namespace vardo
