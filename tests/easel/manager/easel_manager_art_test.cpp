// The manager's ready-made pictures over a data root of the test's own:
// the stamp and clip-art operations act only while their tool is current,
// clip art placed through the manager floats under the selection tool, and
// the ideas of a class are drawn in turn, the first again past the last.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "easel/manager/easel_manager.h"
#include "easel/selection/selection_tool.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/support/easel_data_tree.h"
#include "tests/support/geometry_printers.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using test_support::PixelAt;

constexpr Size kPage(40, 30);
constexpr int32_t kCards = 1;

// The picture is one colour except for its top left pixel, which is 0. Drawing leaves colour 0
// out, so that corner shows the canvas beneath, and the tests read the pixel one right and one
// down from it for the colour.
std::vector<uint8_t> PictureFile(Size size, uint8_t colour) {
    PixelGrid grid(size.width, size.height, colour);
    grid.At(0, 0) = 0;
    return RawPictureFile(grid, RowStride(size.width));
}

class EaselManagerArtTest : public ::testing::Test {
protected:
    EaselManagerArtTest() {
        CurrentEaselSettings() = EaselSettings{};
        EaselDocumentBase::AllocateImage(target, kPage);
        FillImage(target, 0);
        EaselDocumentBase::AllocateImage(browse, Size(20, 10));
        // The browsing canvas starts at 1, a colour no picture here uses, so a pixel that still
        // reads 1 was not drawn on.
        FillImage(browse, 1);
        // The manager member is already built when these files are written, so the tests rely on
        // the pictures being looked up at the later calls.
        test_support::EaselDataTree(root_.Path())
            .Stamp("a.pic", PictureFile(Size(3, 2), 7))
            .Stamp("b.pic", PictureFile(Size(9, 4), 7))
            .ClipArt("animals", "cat.pic", PictureFile(Size(6, 5), 20))
            .ClipArt("animals", "dog.pic", PictureFile(Size(4, 4), 21))
            .Idea("cards", "1.pic", PictureFile(Size(2, 2), 31))
            .Idea("cards", "2.pic", PictureFile(Size(2, 2), 32))
            .Idea("cards", "3.pic", PictureFile(Size(2, 2), 33));
    }
    ~EaselManagerArtTest() override { CurrentEaselSettings() = EaselSettings{}; }

    EaselDocument& Open() {
        manager.OpenNewDocument(255, 254, kPage, 0, 0, 1, Ruling::kNone);
        // The reference is good only until the manager opens another drawing or deletes this one.
        return *manager.Document();
    }
    // A drawing must be open first, since the tool change goes through the document.
    void Select(int32_t code) { manager.Document()->SelectTool(target, code); }

    // Members are built in this order: the folder, then the prefixes that name it, then the
    // manager, which must find the prefixes in place. They end in reverse, so the manager goes
    // while its bitmaps and folder still exist.
    test_support::TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{(root_.Path().string() + "/").c_str(), nullptr};
    MemoryBitmap target;
    MemoryBitmap browse;
    EaselManager manager;
};

TEST_F(EaselManagerArtTest, StampAndClipArtOperationsActOnlyWhileTheirToolIsCurrent) {
    EaselDocument& drawing = Open();
    // The last check reads pixel (6, 6) of the browsing canvas, so the canvas must be all 1 again
    // before each call.
    const auto answers_nothing = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(manager.StampCount(), 0);
        EXPECT_EQ(manager.StampSize(), Size());
        EXPECT_TRUE(manager.DrawStamp(0, browse, Point(5, 5)).IsEmpty());
        EXPECT_EQ(manager.ClipArtCount(), 0);
        EXPECT_EQ(manager.ClipArtSize(), Size());
        EXPECT_TRUE(manager.DrawClipArt(0, browse, Point(5, 5), 1).IsEmpty());
        EXPECT_TRUE(manager.SelectClipArt(0, drawing, target).IsEmpty());
        EXPECT_EQ(PixelAt(browse, 6, 6), 1) << "nothing drawn";
    };
    // Under the disc brush nothing loads or changes.
    manager.LoadStamps();
    manager.SetClipArtCache(0, 4);
    manager.SelectStamp(1);
    manager.ReleaseStamps();
    manager.ReleaseClipArt();
    answers_nothing("the disc brush");

    Select(15);
    manager.LoadStamps();
    EXPECT_EQ(manager.StampCount(), 2);
    EXPECT_EQ(manager.StampSize(), Size(9, 4));
    // Picture 1 is b.pic, 9 by 4. Its file holds colour 7 but the canvas receives 3: a stamp
    // supplies the shape and the settings supply the colour.
    EXPECT_EQ(manager.DrawStamp(1, browse, Point(10, 5)), Rect(3, 2, 14, 6));
    EXPECT_EQ(PixelAt(browse, 6, 4), 3) << "in the current colour";
    FillImage(browse, 1);
    // The stamps stay loaded under another tool, and answer nothing there.
    Select(2);
    answers_nothing("the pen, after the stamps were loaded");

    Select(12);
    manager.SetClipArtCache(0, 4);
    EXPECT_EQ(manager.ClipArtCount(), 2);
    // The size is 288 by 288 although the two pictures are 6 by 5 and 4 by 4, so it does not come
    // from the files.
    EXPECT_EQ(manager.ClipArtSize(), Size(288, 288));
    // The answer is the picture's area with one pixel more on each side: 4 by 4 at (2, 2) becomes
    // 6 by 6 at (1, 1).
    EXPECT_EQ(manager.DrawClipArt(1, browse, Point(2, 2), 1), Rect(1, 1, 6, 6));
    EXPECT_EQ(PixelAt(browse, 3, 3), 21);
    FillImage(browse, 1);
    // Only category 0, "animals", has a folder in this tree, so the change to category 4 empties
    // the list.
    manager.SetClipArtCategory(4);
    EXPECT_EQ(manager.ClipArtCount(), 0);
    Select(13);
    answers_nothing("the text tool");
}

