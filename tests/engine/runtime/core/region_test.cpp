/*
 * Tests rectangle lists, a region that reduces everything added to one bounding rectangle, and a
 * dirty region tied to a frame. The dirty region takes rectangles in the frame's coordinate space,
 * clips them to the frame and stores them relative to its top left corner. Its queries and clips
 * take the outer coordinates too, while Rects and Bounds answer in relative ones. An empty list
 * and a list holding one empty rectangle are different states, and the tests tell them apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/core/dirty_region.h"
#include "engine/runtime/core/region.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

// Copies into a vector so that whole lists can be compared with one EXPECT_EQ.
std::vector<Rect> RectsOf(const RectList& list) { return std::vector<Rect>(list.begin(), list.end()); }

TEST(RegionTest, StartsEmptyAndEmptyRectanglesChangeNothing) {
    Region region;
    EXPECT_EQ(region.Bounds(), Rect());
    EXPECT_TRUE(region.Rects().IsEmpty());
    EXPECT_EQ(region.Rects().Capacity(), 5);
    // A rectangle without width has no area, so its position must not pull the bounds towards (10,
    // 10).
    region.UniteBounds(Rect(10, 10, 0, 5));
    EXPECT_EQ(region.Bounds(), Rect());
    EXPECT_TRUE(region.Rects().IsEmpty());
}

TEST(RegionTest, EveryChangeLeavesTheBoundsAsTheOneRectangle) {
    Region region;
    region.UniteBounds(Rect(10, 10, 5, 5));
    EXPECT_EQ(RectsOf(region.Rects()), std::vector<Rect>{Rect(10, 10, 5, 5)});
    region.UniteBounds(Rect(30, 0, 10, 2));
    // The union spans x 10 to 40 and y 0 to 15, which includes area that neither rectangle
    // covered.
    EXPECT_EQ(region.Bounds(), Rect(10, 0, 30, 15));
    EXPECT_EQ(RectsOf(region.Rects()), std::vector<Rect>{Rect(10, 0, 30, 15)});

    region.Offset(Point(-10, 5));
    EXPECT_EQ(RectsOf(region.Rects()), std::vector<Rect>{Rect(0, 5, 30, 15)});

    // The bounds are now x 0 to 30 and y 5 to 20, so the overlap starts at (20, 10) and ends at
    // (30, 20).
    region.IntersectRect(Rect(20, 10, 100, 100));
    EXPECT_EQ(RectsOf(region.Rects()), std::vector<Rect>{Rect(20, 10, 10, 10)});

    // Missing the bounds leaves one empty rectangle, not an empty list.
    region.IntersectRect(Rect(500, 500, 10, 10));
    EXPECT_EQ(region.Bounds(), Rect());
    EXPECT_EQ(RectsOf(region.Rects()), std::vector<Rect>{Rect()});

    // Unlike an intersection that misses, Clear leaves no rectangle in the list.
    region.Clear();
    EXPECT_TRUE(region.Rects().IsEmpty());
}

TEST(RegionTest, IntersectsBoundsIgnoresTouchingEdges) {
    Region region;
    region.UniteBounds(Rect(10, 10, 10, 10));
    EXPECT_TRUE(region.IntersectsBounds(Rect(19, 19, 5, 5)));
    // Right and bottom edges are exclusive: the region covers x 10 to 19, so 19 hits and 20 does
    // not.
    EXPECT_FALSE(region.IntersectsBounds(Rect(20, 10, 5, 5)));
    EXPECT_FALSE(region.IntersectsBounds(Rect(0, 0, 10, 10)));
    EXPECT_FALSE(Region().IntersectsBounds(Rect(0, 0, 10, 10)));
}

TEST(RectListTest, AssignCopiesTheRectangles) {
    RectList source;
    source.Append(Rect(1, 2, 3, 4));
    source.Append(Rect(5, 6, 7, 8));
    RectList target(10);
    target.Append(Rect(9, 9, 9, 9));
    target.Assign(source);
    EXPECT_EQ(RectsOf(target), RectsOf(source));
    // Assign replaces the contents but keeps the target's own capacity, not the source's 5.
    EXPECT_EQ(target.Capacity(), 10);
}

// Frame at (100, 50), 200 x 100; the region is kept relative to (100, 50).
class DirtyRegionTest : public ::testing::Test {
protected:
    const Rect frame_{100, 50, 200, 100};
    // Built from frame_, which must stay declared above it because members are initialised in
    // declaration order.
    DirtyRegion region_{frame_};
};

TEST_F(DirtyRegionTest, AddRectTable) {
    struct Case {
        const char* name;
        Rect added;
        std::vector<Rect> rects;  // relative to the frame
    };
    const Case cases[] = {
        {"inside", Rect(110, 60, 10, 10), {Rect(10, 10, 10, 10)}},
        {"clipped to the frame", Rect(90, 40, 20, 20), {Rect(0, 0, 10, 10)}},
        {"whole frame", Rect(0, 0, 1000, 1000), {Rect(0, 0, 200, 100)}},
        {"outside", Rect(0, 0, 50, 50), {}},
        {"touching the frame's edge", Rect(300, 60, 10, 10), {}},
        {"no width", Rect(150, 60, 0, 10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirtyRegion region(frame_);
        region.AddRect(c.added);
        // In the clipped case, (90, 40) to (110, 60) is cut to start at (100, 50), and subtracting
        // the frame's origin gives (0, 0, 10, 10).
        EXPECT_EQ(RectsOf(region.Rects()), c.rects);
        EXPECT_EQ(region.Frame(), frame_);
    }
}

TEST_F(DirtyRegionTest, AddListUnitesEveryRectangle) {
    RectList list;
    list.Append(Rect(110, 60, 10, 10));
    list.Append(Rect(0, 0, 5, 5));  // outside: ignored
    list.Append(Rect(150, 80, 10, 10));
    region_.AddList(list);
    // The two rectangles inside become (10, 10) to (20, 20) and (50, 30) to (60, 40), whose union
    // is 50 by 30.
    EXPECT_EQ(RectsOf(region_.Rects()), std::vector<Rect>{Rect(10, 10, 50, 30)});

    region_.AddList(region_.Rects());  // its own list: unchanged
    EXPECT_EQ(RectsOf(region_.Rects()), std::vector<Rect>{Rect(10, 10, 50, 30)});
}

TEST_F(DirtyRegionTest, IntersectsInFrameCoordinates) {
    region_.AddRect(Rect(110, 60, 10, 10));
    // (115, 65) is (15, 15) relative to the frame, inside the stored 10 to 20 range.
    EXPECT_TRUE(region_.Intersects(Rect(115, 65, 1, 1)));
    EXPECT_FALSE(region_.Intersects(Rect(10, 10, 10, 10))) << "the region's own coordinates do not apply";
    EXPECT_FALSE(region_.Intersects(Rect(120, 60, 5, 5))) << "touching edge";
    EXPECT_FALSE(DirtyRegion(frame_).Intersects(frame_));
}

TEST_F(DirtyRegionTest, ClipToTable) {
    struct Case {
        const char* name;
        bool start_empty;
        Rect clip;
        std::vector<Rect> rects;  // relative to the frame
    };
    const std::vector<Rect> start = {Rect(10, 10, 100, 50)};  // (110, 60, 100, 50) in the frame's space
    const Case cases[] = {
        {"empty region stays empty", true, Rect(120, 70, 10, 10), {}},
        {"the frame itself changes nothing", false, frame_, start},
        {"a cover of the frame changes nothing", false, Rect(0, 0, 1000, 1000), start},
        {"missing the frame clears", false, Rect(0, 0, 20, 20), {}},
        {"partial overlap intersects", false, Rect(150, 50, 200, 30), {Rect(50, 10, 60, 20)}},
        {"inside the frame but off the region", false, Rect(280, 130, 10, 10), {Rect()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirtyRegion region(frame_);
        if (!c.start_empty) region.AddRect(Rect(110, 60, 100, 50));
        region.ClipTo(c.clip);
        // For the partial overlap, the clip becomes (50, 0) to (250, 30), which meets (10, 10) to
        // (110, 60) in (50, 10, 60, 20). A clip outside the frame empties the list, whereas one
        // inside the frame that misses the region leaves one empty rectangle.
        EXPECT_EQ(RectsOf(region.Rects()), c.rects);
    }
}

TEST_F(DirtyRegionTest, ClearAndCopy) {
    region_.AddRect(Rect(110, 60, 10, 10));
    DirtyRegion copy(Rect(0, 0, 640, 480));
    // Assignment takes over the frame as well as the rectangles, since relative coordinates mean
    // nothing without their frame.
    copy = region_;
    EXPECT_EQ(copy.Frame(), frame_);
    EXPECT_EQ(RectsOf(copy.Rects()), RectsOf(region_.Rects()));
    EXPECT_EQ(copy.Bounds(), Rect(10, 10, 10, 10));
    region_.Clear();
    EXPECT_TRUE(region_.Rects().IsEmpty());
    EXPECT_EQ(region_.Bounds(), Rect());
    // The copy owns its rectangles, so clearing the source does not reach it.
    EXPECT_FALSE(copy.Rects().IsEmpty());
}

}  // namespace
}  // namespace vardo
