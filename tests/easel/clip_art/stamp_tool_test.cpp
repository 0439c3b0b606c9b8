// The stamp tool through the canvas: the stamp rule, the centring on the
// row stride, the stamps loaded on first use, selecting, releasing and
// loading again, and the browsing draw.
#include "easel/clip_art/stamp_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "easel/folders/easel_folders.h"
#include "tests/easel/clip_art/art_fixture.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

using test_support::GridOf;
using test_support::MarkedGrid;
using test_support::PictureFile;
using test_support::PixelAt;

constexpr uint8_t kColour = 9;
constexpr uint8_t kForeground = 200;

class StampToolTest : public test_support::ArtFixture {
protected:
    StampToolTest() : ArtFixture(48, 16) {
        CurrentEaselSettings().current_colour = kColour;
        CurrentEaselSettings().foreground_colour = kForeground;
    }
    // The tool is made when the test has written its stamps.
    StampTool& Tool() {
        if (stamp_ == nullptr) {
            stamp_ = std::make_unique<StampTool>(StampsFolder(DataRoot()));
            tools.Use(*stamp_);
        }
        return *stamp_;
    }
    Rect Click(Point p) {
        Tool();
        return document.MouseDown(target, p);
    }
    // The overlay's non-zero pixels.
    std::vector<Point> Stamped() const {
        std::vector<Point> points;
        for (int32_t y = 0; y < overlay.Height(); ++y) {
            for (int32_t x = 0; x < overlay.Width(); ++x) {
                if (PixelAt(overlay, x, y) != 0) points.push_back(Point(x, y));
            }
        }
        return points;
    }

    std::unique_ptr<StampTool> stamp_;
};

TEST_F(StampToolTest, ZeroIsTransparent254TheForegroundAndAnyOtherValueTheCurrentColour) {
    Tree().Stamp("a.pic", PictureFile(PixelGrid::FromRows({{0, 254, 7}, {1, 0, 254}})));
    // Three columns, centred as four: the top left at (10 - 2, 5 - 1).
    EXPECT_EQ(Click(Point(10, 5)), Rect(7, 3, 6, 4));
    EXPECT_EQ(CurrentEaselSettings().overlay_extent, Rect(7, 3, 6, 4));
    EXPECT_EQ(Stamped(), (std::vector<Point>{Point(9, 4), Point(10, 4), Point(8, 5), Point(10, 5)}));
    EXPECT_EQ(PixelAt(overlay, 9, 4), kForeground);
    EXPECT_EQ(PixelAt(overlay, 10, 4), kColour);
    EXPECT_EQ(PixelAt(overlay, 8, 5), kColour);
    EXPECT_EQ(PixelAt(overlay, 10, 5), kForeground);
    EXPECT_TRUE(GridOf(target) == Shown());

    // The next click commits the first stamp; at the corner the stamp is cut.
    EXPECT_EQ(Click(Point(0, 0)), Rect(-3, -2, 6, 4));
    EXPECT_EQ(PixelAt(working, 9, 4), kForeground);
    EXPECT_EQ(Stamped(), (std::vector<Point>{Point(0, 0)}));
}

TEST_F(StampToolTest, AStampOfWidth30IsCentredAndDrawnOverThe32ColumnsOfItsStride) {
    // Rows of 30 pixels of colour 5, their two padding bytes 5 as well in
    // the first stamp and 0 in the second.
    for (const auto& [name, pad] : {std::pair{"a.pic", uint8_t{5}}, std::pair{"b.pic", uint8_t{0}}}) {
        const PixelGrid grid(30, 3, 5);
        Tree().Stamp(name, PictureFileBuilder()
                               .Record(PictureWords::Plain(30, 3, 32, 0))
                               .Data(EncodeRawRows(grid, 32, pad))
                               .Build());
    }
    EXPECT_EQ(Click(Point(20, 8)), Rect(3, 6, 34, 5));
    std::vector<Point> expected;
    for (int32_t y = 7; y < 10; ++y) {
        for (int32_t x = 4; x < 36; ++x) expected.push_back(Point(x, y));
    }
    EXPECT_EQ(Stamped(), expected) << "32 columns from 20 - 16";

    Tool().Select(1);
    FillImage(working, 255);
    document.DiscardOverlay(target);
    EXPECT_EQ(Click(Point(20, 8)), Rect(3, 6, 34, 5)) << "centred on the stride still";
    expected.clear();
    for (int32_t y = 7; y < 10; ++y) {
        for (int32_t x = 4; x < 34; ++x) expected.push_back(Point(x, y));
    }
    EXPECT_EQ(Stamped(), expected) << "the padding of 0 is transparent";
}