TEST_F(EaselManagerArtTest, ClipArtPlacedThroughTheManagerFloatsUnderTheSelectionTool) {
    EaselDocument& drawing = Open();
    Select(12);
    manager.SetClipArtCache(0, 1);
    // The 6 by 5 picture lands at (0, 0), and the margin of one pixel is not cut at the canvas's
    // edge: hence -1, -1 and 8 by 7.
    EXPECT_EQ(manager.SelectClipArt(0, drawing, target), Rect(-1, -1, 8, 7));
    EXPECT_EQ(manager.CurrentToolCode(), 14);
    // The cast to a reference throws if another tool is current, so a wrong tool ends the test
    // here. The reference follows the live tool, which lets the state be read again after the
    // scaling.
    const auto& selection = dynamic_cast<const SelectionTool&>(manager.CurrentTool());
    EXPECT_EQ(selection.State(), SelectionState::kFloatingPicture);
    EXPECT_EQ(selection.Selection(), Rect(0, 0, 6, 5));
    EXPECT_EQ(PixelAt(target, 1, 1), 20);
    EXPECT_EQ(manager.ClipArtCount(), 0) << "clip art is no longer current";

    // The scale and undo of the picture go through the selection tool.
    EXPECT_FALSE(manager.ScaleSelection(drawing, target, -2).IsEmpty());
    EXPECT_EQ(selection.State(), SelectionState::kPictureHalfSize);
    // The manager can end while the selection holds the picture.
}

TEST_F(EaselManagerArtTest, IdeasAreDrawnInTurnAndPastTheLastTheFirstAgain) {
    EXPECT_EQ(manager.IdeaCount(kCards), 3);
    // The index grows with each draw and does not wrap. Draws 0 to 2 show the three pictures; from
    // index 3 on the first is shown each time. Wrapping by the count would give 32 at index 4,
    // where 31 is expected.
    const std::vector<uint8_t> shown_colours = {31, 32, 33, 31, 31, 31};
    for (size_t draw = 0; draw < shown_colours.size(); ++draw) {
        SCOPED_TRACE(draw);
        FillImage(browse, 1);
        EXPECT_EQ(manager.DrawIdea(kCards, browse, Point(3, 4)), Rect(0, 0, 20, 10)) << "the whole canvas";
        EXPECT_EQ(PixelAt(browse, 4, 5), shown_colours[draw]);
        EXPECT_EQ(PixelAt(browse, 3, 4), 1) << "colour 0 leaves the canvas as it was";
        EXPECT_EQ(manager.GetIdeaIndex(kCards), draw + 1);
    }
    EXPECT_EQ(manager.GetIdeaIndex(kCards + 1), 0) << "each class has its own index";
    // At the canvas's edge the idea is cut.
    EXPECT_EQ(manager.DrawIdea(kCards, browse, Point(19, 9)), Rect(0, 0, 20, 10));

    for (const int32_t easel_class : {8, -1}) {
        EXPECT_EQ(manager.IdeaCount(easel_class), 0);
        EXPECT_EQ(manager.GetIdeaIndex(easel_class), 0);
    }
    // A class whose folder is missing: nothing drawn, the index moves on.
    FillImage(browse, 1);
    EXPECT_EQ(manager.IdeaCount(3), 0);
    EXPECT_EQ(manager.DrawIdea(3, browse, Point(3, 4)), Rect(0, 0, 20, 10));
    EXPECT_EQ(PixelAt(browse, 4, 5), 1);
    EXPECT_EQ(manager.GetIdeaIndex(3), 1);
    // A class outside 0 to 7 has no pictures and no index, but drawing it still answers the whole
    // canvas.
    EXPECT_EQ(manager.DrawIdea(8, browse, Point(3, 4)), Rect(0, 0, 20, 10));
}

}  // namespace
}  // namespace vardo
