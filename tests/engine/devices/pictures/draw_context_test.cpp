/*
 * Checks how a drawing context keeps one clip region per nesting depth, together with an origin
 * that moves what is drawn. Clip rectangles are given relative to the origin and stored in target
 * coordinates, and a nested level can only narrow the clip of the level around it. DrawingLevel
 * and DrawingArea enter a depth when constructed and leave it at the end of their scope, so the
 * tests use braces to control the order. Pixels read back from the target show which part of a
 * bitmap passed the clip. The two growing containers, RectList and PointStack, are tested first.
 */
#include "engine/devices/pictures/draw_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/blit.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

// Copies the rectangles into a vector so that a whole clip can be compared, order included, in one
// expectation.
std::vector<Rect> RectsOf(const RectList& list) { return std::vector<Rect>(list.begin(), list.end()); }

// Fills whole rows, padding included. The stride is narrowed to 16 bits, so the width must stay
// small enough for its stride to fit. The product is taken as size_t to keep it from overflowing
// 32 bits.
std::unique_ptr<MemoryBitmap> RawBitmap(int32_t width, int32_t height, uint8_t fill) {
    const int32_t stride = RowStride(width);
    return std::make_unique<MemoryBitmap>(BitmapInfo{width, height, BitmapType::kRaw, static_cast<int16_t>(stride)},
                                          std::make_unique<PixelBuffer>(static_cast<size_t>(stride) * height, fill));
}

TEST(RectListTest, AppendGrowsAFullListToTwiceItsCapacityAndAtLeastThree) {
    RectList three(3);
    for (int i = 0; i < 3; ++i) three.Append(Rect(i, 0, 1, 1));
    EXPECT_EQ(three.Capacity(), 3);
    three.Append(Rect(3, 0, 1, 1));
    EXPECT_EQ(three.Capacity(), 6);
    EXPECT_EQ(three[3], Rect(3, 0, 1, 1));

    // Doubling alone would leave a capacity of 0 at 0, which is why the minimum of three matters
    // here.
    RectList none(0);
    EXPECT_EQ(none.Capacity(), 0);
    none.Append(Rect(1, 1, 1, 1));
    EXPECT_EQ(none.Capacity(), 3);
}

TEST(PointStackTest, PushesAtTheEndAndPopsFromEitherEnd) {
    PointStack stack(2);
    stack.Push(Point(1, 1));
    stack.Push(Point(2, 2));
    stack.Push(Point(3, 3));
    // The third push finds the stack full at 2 and doubles it to 4.
    EXPECT_EQ(stack.Capacity(), 4);
    EXPECT_EQ(stack.PopFront(), Point(1, 1));
    EXPECT_EQ(stack.PopBack(), Point(3, 3));
    EXPECT_EQ(stack.Count(), 1);
}

class DrawContextTest : public ::testing::Test {
protected:
    void SetUp() override { context_.SetTarget(target_.get()); }

    // Declared before the context, which is given a raw pointer to it: members are destroyed in
    // reverse order, so the bitmap outlives the context.
    std::unique_ptr<MemoryBitmap> target_ = RawBitmap(640, 480, 0);
    DrawContext context_;
};

TEST_F(DrawContextTest, NoClipAtDepthZeroOrWithoutATarget) {
    EXPECT_EQ(context_.GetClip(), nullptr);
    EXPECT_TRUE(context_.IsClipEmpty());
    EXPECT_FALSE(context_.IsRectVisible(Rect(0, 0, 10, 10)));
    DrawContext untargeted;
    // A depth alone is not enough: without a target there is no size to frame a region with, so
    // both clips stay null.
    untargeted.SetDepth(2);
    EXPECT_EQ(untargeted.GetClip(), nullptr);
    EXPECT_EQ(untargeted.GetParentClip(), nullptr);
    EXPECT_TRUE(untargeted.IsClipEmpty());
}

