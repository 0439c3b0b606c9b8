// The clip-art tool over a category of seven files, one of them no
// picture: the count and size, the pages loaded through the index map, the
// browsing draw at each factor, and placing a picture through the
// selection tool, floating or (a border) drawn where it lands.
#include "easel/clip_art/clip_art_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "easel/selection/selection_tool.h"
#include "tests/easel/clip_art/art_fixture.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

using test_support::MarkedGrid;
using test_support::PictureFile;
using test_support::PixelAt;
using Files = std::vector<int32_t>;

// The numbers 0 and 2 are categories, and the constructor puts their files into the folders
// animals and borders. The 3 is a file's index inside animals: the fourth name, d.txt.
constexpr int32_t kAnimals = 0;
constexpr int32_t kBorders = 2;
constexpr int32_t kNotAPicture = 3;

// File k: (k + 2) x 3 of colour 10 + k, its top-left pixel 0.
PixelGrid GridOfFile(int32_t k) { return MarkedGrid(k + 2, 3, static_cast<uint8_t>(10 + k)); }

// The canvas is 40 x 24, the size of the one border picture, so a placed border covers it to the
// last pixel. The base class owns the temporary folder and is built first, which is why DataRoot()
// can already be handed to clip_art.
class ClipArtToolTest : public test_support::ArtFixture {
protected:
    ClipArtToolTest() : ArtFixture(40, 24), clip_art(DataRoot()) {
        test_support::EaselDataTree tree = Tree();
        const std::string names = "abcdefg";
        for (int32_t k = 0; k < 7; ++k) {
            // The letters run in order, so file k is also entry k of an alphabetical listing:
            // a.pic is 0 and g.pic is 6. The text file keeps index 3, which leaves a gap in the
            // pictures but not in the count.
            const std::string name = std::string(1, names[k]) + (k == kNotAPicture ? ".txt" : ".pic");
            tree.ClipArt("animals", name,
                         k == kNotAPicture ? std::vector<uint8_t>{'t', 'e', 'x', 't'} : PictureFile(GridOfFile(k)));
        }
        tree.ClipArt("borders", "frame.pic", PictureFile(MarkedGrid(40, 24, 50)));
        // The clip-art tool starts as the current tool and the selection tool is merely added, so
        // a successful Place has to switch tools, and the tests can tell whether it did.
        tools.Use(clip_art);
        tools.Add(selection);
    }

    Rect Place(int32_t index) { return clip_art.Place(Context(), tools, selection, index); }

    ClipArtTool clip_art;
    SelectionTool selection;
};

TEST_F(ClipArtToolTest, ACategoryIsCountedWholeAndLoadedAPageAtATimeThroughTheIndexMap) {
    EXPECT_EQ(clip_art.Category(), ClipArtTool::kNoCategory);
    clip_art.Open(kAnimals, 3);
    EXPECT_EQ(clip_art.Count(), 7);
    EXPECT_EQ(clip_art.PictureSize(), Size(288, 288));
    // Opening with a page size of 3 loads from index 0 at once.
    EXPECT_EQ(clip_art.LoadedFiles(), (Files{0, 1, 2}));

    MemoryBitmap browse;
    EaselDocumentBase::AllocateImage(browse, Size(16, 8));
    const auto draw = [&](int32_t index) { return clip_art.Draw(browse, Point(1, 1), index, 1); };
    // File 2 is 4 x 3. Drawn at (1, 1) and grown by one on each side, it answers (0, 0, 6, 5).
    EXPECT_EQ(draw(2), Rect(0, 0, 6, 5)) << "on the page: nothing loaded";
    EXPECT_EQ(clip_art.LoadedFiles(), (Files{0, 1, 2}));
    EXPECT_EQ(draw(5), Rect(0, 0, 9, 5));
    EXPECT_EQ(clip_art.LoadedFiles(), (Files{5, 6})) << "the page from 5, cut at the last file";
    // The page from 1 would be files 1, 2 and 3. File 3 is the text file, so two are loaded and
    // the page is not filled up with file 4.
    EXPECT_EQ(draw(1), Rect(0, 0, 5, 5));
    EXPECT_EQ(clip_art.LoadedFiles(), (Files{1, 2})) << "the file that is no picture left out";
    // The file that is no picture, and indexes of no file, draw nothing.
    for (const int32_t index : {kNotAPicture, 7, -1}) {
        FillImage(browse, 0);
        EXPECT_TRUE(draw(index).IsEmpty()) << index;
        // Pixel (2, 2) is one in from the drawing point, so it misses the keyed top-left pixel and
        // would show any picture drawn here.
        EXPECT_EQ(PixelAt(browse, 2, 2), 0) << index;
    }

    // Another category, and the same one again, list their own names only.
    clip_art.LoadCategory(kBorders);
    EXPECT_EQ(clip_art.Count(), 1);
    clip_art.LoadCategory(kAnimals);
    clip_art.LoadCategory(kAnimals);
    // Loading the same category twice must replace the list of names; appending to it would give
    // 14.
    EXPECT_EQ(clip_art.Count(), 7);
    clip_art.Close();
    // Closing drops the loaded pictures but keeps the category's list of names, so the count stays
    // 7.
    EXPECT_EQ(clip_art.LoadedFiles(), Files{});
    EXPECT_EQ(clip_art.Count(), 7);
    // A category without a folder, and a page size below 0.
    clip_art.Open(9, -4);
    EXPECT_EQ(clip_art.Count(), 0);
    EXPECT_TRUE(draw(0).IsEmpty());
}

