/*
 * Exercises StageActor through trees that hang from the fixture's root stage: child order by z,
 * invalidation, key and mouse routing, adoption, nesting limits, wrap copies and the text dumps. A
 * child's rectangle is in its own stage's coordinates, so a dirty rectangle is shifted and clipped
 * at each stage on its way up to the root, while a point is shifted the other way on its way down.
 * Where invalidation is tested, the root's dirty region is cleared just before the change, because
 * the building of the tree marks it too.
 */
#include "engine/actors/stage/stage_actor.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actors/stage/root_stage.h"
#include "engine/runtime/script/collection.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/geometry_printers.h"
#include "tests/support/script_value_printer.h"

namespace vardo {
namespace {

using test_support::FrameFixture;
using test_support::PaintedActor;

class StageTest : public FrameFixture {
protected:
    std::vector<SpatialActor*> Order(const StageActor& stage) { return stage.Children(); }
    // Read at the root, so a change in a nested stage appears here in root coordinates, after the
    // clipping of the stages between.
    Rect DirtyBounds() { return Root().Dirty().Bounds(); }
    static ScriptValue Id(const Actor& actor) { return ScriptValue::OfActorId(actor.Id()); }
};

// The child list runs from the smallest z to the largest and drawing walks it backwards. The front
// child covers 10..60 and the back one 30..80 on both axes, so (40, 40) lies in both, (15, 15) and
// (70, 70) in one each, and (5, 5) in neither.
TEST_F(StageTest, ChildrenAreDrawnFromTheBackSoTheSmallestZShowsInFront) {
    PaintedActor* front = AddPainted(Rect(10, 10, 50, 50), 10, 1);
    PaintedActor* back = AddPainted(Rect(30, 30, 50, 50), 20, 2);
    EXPECT_EQ(Order(Root()), (std::vector<SpatialActor*>{front, back}));
    refresher.RedrawAll();
    EXPECT_EQ(draws, (std::vector<std::string>{"draw " + std::to_string(back->Id()),
                                               "draw " + std::to_string(front->Id())}));
    EXPECT_EQ(display.PixelAt(40, 40), 10) << "the overlap shows the front child";
    EXPECT_EQ(display.PixelAt(15, 15), 10);
    EXPECT_EQ(display.PixelAt(70, 70), 20);
    EXPECT_EQ(display.PixelAt(5, 5), 0);
}

TEST_F(StageTest, ChildrenOfEqualZKeepTheirOrderAcrossResorts) {
    PaintedActor* a = AddPainted(Rect(0, 0, 10, 10), 1, 5);
    PaintedActor* b = AddPainted(Rect(0, 0, 10, 10), 2, 5);
    PaintedActor* c = AddPainted(Rect(0, 0, 10, 10), 3, 5);
    PaintedActor* mover = AddPainted(Rect(0, 0, 10, 10), 4, 9);
    // The mover visits z 5 twice, once coming from 0 and once from 7, so it joins the group of
    // equals from either side. It is left out of the comparison because its own place among them
    // is not what is tested.
    for (int z : {5, 0, 7, 5, 9}) {
        mover->SetZ(z);
        std::vector<SpatialActor*> equal;
        for (SpatialActor* child : Root().Children()) {
            if (child != mover) equal.push_back(child);
        }
        EXPECT_EQ(equal, (std::vector<SpatialActor*>{a, b, c})) << "z " << z;
    }
    // One of them goes away and comes back: it takes its place of creation again.
    b->SetZ(1);
    // Coming back from the front, b must land between a and c, not at an end of the group: equal z
    // alone does not settle the order, creation does. The mover was left at z 9 and stays last.
    b->SetZ(5);
    EXPECT_EQ(Order(Root()), (std::vector<SpatialActor*>{a, b, c, mover}));
}

// The rows share their actors and build on one another. The third child goes from z 3 to 0 while
// hidden, then from 0 to 3 while shown, passing the left one at z 1, which it overlaps in 50..100.
// The right one then goes from 2 to 4 past it, but 300..400 does not touch 50..150, so no pixel
// changes.
TEST_F(StageTest, AZChangeInvalidatesOnlyWhenItShows) {
    PaintedActor* left = AddPainted(Rect(0, 0, 100, 100), 1, 1);
    PaintedActor* right = AddPainted(Rect(300, 0, 100, 100), 2, 2);
    PaintedActor* overlapping = AddPainted(Rect(50, 50, 100, 100), 3, 3);
    struct Case {
        const char* what;
        PaintedActor* child;
        bool shown;
        int z;
        bool dirty;
    };
    const Case cases[] = {
        {"a hidden child in front of the one it overlaps", overlapping, false, 0, false},
        {"a visible child in front of the one it overlaps", overlapping, true, 3, true},
        {"a visible child past one it does not overlap", right, true, 4, false},
    };
    for (const Case& c : cases) {
        c.child->SetShown(c.shown);
        // Cleared after SetShown, so that what showing or hiding marks is not taken for the effect
        // of the z change.
        Root().ClearDirty();
        c.child->SetZ(c.z);
        EXPECT_TRUE(std::is_sorted(Root().Children().begin(), Root().Children().end(),
                                   [](const SpatialActor* a, const SpatialActor* b) { return a->OrdersBefore(*b); }))
            << c.what;
        EXPECT_EQ(!DirtyBounds().IsEmpty(), c.dirty) << c.what;
        c.child->SetShown(true);
    }
    // The z values end at 1 for the left child, 3 for the overlapping one and 4 for the right one.
    EXPECT_EQ(Order(Root()).front(), left);
}

// A picture placed away from the requested rectangle, as an image's or a
// movie cel's is: the stage goes by the area the child shows.
TEST_F(StageTest, AChildIsInvalidatedDrawnAndOverlappedWhereItsPictureLies) {
    // The requested rectangle is empty; the picture's offset and size give a shown area of
    // 110..130 on both axes. The actor behind covers 125..155, so (127, 127) is in the overlap,
    // while a stage that went by the requested rectangle would find no overlap at all.
    PaintedActor* picture = AddPainted(Rect(100, 100, 0, 0), 6, 1);
    picture->SetPicture(Point(10, 10), Size(20, 20));
    PaintedActor* behind = AddPainted(Rect(125, 125, 30, 30), 8, 2);
    refresher.RedrawAll();
    Root().ClearDirty();

    picture->Invalidate();
    EXPECT_EQ(DirtyBounds(), Rect(110, 110, 20, 20));
    // The idle pass draws and also empties the dirty region, so the bounds read after the next
    // SetZ come from that call alone.
    IdlePass();
    EXPECT_EQ(display.PixelAt(115, 115), 6);
    EXPECT_EQ(display.PixelAt(127, 127), 6) << "in front of the one behind";

    // The marked area is the whole rectangle of the child that moved in z, not just the 5 by 5
    // overlap.
    behind->SetZ(0);
    EXPECT_EQ(DirtyBounds(), Rect(125, 125, 30, 30)) << "it passed the picture it overlaps";
    IdlePass();
    EXPECT_EQ(display.PixelAt(127, 127), 8);
}

// Method 269 must agree with IsVisible both before and after the child arrives; the painted actor
// is given to the new stage, not to the root.
TEST_F(StageTest, AStageIsVisibleOnlyWithAChild) {
    StageActor* stage = AddStage(Rect(0, 0, 100, 100));
    EXPECT_FALSE(stage->IsVisible());
    EXPECT_EQ(Call(*stage, 269), ScriptValue::OfBool(0));
    AddPainted(Rect(0, 0, 10, 10), 1, 0, stage);
    EXPECT_EQ(Call(*stage, 269), ScriptValue::OfBool(1));
}

// Methods 210 and 368 adopt, 211 and 369 release. Each actor has one parent at a time, so an
// adoption also takes it out of the list of the stage it was in, which the order of the root's
// children shows.
TEST_F(StageTest, AdoptTakesAChildFromItsStageAndReleaseGivesItToTheRoot) {
    StageActor* outer = AddStage(Rect(100, 100, 200, 200));
    StageActor* inner = AddStage(Rect(10, 10, 100, 100), 0, outer);
    HotspotActor* hotspot = AddHotspot(Rect(0, 0, 10, 10));
    PaintedActor* painted = AddPainted(Rect(0, 0, 10, 10), 1);

    Call(*inner, 210, {Id(*hotspot)});
    EXPECT_EQ(hotspot->Parent(), inner);
    EXPECT_EQ(Order(Root()), (std::vector<SpatialActor*>{outer, painted}));
    // The hotspot lies inside outer by way of inner, but outer is not its direct parent, so the
    // release changes nothing.
    Call(*outer, 211, {Id(*hotspot)});
    EXPECT_EQ(hotspot->Parent(), inner) << "only the child's own stage releases it";
    Call(*inner, 369, {Id(*hotspot)});
    EXPECT_EQ(hotspot->Parent(), &Root()) << "released to the root stage, not nowhere";

    // Only placeable types are adopted, and never a stage the adopter lies in.
    Call(*inner, 368, {Id(*painted)});
    EXPECT_EQ(painted->Parent(), &Root());
    // Outer contains inner, and the root contains both. Taking either in would close a loop in the
    // tree, and walks up through the parents would not end.
    Call(*inner, 210, {Id(*outer)});
    Call(*inner, 210, {ScriptValue::OfActorId(RootStage::kActorId)});
    EXPECT_EQ(outer->Parent(), &Root());
    EXPECT_EQ(inner->Parent(), outer);
    Call(*inner, 210, {ScriptValue::OfActorId(999)});

    // A list of actor ids names each of them.
    Collection ids;
    ids.AppendCopy(Id(*hotspot));
    // By now the hotspot is back on the root, so its new parent can only come from this call with
    // a collection in place of a single id.
    Call(*outer, 368, {ScriptValue::OfCollection(ids)});
    EXPECT_EQ(hotspot->Parent(), outer);
}

TEST_F(StageTest, KeysAreOfferedToTheChildrenFromTheFront) {
    namespace bc = bytecode;
    StageActor* stage = AddStage(Rect(0, 0, 200, 200));
    // Overlapping key takers; the front one (smaller z) made last.
    HotspotActor* back = AddHotspot(Rect(0, 0, 50, 50), 2, stage);
    HotspotActor* front = AddHotspot(Rect(10, 10, 50, 50), 1, stage);
    // The back handler is declared with the value 0 and still answers key 66, so 0 does not tie it
    // to one key, whereas the front handler's 65 does. Each writes its own number to global 1: had
    // the back one also run after the front one for key 65, the global would read 2.
    test_support::AddHandler(*back, kKeyDown, bc::ValueForm::Float(0), bc::Block{bc::Assign(bc::Global(1), bc::Float(2))});
    test_support::AddHandler(*front, kKeyDown, bc::ValueForm::Float(65), bc::Block{bc::Assign(bc::Global(1), bc::Float(1))});
    router->HandleEvent(KeyEvent(kKeyDown, 65, 0));
    EXPECT_EQ(Global(1), 1) << "the front hotspot takes its key";
    router->HandleEvent(KeyEvent(kKeyDown, 66, 0));
    EXPECT_EQ(Global(1), 2) << "a key the front one does not take goes on to the one behind";
}

// A child that answers a press wherever its bounds of the moment lie, so
// only the stage's wrap copies move it.
class BoundsTarget final : public VisualActor {
public:
    using VisualActor::VisualActor;
    // Answers the press bit alone, and only if it was asked for. The target is written just on a
    // hit, so a caller goes by the returned bits to know whether the entry is its own.
    uint32_t HitTest(Point point, uint32_t wanted, HitResults& results, bool) override {
        if ((wanted & hit_bits::kPress) == 0 || !Bounds().Contains(point)) return 0;
        results.Target(hit_bits::kPress) = this;
        return hit_bits::kPress;
    }
};

// The chain's index is the depth, with the root at 0. The loop makes one stage more than the limit
// allows, and that last one is left without a parent.
TEST_F(StageTest, StagesNestOnlySoDeep) {
    std::vector<StageActor*> chain{&Root()};
    for (int level = 1; level <= StageActor::kMaxNesting + 1; ++level) {
        chain.push_back(AddStage(Rect(1, 1, 600, 400), 0, chain.back()));
    }
    EXPECT_EQ(chain[StageActor::kMaxNesting]->Parent(), chain[StageActor::kMaxNesting - 1]);
    EXPECT_EQ(chain.back()->Parent(), nullptr) << "one level too deep";
    // Nor does a stage go where its own stages would reach too deep.
    StageActor* two_levels = AddStage(Rect(0, 0, 10, 10), 0, chain[3]);
    AddStage(Rect(0, 0, 10, 10), 0, two_levels);
    // At this parent the moved stage would sit at the limit and its own child one level past it,
    // so the depth of the whole subtree counts. A refused AddChild leaves the stage where it was,
    // in chain[3].
    chain[StageActor::kMaxNesting - 1]->AddChild(two_levels);
    EXPECT_EQ(two_levels->Parent(), chain[3]);
    // One level higher the child lands exactly on the limit, which is allowed.
    chain[StageActor::kMaxNesting - 2]->AddChild(two_levels);
    EXPECT_EQ(two_levels->Parent(), chain[StageActor::kMaxNesting - 2]);
}

TEST_F(StageTest, AWrappingStageHitsAChildThroughItsCopyAcrossTheEdge) {
    StageActor* stage = AddStage(Rect(0, 0, 640, 480));
    stage->SetWrap(true, false);
    // With wrapping on and no size set, the wrap size is the stage's own size; the copies below
    // are worked out from it.
    ASSERT_EQ(stage->WrapSize(), Size(640, 480));
    BoundsTarget child(500, Context());
    child.SetRect(Rect(630, 100, 30, 30));
    stage->AddChild(&child);
    HitResults hits;
    // The child spans 630..660, and its copy 640 to the left spans -10..20, so x 10 hits it. To
    // test a copy the stage moves the child's bounds for a moment, and must put them back
    // afterwards.
    EXPECT_EQ(Root().HitTest(Point(10, 110), hit_bits::kPress, hits, false), hit_bits::kPress);
    EXPECT_EQ(hits.Target(hit_bits::kPress), &child) << "copy 4 lies at -10..20";
    EXPECT_EQ(child.Bounds(), Rect(630, 100, 30, 30)) << "set back home";
    // The copy's right edge is exclusive: x 20 is the first column past it. The same results
    // object serves all the calls, so a miss is read from the returned bits.
    EXPECT_EQ(Root().HitTest(Point(20, 110), hit_bits::kPress, hits, false), 0u);
    stage->SetWrap(false, false);
    EXPECT_EQ(Root().HitTest(Point(10, 110), hit_bits::kPress, hits, false), 0u);
    stage->SetWrap(false, true);
    // Vertically the child spans 470..500, and the copy 480 higher spans -10..20, which holds y 5.
    child.SetRect(Rect(100, 470, 30, 30));
    EXPECT_EQ(Root().HitTest(Point(110, 5), hit_bits::kPress, hits, false), hit_bits::kPress) << "copy 5";
}

// Content at its home place that is never loaded: it asks to be prepared
// wherever its bounds of the moment meet the area.
class UnloadedContent final : public VisualActor {
public:
    using VisualActor::VisualActor;
    bool IsVisible() const override { return true; }
    // Not ready wherever the bounds meet the area, which makes the stage's answer depend on the
    // copies it tries, not on any loading.
    bool IsAreaReady(const Rect& rect) override { return !Bounds().Intersects(rect); }
    // Records each call without looking at the area, so leaving out the places that do not meet it
    // is up to the stage.
    void PrepareArea(const Rect&, int) override { prepared_at.push_back(Bounds()); }