TEST_F(DrawContextTest, GetClipMakesARegionForEveryDepthUpToTheCurrent) {
    context_.SetDepth(3);
    // One call at depth 3 creates the regions for depths 1 and 2 as well. They start without
    // rectangles, so nothing is visible until a clip is set.
    DirtyRegion* const clip = context_.GetClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(context_.ClipRegionCount(), 3);
    EXPECT_EQ(clip->Frame(), Rect(0, 0, 640, 480));
    EXPECT_TRUE(clip->Rects().IsEmpty());
    DirtyRegion* const parent = context_.GetParentClip();
    ASSERT_NE(parent, nullptr);
    EXPECT_NE(parent, clip);
    EXPECT_TRUE(parent->Rects().IsEmpty());
    context_.SetDepth(1);
    // Depth 1 is the outermost level with a clip, so it has no parent.
    EXPECT_EQ(context_.GetParentClip(), nullptr);
    EXPECT_EQ(context_.ClipRegionCount(), 3) << "lower levels keep their regions";
}

TEST_F(DrawContextTest, DropClipsIfResizedFreesRegionsFramedForAnotherSize) {
    context_.SetDepth(2);
    // Called for its side effect: it creates the two regions that the rest of the test keeps or
    // drops.
    context_.GetClip();
    auto same_size = RawBitmap(640, 480, 0);
    context_.SetTarget(same_size.get());
    context_.DropClipsIfResized();
    // A different bitmap of equal size keeps the regions, since the size decides and not the
    // bitmap's identity.
    EXPECT_EQ(context_.ClipRegionCount(), 2);

    auto smaller = RawBitmap(320, 200, 0);
    context_.SetTarget(smaller.get());
    context_.DropClipsIfResized();
    EXPECT_EQ(context_.ClipRegionCount(), 0);
    EXPECT_EQ(context_.GetClip()->Frame(), Rect(0, 0, 320, 200));
}

TEST_F(DrawContextTest, SetClipAndIntersectClipFollowTheOrigin) {
    context_.SetDepth(1);
    Region area;
    area.UniteBounds(Rect(10, 10, 20, 20));
    context_.SetClip(area);
    EXPECT_EQ(RectsOf(context_.GetClip()->Rects()), std::vector<Rect>{Rect(10, 10, 20, 20)});
    context_.SetOrigin(Point(100, 50));
    context_.SetClip(area);
    EXPECT_EQ(RectsOf(context_.GetClip()->Rects()), std::vector<Rect>{Rect(110, 60, 20, 20)});
    EXPECT_TRUE(context_.IsRectVisible(Rect(25, 25, 10, 10)));
    // The rectangle moves to (130, 60), while the clip covers x from 110 up to but not including
    // 130.
    EXPECT_FALSE(context_.IsRectVisible(Rect(30, 10, 5, 5))) << "touches only the edge once moved";
    // The origin moves this to x 115..214, y 50..64. Its overlap with the clip at x 110..129, y
    // 60..79 is the 15 by 5 rectangle expected next.
    context_.IntersectClip(Rect(15, 0, 100, 15));
    EXPECT_EQ(RectsOf(context_.GetClip()->Rects()), std::vector<Rect>{Rect(115, 60, 15, 5)});
    context_.ClearClip();
    EXPECT_TRUE(context_.IsClipEmpty());
}