TEST_F(ClipArtToolTest, BrowsingDrawsAtEachFactorAndAnswersTheUnscaledAreaGrownByOne) {
    clip_art.Open(kAnimals, 2);
    MemoryBitmap browse;
    EaselDocumentBase::AllocateImage(browse, Size(32, 16));
    // A reduced size is rounded up: 3 pixels at factor -2 give 2, and at -4 give 1, so a small
    // picture does not vanish.
    struct Case {
        int32_t factor;
        Rect drawn;  // where colour 11 lands
    };
    // File 1: 3 x 3 of colour 11, its top-left pixel 0, drawn at (4, 2).
    const Case cases[] = {
        {1, Rect(4, 2, 3, 3)},
        {2, Rect(4, 2, 6, 6)},
        {4, Rect(4, 2, 12, 12)},
        {-2, Rect(4, 2, 2, 2)},
        {-4, Rect(4, 2, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        FillImage(browse, 1);
        // The answer does not follow the factor. The picture's own 3 x 3 at (4, 2) grows to (3, 1,
        // 5, 5), even where factor 4 covers 12 x 12 pixels.
        EXPECT_EQ(clip_art.Draw(browse, Point(4, 2), 1, c.factor), Rect(3, 1, 5, 5));
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 32; ++x) {
                // The keyed pixel grows with the factor: at 2 it is the block of x 4 to 5 and y 2
                // to 3, which keeps the fill of 1. At the reducing factors no pixel is expected to
                // be keyed, so (4, 2) shows 11 as well.
                const bool keyed = c.factor == 1 ? (x == 4 && y == 2) : (c.factor > 1 && x < 4 + c.factor && y < 2 + c.factor);
                const uint8_t expected = c.drawn.Contains(Point(x, y)) && !keyed ? 11 : 1;
                EXPECT_EQ(PixelAt(browse, x, y), expected) << x << ", " << y;
            }
        }
    }
    for (const int32_t factor : {0, 3, -1, 8}) {
        FillImage(browse, 1);
        EXPECT_TRUE(clip_art.Draw(browse, Point(4, 2), 1, factor).IsEmpty()) << factor;
        EXPECT_EQ(PixelAt(browse, 5, 3), 1) << factor;
    }
}

TEST_F(ClipArtToolTest, APlacedPictureFloatsAtTheTopLeftUnderTheSelectionToolAndCanBeDragged) {
    clip_art.Open(kAnimals, 3);
    EXPECT_EQ(Place(4), Rect(-1, -1, 8, 5));
    // This 14 is the selection tool's code, recorded by the tool table. The 14 read from the
    // overlay below is a colour, 10 + 4 for file 4.
    EXPECT_EQ(tools.selected, std::vector<int32_t>{14});
    EXPECT_EQ(&tools.CurrentTool(), &selection);
    EXPECT_EQ(selection.State(), SelectionState::kFloatingPicture);
    // The selection is the picture's exact 6 x 3, while Place answered that area grown by one on
    // each side.
    EXPECT_EQ(selection.Selection(), Rect(0, 0, 6, 3));
    EXPECT_EQ(PixelAt(overlay, 1, 0), 14);
    EXPECT_EQ(PixelAt(overlay, 0, 0), 0) << "keyed by 0";
    EXPECT_EQ(clip_art.Chosen(), selection.FloatingPicture());

    // The tool's own page goes on without the picture it lent.
    clip_art.LoadCategory(kBorders);
    // The press at (2, 1) falls inside the floating picture, so the drag moves it by (10, 8) and
    // does not start a new marquee. The coloured pixel (1, 0) ends at (11, 8), and its old place
    // is cleared.
    document.MouseDown(target, Point(2, 1));
    document.MouseMoved(target, Point(12, 9));
    document.MouseUp(target, Point(12, 9));
    EXPECT_EQ(selection.Selection(), Rect(10, 8, 6, 3));
    EXPECT_EQ(PixelAt(overlay, 11, 8), 14);
    EXPECT_EQ(PixelAt(overlay, 1, 0), 0);
}

TEST_F(ClipArtToolTest, ABorderIsDrawnWhereItLandsAndLeavesNoSelection) {
    clip_art.Open(kBorders, 3);
    EXPECT_EQ(Place(0), Rect(-1, -1, 42, 26)) << "the area it was drawn in";
    EXPECT_EQ(&tools.CurrentTool(), &selection);
    // A border also switches to the selection tool, but nothing is left floating: the tool is back
    // in its marquee state with an empty selection.
    EXPECT_TRUE(selection.Selection().IsEmpty());
    EXPECT_EQ(selection.State(), SelectionState::kMarquee);
    EXPECT_EQ(PixelAt(overlay, 1, 0), 50);
    EXPECT_EQ(PixelAt(overlay, 39, 23), 50);
}

TEST_F(ClipArtToolTest, PlacingAnIndexWithoutAPictureDoesNothingAndKeepsTheClipArtTool) {
    clip_art.Open(kAnimals, 3);
    for (const int32_t index : {kNotAPicture, 7, -1}) {
        EXPECT_TRUE(Place(index).IsEmpty()) << index;
        // The index has to be checked before the tool is switched. Otherwise a failed placement
        // would leave the selection tool current with nothing to hold.
        EXPECT_EQ(&tools.CurrentTool(), &clip_art);
    }
    EXPECT_EQ(tools.selected, std::vector<int32_t>{});
    EXPECT_EQ(selection.FloatingPicture(), nullptr);
    EXPECT_EQ(clip_art.Chosen(), nullptr);
}

}  // namespace
}  // namespace vardo