    std::vector<Rect> prepared_at;
};

TEST_F(StageTest, AnAreaAcrossTheWrapSeamMeetsTheContentAtTheStagesStart) {
    // A view's origin wraps into the stage, so what it shows past the seam
    // lies at the copies after the wrap size.
    struct Case {
        const char* what;
        bool horizontally;
        bool vertically;
        Rect area;
        std::vector<Rect> prepared_at;
    };
    // The content is 10 by 10 at the origin of a 100 by 50 stage. An area of 95..105 misses it at
    // home but meets the copy at 100..110; at the corner the copy is shifted on both axes. In the
    // fourth row -95..5 meets both the copy at -100..-90 and the home place, and the vectors are
    // compared in order, so home must come last.
    const Case cases[] = {
        {"past the right edge", true, false, Rect(95, 0, 10, 10), {Rect(100, 0, 10, 10)}},
        {"past the bottom edge", false, true, Rect(5, 45, 10, 10), {Rect(0, 50, 10, 10)}},
        {"past the corner", true, true, Rect(95, 45, 10, 10), {Rect(100, 50, 10, 10)}},
        {"the far copy first, home last", true, false, Rect(-95, 0, 100, 10), {Rect(-100, 0, 10, 10), Rect(0, 0, 10, 10)}},
        {"away from the content", true, true, Rect(40, 20, 10, 10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageActor* stage = AddStage(Rect(0, 0, 100, 50));
        stage->SetWrap(c.horizontally, c.vertically);
        UnloadedContent content(500, Context());
        content.SetRect(Rect(0, 0, 10, 10));
        stage->AddChild(&content);
        EXPECT_EQ(stage->IsAreaReady(c.area), c.prepared_at.empty());
        stage->PrepareArea(c.area, 0);
        EXPECT_EQ(content.prepared_at, c.prepared_at);
        EXPECT_EQ(content.Bounds(), Rect(0, 0, 10, 10)) << "left at home";
        // The content dies at the end of each round while the stage lives on, so it is taken out
        // first; otherwise the stage would be left with a pointer to a dead actor.
        stage->RemoveChild(&content);
    }
}

TEST_F(StageTest, AWrapSizeAtTheLimitsOfTheCoordinatesStillHitTestsAndInvalidates) {
    StageActor* stage = AddStage(Rect(0, 0, 640, 480));
    stage->SetWrap(true, true);
    // Values far below the 32-bit range are held at INT32_MIN. That number has no positive
    // counterpart in 32 bits, so plain negation or addition of the wrap size for a copy's offset
    // would overflow.
    Call(*stage, 363, {Number(-1e12), Number(-1e12)});
    ASSERT_EQ(stage->WrapSize(), Size(INT32_MIN, INT32_MIN));
    HotspotActor* hotspot = AddHotspot(Rect(0, 0, 10, 10), 0, stage);
    HitResults hits;
    EXPECT_EQ(Root().HitTest(Point(5, 5), hit_bits::kPress, hits, false), hit_bits::kPress);
    EXPECT_EQ(hits.Target(hit_bits::kPress), hotspot);
    // A point off the hotspot must still miss: a copy's offset that wrapped round to a small
    // number could bring a false hit.
    EXPECT_EQ(Root().HitTest(Point(300, 300), hit_bits::kPress, hits, false), 0u);
}

TEST_F(StageTest, ADirtyRectangleFromANestedStageIsClippedAtEachLevel) {
    StageActor* outer = AddStage(Rect(100, 100, 145, 120));
    StageActor* inner = AddStage(Rect(50, 50, 100, 100), 0, outer);
    PaintedActor* painted = AddPainted(Rect(90, -30, 40, 200), 7, 0, inner);
    Root().ClearDirty();
    painted->Invalidate();
    // Inner: (140, 20, 40, 200) cut to (50, 50, 100, 100); outer: moved by
    // (100, 100) and cut to its own bounds.
    EXPECT_EQ(DirtyBounds(), Rect(240, 150, 5, 70));
}

// The origins add up to (110, 120), so the pointer at (150, 170) reads as (40, 50) in the inner
// stage. Method 297 goes the other way and adds them: (5, 6) moves the pointer to (115, 126).
TEST_F(StageTest, AStagesMouseIsThePointersLessTheOriginsOnTheWay) {
    StageActor* outer = AddStage(Rect(100, 100, 300, 300));
    StageActor* inner = AddStage(Rect(10, 20, 100, 100), 0, outer);
    HotspotActor* hotspot = AddHotspot(Rect(0, 0, 10, 10), 0, inner);
    pointer.position = Point(150, 170);
    EXPECT_EQ(Call(*hotspot, 264), ScriptValue::OfFloat(40));
    EXPECT_EQ(Call(*hotspot, 265), ScriptValue::OfFloat(50));
    Call(*hotspot, 297, {Number(5), Number(6)});
    EXPECT_EQ(pointer.moves, (std::vector<Point>{Point(115, 126)}));
}

TEST_F(StageTest, OutsideAStageAChildAnswersNoPressButStillItsPressedAndHoveredBits) {
    StageActor* stage = AddStage(Rect(100, 100, 100, 100));
    // In root coordinates the hotspot covers 20..320, far more than its stage's 100..200, so (50,
    // 50) is on the hotspot and yet cut off by the stage.
    HotspotActor* hotspot = AddHotspot(Rect(-80, -80, 300, 300), 0, stage);
    const Point outside(50, 50);  // on the hotspot, off its stage
    HitResults hits;
    EXPECT_EQ(Root().HitTest(outside, hit_bits::kPress | hit_bits::kMove, hits, false), 0u);
    EXPECT_EQ(Root().HitTest(Point(150, 150), hit_bits::kPress, hits, false), hit_bits::kPress);

    // A pressed or hovered actor must hear of the release or the leave even when the pointer has
    // gone outside its stage, or it would stay pressed or hovered. The press bit is asked for as
    // well and must still be refused there.
    MouseRouter::SetPressedActor(hotspot);
    MouseRouter::SetHoveredActor(hotspot);
    const uint32_t wanted = hit_bits::kPress | hit_bits::kRelease | hit_bits::kLeave;
    EXPECT_EQ(Root().HitTest(outside, wanted, hits, false), hit_bits::kRelease | hit_bits::kLeave);
    EXPECT_EQ(hits.Target(hit_bits::kRelease), hotspot);
    EXPECT_EQ(hits.Target(hit_bits::kLeave), hotspot);
}

TEST_F(StageTest, TheDumpsListTheTreeFromTheBack) {
    StageActor* stage = AddStage(Rect(10, 20, 100, 100), 1);
    HotspotActor* hotspot = AddHotspot(Rect(1, 2, 3, 4), 0, stage);
    AddPainted(Rect(0, 0, 5, 5), 1, 2);
    const std::string hotspot_id = std::to_string(hotspot->Id()) + ".000000";
    ::testing::internal::CaptureStdout();
    Root().Dump(0);
    // The capture has to be ended before the next one starts, as GoogleTest allows one capture of
    // stdout at a time.
    std::string text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "Stage (aid): 2.000000 Bounds: 0.000000 0.000000 640.000000 480.000000 ZCoord: 0.000000\n");
    EXPECT_NE(text.find("\t\tVisible: True \tMouse enabled: False\n"), std::string::npos) << text;
    // The leading tab keeps the search from matching the root's own line, which starts at the
    // margin. If the painted actor's text were absent, find would return npos, which is not less
    // than any position, and the check would fail.
    EXPECT_LT(text.find("Unknown object type "), text.find("\tStage (aid)")) << "the painted actor lies behind";
    EXPECT_NE(text.find("\t\tHotspot (aid): " + hotspot_id + " Bounds: 1.000000 2.000000 3.000000 4.000000"),
              std::string::npos)
        << text;

    ::testing::internal::CaptureStdout();
    // The hotspot is indented by one tab here and by two in the full dump. Its bounds are those
    // within its stage, (1, 2), not the root's (11, 22).
    Root().DumpHotspots(0);
    text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "\tHotspot (aid): " + hotspot_id + " Bounds: 1.000000 2.000000 3.000000 4.000000 ZCoord: 0.000000\n");
}

}  // namespace
}  // namespace vardo