TEST_F(DrawContextTest, NestedLevelsClipAndMoveTheirChildren) {
    auto picture = RawBitmap(10, 10, 7);
    {
        DrawingLevel stage(context_, Rect(100, 100, 200, 200));
        ASSERT_TRUE(stage.DrawsChildren());
        EXPECT_EQ(context_.Depth(), 1);
        EXPECT_EQ(context_.Origin(), Point(100, 100));
        {
            // Bounds in the stage's coordinates, partly outside it.
            DrawingLevel inner(context_, Rect(195, 195, 50, 50));
            ASSERT_TRUE(inner.DrawsChildren());
            EXPECT_EQ(context_.Depth(), 2);
            EXPECT_EQ(context_.Origin(), Point(295, 295));
            // The inner bounds start at 100 + 195 = 295 and the stage ends before 300, which
            // leaves 5 of the 50 pixels each way.
            EXPECT_EQ(RectsOf(context_.GetClip()->Rects()), std::vector<Rect>{Rect(295, 295, 5, 5)});
            DrawBitmap(Point(-3, -3), *picture, 1.0, &context_, nullptr);
            {
                // Wholly outside the level above: its children are not drawn.
                DrawingLevel empty(context_, Rect(100, 100, 10, 10));
                EXPECT_FALSE(empty.DrawsChildren());
                EXPECT_EQ(context_.Depth(), 3);
                // An empty level still takes a depth, which its end gives back, but it leaves the
                // origin where it was instead of moving it to (395, 395).
                EXPECT_EQ(context_.Origin(), Point(295, 295));
            }
            EXPECT_EQ(context_.Depth(), 2);
            EXPECT_EQ(RectsOf(context_.GetClip()->Rects()), std::vector<Rect>{Rect(295, 295, 5, 5)});
        }
        EXPECT_EQ(context_.Origin(), Point(100, 100));
        EXPECT_EQ(RectsOf(context_.GetClip()->Rects()), std::vector<Rect>{Rect(100, 100, 200, 200)});
    }
    EXPECT_EQ(context_.Depth(), 0);
    EXPECT_EQ(context_.Origin(), Point(0, 0));
    // Leaving the levels lowers the depth without freeing their regions, so the three remain for
    // later drawing.
    EXPECT_EQ(context_.ClipRegionCount(), 3);
    // The picture at (292, 292) showed only inside the inner clip (295..299).
    EXPECT_EQ(target_->GetPixel(Point(295, 295)), 7);
    EXPECT_EQ(target_->GetPixel(Point(299, 299)), 7);
    EXPECT_EQ(target_->GetPixel(Point(294, 296)), 0);
    EXPECT_EQ(target_->GetPixel(Point(300, 296)), 0);
}

TEST_F(DrawContextTest, ALevelWithoutATargetLeavesTheLevelAroundItAlone) {
    DrawingLevel stage(context_, Rect(0, 0, 640, 480));
    // Takes the target away while the stage is still open, so that the inner level is entered
    // without one.
    context_.SetTarget(nullptr);
    {
        DrawingLevel inner(context_, Rect(0, 0, 10, 10));
        EXPECT_FALSE(inner.DrawsChildren());
    }
    // The inner level has ended by now. Had it lowered the depth without having raised it, the
    // stage's own level would be lost and this would read 0.
    EXPECT_EQ(context_.Depth(), 1);
    context_.SetTarget(target_.get());
}

TEST_F(DrawContextTest, ADrawingAreaClipsToItsRegion) {
    auto picture = RawBitmap(20, 20, 5);
    Region area;
    area.UniteBounds(Rect(4, 4, 2, 2));
    {
        DrawingArea drawing(context_, area);
        EXPECT_EQ(context_.Depth(), 1);
        DrawBitmap(Point(0, 0), *picture, 1.0, &context_, nullptr);
    }
    EXPECT_EQ(context_.Depth(), 0);
    EXPECT_EQ(target_->GetPixel(Point(4, 4)), 5);
    EXPECT_EQ(target_->GetPixel(Point(5, 5)), 5);
    EXPECT_EQ(target_->GetPixel(Point(6, 5)), 0);
    EXPECT_EQ(target_->GetPixel(Point(3, 4)), 0);
}

TEST_F(DrawContextTest, DrawingAtDepthZeroDrawsNothing) {
    auto picture = RawBitmap(4, 4, 9);
    DrawBitmap(Point(0, 0), *picture, 1.0, &context_, nullptr);
    EXPECT_EQ(target_->GetPixel(Point(1, 1)), 0);
    // Drawing at depth 0 must not create a region as a side effect either.
    EXPECT_EQ(context_.ClipRegionCount(), 0);
}

}  // namespace
}  // namespace vardo