TEST_F(StampToolTest, StampsLoadOnFirstUseInTheListingsOrderAndLeaveOutWhatIsNoPicture) {
    Tree()
        .Stamp("b.pic", PictureFile(MarkedGrid(6, 2, 7)))
        .Stamp("a.pic", PictureFile(MarkedGrid(2, 5, 7)))
        .Stamp("c.txt", std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'})
        .Folder("clipart/stamps/d");
    StampTool& stamp = Tool();
    EXPECT_FALSE(stamp.IsLoaded());
    EXPECT_EQ(stamp.Count(), 0);
    stamp.Load();
    EXPECT_EQ(stamp.Count(), 2);
    EXPECT_EQ(stamp.LargestSize(), Size(6, 5)) << "the largest width and height, of different stamps";
    // Browsing draws the stamps by index into any bitmap.
    MemoryBitmap browse;
    EaselDocumentBase::AllocateImage(browse, Size(16, 16));
    FillImage(browse, 0);
    EXPECT_EQ(stamp.Draw(0, browse, Point(8, 8)), Rect(5, 5, 6, 7)) << "a.pic: 2 x 5, centred as 4 x 5";
    EXPECT_EQ(PixelAt(browse, 7, 6), kColour);
    EXPECT_EQ(PixelAt(browse, 6, 6), 0) << "its pixel of 0";
    for (const int32_t index : {2, -1}) EXPECT_TRUE(stamp.Draw(index, browse, Point(8, 8)).IsEmpty()) << index;
}

TEST_F(StampToolTest, ReleaseKeepsTheCurrentStampForAClickAfterTheFolderEmptied) {
    Tree().Stamp("a.pic", PictureFile(PixelGrid(4, 1, 7))).Stamp("b.pic", PictureFile(PixelGrid(8, 1, 7)));
    StampTool& stamp = Tool();
    stamp.Select(1);
    EXPECT_EQ(stamp.CurrentIndex(), 1);
    // Past the stamps, nothing changes.
    for (const int32_t index : {2, 40, -1}) {
        stamp.Select(index);
        EXPECT_EQ(stamp.CurrentIndex(), 1) << index;
    }
    stamp.Release();
    EXPECT_EQ(stamp.Count(), 0);

    // The next click loads the list again, and stamps the current index's.
    EXPECT_EQ(Click(Point(20, 8)), Rect(15, 7, 10, 3));
    EXPECT_EQ(stamp.Count(), 2);
    stamp.Release();
    std::filesystem::remove_all(RootPath() / "clipart" / "stamps");
    // Nothing to load: the stamp kept from before the release.
    EXPECT_EQ(Click(Point(10, 3)), Rect(5, 2, 10, 3));
    EXPECT_EQ(Stamped().size(), 8u);
    EXPECT_EQ(stamp.Count(), 0);
}

TEST_F(StampToolTest, WithoutAnyStampAClickDrawsNothing) {
    for (const bool folder_exists : {false, true}) {
        SCOPED_TRACE(folder_exists ? "an empty folder" : "no folder");
        if (folder_exists) Tree().Folder("clipart/stamps");
        stamp_.reset();
        EXPECT_TRUE(Click(Point(10, 5)).IsEmpty());
        EXPECT_EQ(Stamped(), std::vector<Point>{});
        Tool().Select(0);
        EXPECT_EQ(Tool().Count(), 0);
        EXPECT_TRUE(Click(Point(10, 5)).IsEmpty());
    }
    // A tool without a folder loads nothing either.
    StampTool rootless{std::string()};
    tools.Use(rootless);
    EXPECT_TRUE(document.MouseDown(target, Point(3, 3)).IsEmpty());
}

}  // namespace
}  // namespace vardo
