// The selection tool's states through scripted events and operations: the
// marquee, lifting and dragging, copy to the clipboard, paste, placing a
// picture, flip and mirror, the one-step scaling, and undo in each.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/easel/selection/selection_fixture.h"

namespace vardo {
namespace {

using test_support::kBackground;
using test_support::kForeground;
using test_support::PixelAt;
using State = SelectionState;

// Runs the selection tool over a 64 x 48 image and checks four things after a step: the answered
// rectangle, the tool's state, its selection and source areas, and pixels of the overlay and the
// target. The steps given to Run build on each other, so their order is part of the test. Pixels
// pass from the working image to the overlay and are shown on the target; the working image
// changes when an overlay is committed. The overlay extent lives in the shared easel settings,
// outside the tool, so replacing the tool does not reset it. A second, parameterised fixture
// brings the tool into a given state and then leaves it.
class SelectionSequenceTest : public test_support::SelectionFixture {
protected:
    SelectionSequenceTest() { PaintPatch(); }

    // The clipboard is looked up at the time of the call, so a test can put in one of another size
    // between copies.
    Rect Copy() { return selection.Copy(Context(), *clipboard); }
    Rect Paste() { return selection.Paste(Context()); }
    Rect Scale(int32_t factor) { return selection.Scale(Context(), factor); }

    std::unique_ptr<MemoryBitmap> clipboard = test_support::PlainBitmap(Size(64, 48), 0);
};

// The rectangles come from growing by one twice: the empty selection at (20, 20) answers (18, 18,
// 4, 4), and the marquee (8, 8, 12, 10) answers (6, 6, 16, 14). The source area lags behind the
// selection: a press moves the selection at once, while the source keeps the old rectangle until
// the mouse comes up.
TEST_F(SelectionSequenceTest, AClickOutsideWithoutADragLeavesNoSelectionAndNoMarquee) {
    Run({
        {"first click down", [&] { return Down(Point(20, 20)); }, Rect(-2, -2, 4, 4), State::kMarquee,
         Rect(20, 20, 0, 0), Rect()},
        {"first click up", [&] { return Up(Point(20, 20)); }, Rect(18, 18, 4, 4), State::kMarquee,
         Rect(20, 20, 0, 0), Rect(20, 20, 0, 0)},
        {"a marquee", [&] { return Marquee(Point(8, 8), Point(20, 18)); }, Rect(6, 6, 16, 14), State::kMarquee,
         Rect(8, 8, 12, 10), Rect(8, 8, 12, 10)},
        // The old marquee, grown, with the overlay extent, grown again.
        {"a click elsewhere, down", [&] { return Down(Point(40, 30)); }, Rect(5, 5, 18, 16), State::kMarquee,
         Rect(40, 30, 0, 0), Rect(8, 8, 12, 10)},
        {"a click elsewhere, up", [&] { return Up(Point(40, 30)); }, Rect(38, 28, 4, 4), State::kMarquee,
         Rect(40, 30, 0, 0), Rect(40, 30, 0, 0)},
    });
    // The empty selection still has its position (40, 30), but a rectangle without a size draws no
    // edges.
    EXPECT_TRUE(Marked().empty());
}

// The drag goes from (12, 12) to (32, 22), so everything moves by (20, 10): marker 40 from (10,
// 10) to (30, 20), marker 90 from (17, 15) to (37, 25). The patch's background pixel at (13, 12)
// lands on (33, 22) and is not drawn there, so the overlay holds 0 and the 60 below shows through.
// The hole at the old place is painted in the background colour on the overlay, which leaves the
// working image untouched and lets undo bring the pixels back.
TEST_F(SelectionSequenceTest, ALiftedSelectionMovesOnlyItsMarqueeUntilMouseUp) {
    // Under the place the pixels go to, so that their background shows it.
    Paint(Point(33, 22), 60);
    // Paint writes to the working image alone; without this refresh the target would still show
    // the old pixel.
    document.Refresh(target);
    Run({
        {"marquee down", [&] { return Down(Point(8, 8)); }, Rect(-2, -2, 4, 4), State::kMarquee, Rect(8, 8, 0, 0),
         Rect()},
        {"marquee drag", [&] { return Move(Point(20, 18)); }, Rect(6, 6, 15, 13), State::kMarquee,
         Rect(8, 8, 12, 10), Rect(),
         {},
         {{Point(8, 8), kForeground}, {Point(20, 18), kForeground}, {Point(14, 8), kForeground},
          {Point(8, 14), kForeground}, {Point(9, 9), kBackground}, {Point(11, 11), 3}}},
        {"marquee up", [&] { return Up(Point(20, 18)); }, Rect(6, 6, 16, 14), State::kMarquee, Rect(8, 8, 12, 10),
         Rect(8, 8, 12, 10)},
        {"down inside lifts and shows nothing", [&] { return Down(Point(12, 12)); }, Rect(), State::kLifted,
         Rect(8, 8, 12, 10), Rect(8, 8, 12, 10), {{Point(11, 11), 0}}, {{Point(11, 11), 3}}},
        {"the drag moves the marquee", [&] { return Move(Point(32, 22)); }, Rect(6, 6, 35, 23), State::kLifted,
         Rect(28, 18, 12, 10), Rect(8, 8, 12, 10), {{Point(11, 11), kBackground}, {Point(31, 21), 0}},
         {{Point(11, 11), kBackground}, {Point(10, 10), kBackground}, {Point(31, 21), kBackground},
          {Point(20, 12), kBackground}, {Point(28, 18), kForeground}, {Point(40, 28), kForeground}}},
        {"mouse up drops the pixels there", [&] { return Up(Point(32, 22)); }, Rect(8, 8, 33, 21), State::kLifted,
         Rect(28, 18, 12, 10), Rect(8, 8, 12, 10),
         {{Point(30, 20), 40}, {Point(31, 21), 3}, {Point(37, 25), 90}, {Point(33, 22), 0},
          {Point(11, 11), kBackground}},
         {{Point(31, 20), 3}, {Point(31, 21), 3}, {Point(33, 22), 60}, {Point(11, 11), kBackground},
          {Point(10, 10), kBackground}}},
        {"undo puts them back", [&] { return Undo(); }, Rect(7, 7, 34, 22), State::kLifted, Rect(8, 8, 12, 10),
         Rect(8, 8, 12, 10),
         {{Point(10, 10), 40}, {Point(11, 11), 3}, {Point(13, 12), kBackground}, {Point(30, 20), 0}},
         {{Point(11, 11), 3}, {Point(31, 21), kBackground}, {Point(33, 22), 60}, {Point(8, 8), kForeground}}},
    });
    // Old and new place together span (8, 8) to (40, 28); grown by one that is (7, 7, 34, 22). The
    // extent covers both places even after the undo.
    EXPECT_EQ(CurrentEaselSettings().overlay_extent, Rect(7, 7, 34, 22));
}

TEST_F(SelectionSequenceTest, MouseDownInsideRendersNothing) {
    Marquee(Point(8, 8), Point(20, 18));
    // The target is compared byte by byte, since an empty answer alone would not show that nothing
    // was drawn.
    const std::vector<uint8_t> shown = test_support::DataOf(target);
    EXPECT_EQ(Down(Point(12, 12)), Rect());
    EXPECT_EQ(test_support::DataOf(target), shown);
    // Ends the drag begun by the press, with the selection moved by (18, 18), before the copy is
    // taken.
    Up(Point(30, 30));

    Copy();
    Paste();
    const std::vector<uint8_t> pasted = test_support::DataOf(target);
    EXPECT_EQ(Down(Point(2, 2)), Rect());
    EXPECT_EQ(test_support::DataOf(target), pasted);
    EXPECT_EQ(PixelAt(overlay, 1, 1), 0) << "the copy leaves the overlay until mouse up";
}

// The selection is 20 columns wide and must be narrower than the clipboard to be shown in it.
// Width 21 takes it whole; 20 does not, so it is halved to 10 columns; 11 still takes those 10,
// but 10 does not, so it is quartered to 5.
TEST_F(SelectionSequenceTest, ACopyIsShownInTheClipboardByWidthsAlone) {
    // Two columns of each colour, so that halving gives one column a colour
    // and quartering the first of each pair.
    for (int32_t x = 4; x < 24; ++x) FillImageRect(working, Rect(x, 4, 1, 10), static_cast<uint8_t>(10 + (x - 4) / 2));
    Marquee(Point(4, 4), Point(24, 14));
    const struct {
        Size clipboard;
        int32_t shrink;
    } cases[] = {
        {Size(21, 12), 1}, {Size(20, 12), 2}, {Size(11, 12), 2}, {Size(10, 12), 4},
        // Heights play no part: what does not fit is cut.
        {Size(30, 2), 1}, {Size(6, 40), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipboard.width << " x " << c.clipboard.height);
        // Filled with 0, so the background expected beyond the copied columns and rows must have
        // been written by the copy itself.
        clipboard = test_support::PlainBitmap(c.clipboard, 0);
        EXPECT_EQ(Copy(), Rect());
        EXPECT_EQ(selection.State(), State::kMarquee);
        EXPECT_EQ(selection.Selection(), Rect(4, 4, 20, 10));
        EXPECT_EQ(selection.SourceArea(), Rect(4, 4, 20, 10));
        const int32_t shown_columns = 20 / c.shrink;
        for (int32_t k = 0; k < c.clipboard.width; ++k) {
            // Column k shows selection column k * shrink, and two neighbouring columns share a
            // colour. With shrink 4, column 3 comes from column 12 and has colour 10 + 6 = 16.
            const int32_t expected = k >= shown_columns ? kBackground : 10 + k * c.shrink / 2;
            EXPECT_EQ(PixelAt(*clipboard, k, 0), expected) << "column " << k;
            // A copy has ceil(10 / shrink) rows: 10, 5 or 3. In the 30 x 2 clipboard the last row
            // is row 1 and still belongs to the copy; in the taller ones it lies below the copy
            // and is background.
            EXPECT_EQ(PixelAt(*clipboard, k, c.clipboard.height - 1),
                      c.clipboard.height - 1 < (10 + c.shrink - 1) / c.shrink ? expected : kBackground)
                << "column " << k << " of the last row";
        }
    }
    // The last case showed the copy at a quarter of its size, yet the floating copy holds the full
    // 20 x 10 pixels: shrinking concerns the clipboard alone.
    ASSERT_NE(selection.FloatingCopy(), nullptr);
    PixelGrid selected(20, 10);
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 20; ++x) selected.At(x, y) = PixelAt(working, 4 + x, 4 + y);
    }
    EXPECT_EQ(test_support::GridOf(*selection.FloatingCopy()), selected);

    // A whole source: the selection becomes that bitmap, the copy all of it.
    const auto source = test_support::PlainBitmap(Size(12, 9), 77);
    clipboard = test_support::PlainBitmap(Size(64, 48), 0);
    EXPECT_EQ(selection.Copy(Context(), *clipboard, source.get()), Rect());
    EXPECT_EQ(selection.Selection(), Rect(0, 0, 12, 9));
    EXPECT_EQ(test_support::GridOf(*selection.FloatingCopy()), PixelGrid(12, 9, 77));
    EXPECT_EQ(PixelAt(*clipboard, 11, 8), 77);
    EXPECT_EQ(PixelAt(*clipboard, 12, 8), kBackground);
}

// Doubling 8 x 6 at (10, 10) gives 16 x 12 at (6, 7), and a pixel becomes a 2 x 2 block: the
// background pixel at offset (3, 2) fills (12, 11) to (13, 12). Here it is written as a colour,
// unlike in a drop, where it is left out. The opposite step of the same size restores the lifted
// selection instead of scaling the result, so no pixels are lost by going there and back.
TEST_F(SelectionSequenceTest, ScaleByTwoTwiceChangesNothingTheSecondTimeAndTwoBackUndoes) {
    Marquee(Point(10, 10), Point(18, 16));
    Run({
        {"enlarged", [&] { return Scale(2); }, Rect(5, 6, 18, 14), State::kEnlarged, Rect(6, 7, 16, 12),
         Rect(6, 7, 16, 12),
         {{Point(6, 7), 40}, {Point(7, 8), 40}, {Point(8, 7), 3}, {Point(12, 11), kBackground},
          {Point(13, 12), kBackground}, {Point(20, 17), 90}, {Point(21, 18), 90}},
         {{Point(7, 8), 40}, {Point(21, 18), 90}, {Point(6, 7), kForeground}}},
        {"a second step the same way", [&] { return Scale(2); }, Rect(), State::kEnlarged, Rect(6, 7, 16, 12),
         Rect(6, 7, 16, 12), {{Point(7, 8), 40}}},
        // The undo shows the whole image again.
        {"the step back is an undo", [&] { return Scale(-2); }, Rect(0, 0, 64, 48), State::kLifted, Rect(10, 10, 8, 6),
         Rect(10, 10, 8, 6), {{Point(7, 8), 0}},
         {{Point(7, 8), kBackground}, {Point(6, 7), kBackground}, {Point(11, 11), 3}, {Point(10, 10), kForeground}}},
        {"and the next step is taken again", [&] { return Scale(2); }, Rect(5, 6, 18, 14), State::kEnlarged,
         Rect(6, 7, 16, 12), Rect(6, 7, 16, 12), {{Point(7, 8), 40}}},
    });
    // Assigning to the member keeps the object the fixture handed to its tools, just with fresh
    // state. The undo then clears the overlay, which a new tool does not do by itself.
    selection = SelectionTool();
    Undo();
    Marquee(Point(10, 10), Point(18, 16));
    Run({
        {"shrunk", [&] { return Scale(-2); }, Rect(9, 9, 10, 8), State::kShrunk, Rect(12, 11, 4, 3),
         Rect(12, 11, 4, 3)},
        {"the step back is an undo", [&] { return Scale(2); }, Rect(0, 0, 64, 48), State::kLifted,
         Rect(10, 10, 8, 6), Rect(10, 10, 8, 6), {{Point(11, 11), 0}}, {{Point(11, 11), 3}}},
    });
}

// The divisions cut off, which the 13 x 7 selection at (5, 3) shows. Shrunk by 2 it goes to (5 +
// 13/4, 3 + 7/4) = (8, 4) with 7 x 4 pixels. Enlarged by 4 it goes to (5 - 39/2, 3 - 21/2) = (-14,
// -7) with 52 x 28. An enlarged selection may reach past the image and is not cut at this point.
TEST_F(SelectionSequenceTest, ScalingPlacesTheResultCentredOnTheSelection) {
    const struct {
        Point from, to;
        int32_t factor;
        Rect scaled;
        Rect answer;
    } cases[] = {
        // Shrinking: at (x + w/4, y + h/4) or (x + 3w/8, y + 3h/8), ceil(w/n) x ceil(h/n); the old selection answered.
        {Point(10, 10), Point(18, 16), -2, Rect(12, 11, 4, 3), Rect(9, 9, 10, 8)},
        {Point(10, 10), Point(18, 16), -4, Rect(13, 12, 2, 2), Rect(9, 9, 10, 8)},
        {Point(5, 3), Point(18, 10), -2, Rect(8, 4, 7, 4), Rect(4, 2, 15, 9)},
        {Point(5, 3), Point(18, 10), -4, Rect(9, 5, 4, 2), Rect(4, 2, 15, 9)},
        // Enlarging: at (x - w/2, y - h/2) or (x - 3w/2, y - 3h/2), the new selection answered.
        {Point(10, 10), Point(18, 16), 2, Rect(6, 7, 16, 12), Rect(5, 6, 18, 14)},
        {Point(10, 10), Point(18, 16), 4, Rect(-2, 1, 32, 24), Rect(-3, 0, 34, 26)},
        {Point(5, 3), Point(18, 10), 2, Rect(-1, 0, 26, 14), Rect(-2, -1, 28, 16)},
        {Point(5, 3), Point(18, 10), 4, Rect(-14, -7, 52, 28), Rect(-15, -8, 54, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << " from " << c.from.x << "," << c.from.y);
        // The cases share one fixture, so tool and overlay start afresh; otherwise the scale level
        // of one case would turn the next step into an undo or a second step.
        selection = SelectionTool();
        FillImage(overlay, 0);
        Marquee(c.from, c.to);
        // Read before scaling, because the tool must keep this rectangle as the saved one for its
        // undo.
        const Rect selected = selection.Selection();
        EXPECT_EQ(Scale(c.factor), c.answer);
        EXPECT_EQ(selection.State(), c.factor < 0 ? State::kShrunk : State::kEnlarged);
        EXPECT_EQ(selection.Selection(), c.scaled);
        EXPECT_EQ(selection.SourceArea(), c.scaled);
        EXPECT_EQ(selection.SavedSelection(), selected);
        EXPECT_EQ(selection.ScaleLevel(), c.factor);
        EXPECT_EQ(CurrentEaselSettings().overlay_extent, c.answer);
    }
}

// The pixels get 24 different values, 100 to 123, so a lost or swapped one is noticed. Enlarging 6
// x 4 at (20, 16) by 4 gives 24 x 16 at (20 - 9, 16 - 6) = (11, 10). Shrinking that by 4 gives 6 x
// 4 at (11 + 9, 10 + 6) = (20, 16), the original place.
TEST_F(SelectionSequenceTest, ShrinkingByFourAfterEnlargingByFourShrinksTheEnlargement) {
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 6; ++x) Paint(Point(20 + x, 16 + y), static_cast<uint8_t>(100 + x + 6 * y));
    }
    Marquee(Point(20, 16), Point(26, 20));
    EXPECT_EQ(Scale(4), Rect(10, 9, 26, 18));
    EXPECT_EQ(selection.Selection(), Rect(11, 10, 24, 16));
    // Not an undo: the enlargement is committed and shrunk back to where it came from.
    EXPECT_EQ(Scale(-4), Rect(10, 9, 26, 18));
    EXPECT_EQ(selection.State(), State::kShrunk);
    EXPECT_EQ(selection.Selection(), Rect(20, 16, 6, 4));
    // Back at 1 although the last factor was -4: the two steps cancel out.
    EXPECT_EQ(selection.ScaleLevel(), 1);
    EXPECT_EQ(PixelAt(working, 11, 10), 100) << "committed";
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(PixelAt(overlay, 20 + x, 16 + y), 100 + x + 6 * y) << x << "," << y;
    }
    // The enlargement is now part of the working image, so the overlay has to cover it with
    // background around the shrunk pixels.
    EXPECT_EQ(PixelAt(overlay, 11, 10), kBackground);
}

// An undo right after the paste takes the whole copy away and leaves an empty selection. The paste
// answers the old marquee and the new place in one rectangle: (0, 0) to (18, 16), grown by one, is
// (-1, -1, 20, 18). The source area is empty, since a pasted copy leaves no hole behind.
TEST_F(SelectionSequenceTest, PasteThenUndoRemovesThePaste) {
    Marquee(Point(10, 10), Point(18, 16));
    Copy();
    Run({
        {"pasted", [&] { return Paste(); }, Rect(-1, -1, 20, 18), State::kFloatingCopy, Rect(0, 0, 8, 6), Rect(),
         {{Point(0, 0), 40}, {Point(1, 1), 3}, {Point(3, 2), 0}, {Point(7, 5), 90}},
         {{Point(0, 0), 40}, {Point(1, 1), 3}, {Point(8, 6), kForeground}}},
        {"undone whole", [&] { return Undo(); }, Rect(-1, -1, 10, 8), State::kMarquee, Rect(), Rect(),
         {{Point(1, 1), 0}}, {{Point(1, 1), kBackground}, {Point(8, 6), kBackground}}},
    });
    EXPECT_FALSE(selection.JustPlaced());
}

// Once the copy has been dragged, undo no longer removes it but draws it again where it was
// pasted. It answers both places: (0, 0) to (28, 16), grown by one, is (-1, -1, 30, 18).
TEST_F(SelectionSequenceTest, PasteDragUndoDrawsTheCopyAgainAtTheSavedSelection) {
    Marquee(Point(10, 10), Point(18, 16));
    Copy();
    // Removes the marquee but not the floating copy, so the paste that follows answers its own
    // place alone, 10 x 8 instead of 20 x 18.
    Undo();  // the marquee's
    Run({
        {"pasted", [&] { return Paste(); }, Rect(-1, -1, 10, 8), State::kFloatingCopy, Rect(0, 0, 8, 6), Rect()},
        {"picked up", [&] { return Down(Point(2, 2)); }, Rect(), State::kFloatingCopy, Rect(0, 0, 8, 6), Rect(),
         {{Point(1, 1), 0}}},
        {"dragged", [&] { return Move(Point(22, 12)); }, Rect(-2, -2, 31, 19), State::kFloatingCopy,
         Rect(20, 10, 8, 6), Rect(), {},
         {{Point(1, 1), kBackground}, {Point(21, 11), kBackground}, {Point(20, 10), kForeground}}},
        {"dropped", [&] { return Up(Point(22, 12)); }, Rect(19, 9, 10, 8), State::kFloatingCopy, Rect(20, 10, 8, 6),
         Rect(), {{Point(20, 10), 40}, {Point(21, 11), 3}}, {{Point(21, 11), 3}}},
        {"undone: at the saved selection", [&] { return Undo(); }, Rect(-1, -1, 30, 18), State::kFloatingCopy,
         Rect(0, 0, 8, 6), Rect(), {{Point(0, 0), 40}, {Point(21, 11), 0}},
         {{Point(1, 1), 3}, {Point(21, 11), kBackground}}},
    });
    EXPECT_EQ(selection.SavedSelection(), Rect(0, 0, 8, 6));
}

// A picture with transparent corners (0) and background-coloured pixels,
// which it draws.
PixelGrid Badge() {
    // Here 0 is what lets the image show through, while 255 is drawn. A dragged selection or a
    // pasted copy leaves its 255 pixels out.
    return PixelGrid::FromRows({{0, 50, 50, 50, 50, 0},
                                {50, kBackground, 51, 51, kBackground, 50},
                                {50, 51, 52, 52, 51, 50},
                                {0, 50, 50, 50, 50, 0}});
}

TEST_F(SelectionSequenceTest, ADropAwayFromTheLastMoveShowsTheOldPlaceAgain) {
    // The press shows nothing and a drop need not come where the last move
    // left the marquee: the old marquee, and the pixels shown under it, are
    // still on the target when the mouse comes up.
    const struct {
        const char* what;
        std::function<void()> prepare;
    } setups[] = {
        {"a first lift", [&] { Marquee(Point(8, 8), Point(20, 18)); }},
        {"a lift dropped before",
         [&] {
             Marquee(Point(8, 8), Point(20, 18));
             Down(Point(12, 12));
             Move(Point(30, 20));
             Up(Point(30, 20));
         }},
        {"a floating copy",
         [&] {
             Marquee(Point(8, 8), Point(20, 18));
             Copy();
             Paste();
         }},
        {"a floating picture",
         [&] {
             selection.SetFloatingPicture(test_support::PictureOf(Badge()));
             selection.PlacePicture(Context(), true);
             Down(Point(2, 2));
             Up(Point(22, 12));
         }},
    };
    for (const auto& setup : setups) {
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(testing::Message() << setup.what << (moved ? ", moved first" : ", no move"));
            // Each round starts from the same picture. The extent has to be cleared separately
            // because it lives in the settings; left over, it could widen the answer and hide an
            // area the drop failed to report.
            selection = SelectionTool();
            CurrentEaselSettings().overlay_extent = Rect();
            FillImage(overlay, 0);
            FillImage(working, kBackground);
            PaintPatch();
            setup.prepare();
            const Rect s = selection.Selection();
            // The middle of the selection, so the press picks it up rather than starting a new
            // marquee. For (8, 8, 12, 10) that is (14, 13), with the move to (17, 15) and the drop
            // at (23, 20).
            const Point press(s.x + s.width / 2, s.y + s.height / 2);
            Down(press);
            if (moved) Move(Point(press.x + 3, press.y + 2));
            // Taken after the press and the move, so the differences found below are those the
            // drop made.
            const PixelGrid before = test_support::GridOf(target);
            const Rect answer = Up(Point(press.x + 9, press.y + 7));
            // Two separate checks: the target must equal what the layers and the marquee give, and
            // whatever the drop changed must lie inside the rectangle it answered.
            EXPECT_EQ(test_support::GridOf(target), Expected());
            EXPECT_EQ(ChangedOutside(before, answer), std::vector<Point>()) << "shown outside the answer";
        }
    }
}

// Colour 60 lies under the place of the picture, so its transparent corner at (0, 0) shows 60; the
// marquee leaves column 0 alone. At (1, 0) the overlay holds 50, but the target shows the marquee
// over it. The drag moves by (10, 20), and the undo goes back to the place where the picture was
// put, with the picture still floating.
TEST_F(SelectionSequenceTest, APlacedPictureKeptFloatingCanBeDraggedAndUndone) {
    FillImageRect(working, Rect(0, 0, 6, 4), 60);
    document.Refresh(target);
    selection.SetFloatingPicture(test_support::PictureOf(Badge()));
    EXPECT_EQ(selection.State(), State::kFloatingPicture);
    Run({
        {"placed", [&] { return selection.PlacePicture(Context(), true); }, Rect(-1, -1, 8, 6),
         State::kFloatingPicture, Rect(0, 0, 6, 4), Rect(),
         {{Point(0, 0), 0}, {Point(1, 0), 50}, {Point(1, 1), kBackground}},
         {{Point(0, 0), 60}, {Point(0, 1), 50}, {Point(1, 1), kBackground}, {Point(2, 2), 52},
          {Point(1, 0), kForeground}}},
        {"picked up", [&] { return Down(Point(2, 2)); }, Rect(), State::kFloatingPicture, Rect(0, 0, 6, 4), Rect()},
        {"dragged", [&] { return Move(Point(12, 22)); }, Rect(-2, -2, 19, 27), State::kFloatingPicture,
         Rect(10, 20, 6, 4), Rect()},
        {"dropped", [&] { return Up(Point(12, 22)); }, Rect(9, 19, 8, 6), State::kFloatingPicture,
         Rect(10, 20, 6, 4), Rect(), {{Point(11, 21), kBackground}, {Point(12, 22), 52}, {Point(10, 20), 0}},
         {{Point(12, 22), 52}, {Point(2, 2), 60}}},
        {"undone: back where it was placed", [&] { return Undo(); }, Rect(-1, -1, 18, 26), State::kFloatingPicture,
         Rect(0, 0, 6, 4), Rect(), {{Point(2, 2), 52}, {Point(12, 22), 0}}, {{Point(2, 2), 52}}},
    });
}

// Not kept floating, the picture stays on the overlay, but there is no selection left to drag: the
// state is kMarquee, and (1, 0) shows the picture's 50 instead of a marquee edge.
TEST_F(SelectionSequenceTest, APlacedPictureNotKeptFloatingIsSimplyDrawn) {
    selection.SetFloatingPicture(test_support::PictureOf(Badge()));
    Run({
        {"placed", [&] { return selection.PlacePicture(Context(), false); }, Rect(-1, -1, 8, 6), State::kMarquee,
         Rect(), Rect(), {{Point(0, 0), 0}, {Point(1, 1), kBackground}, {Point(2, 2), 52}},
         {{Point(1, 0), 50}, {Point(2, 2), 52}}},
    });
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(CurrentEaselSettings().overlay_extent, Rect(-1, -1, 8, 6));
    // Without a picture there is nothing to place.
    selection.Finish(Context(), FinishReason::kLeft);
    EXPECT_EQ(selection.PlacePicture(Context(), true), Rect());
}

// A picture has two sizes here, full and half, and an undo switches to the other one. Factor -4
// halves just as -2 does, and 4 gives the full size like 2. The first halving answers the old 8 x
// 6 area grown by one, so the pixels left over from the full size are covered; halving from the
// half size answers 4 x 3 grown, (-1, -1, 6, 5).
TEST_F(SelectionSequenceTest, TheFloatingPictureAtFullAndHalfSizeWithTheirUndo) {
    PixelGrid halves(8, 6);
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 8; ++x) halves.At(x, y) = x < 4 ? 70 : 71;
    }
    // A transparent pixel in the first 2 x 2 block. The half size still shows 70 at (0, 0), so
    // this 0 does not carry over.
    halves.At(0, 0) = 0;
    selection.SetFloatingPicture(test_support::PictureOf(halves));
    selection.PlacePicture(Context(), true);
    Run({
        {"halved", [&] { return Scale(-2); }, Rect(-1, -1, 10, 8), State::kPictureHalfSize, Rect(0, 0, 4, 3),
         Rect(), {{Point(0, 0), 70}, {Point(1, 1), 70}, {Point(3, 2), 71}, {Point(4, 0), 0}, {Point(7, 5), 0}}},
        {"full size", [&] { return Scale(2); }, Rect(-1, -1, 10, 8), State::kPictureFullSize, Rect(0, 0, 8, 6),
         Rect(), {{Point(0, 0), 0}, {Point(1, 1), 70}, {Point(7, 5), 71}}},
        {"undone: halved", [&] { return Undo(); }, Rect(-1, -1, 10, 8), State::kFloatingPicture, Rect(0, 0, 4, 3),
         Rect(), {{Point(3, 2), 71}, {Point(7, 5), 0}}},
        {"halved by any shrink", [&] { return Scale(-4); }, Rect(-1, -1, 6, 5), State::kPictureHalfSize,
         Rect(0, 0, 4, 3), Rect()},
        {"undone: full size", [&] { return Undo(); }, Rect(-1, -1, 10, 8), State::kFloatingPicture,
         Rect(0, 0, 8, 6), Rect(), {{Point(0, 0), 0}, {Point(7, 5), 71}}},
        {"full size again", [&] { return Scale(4); }, Rect(-1, -1, 10, 8), State::kPictureFullSize,
         Rect(0, 0, 8, 6), Rect()},
        {"picked up: floating again", [&] { return Down(Point(1, 1)); }, Rect(), State::kFloatingPicture,
         Rect(0, 0, 8, 6), Rect()},
    });
}

TEST_F(SelectionSequenceTest, AHalfSizePictureOfOddSizeStaysInsideItsSelection) {
    // 5 x 3: halved, the selection is 2 x 1; the odd last column and row
    // would make a third column and a second row outside it.
    PixelGrid odd(5, 3, 70);
    // The last column and the last row get colours of their own, apart from the 70 of the rest.
    for (int32_t y = 0; y < 3; ++y) odd.At(4, y) = 71;
    for (int32_t x = 0; x < 5; ++x) odd.At(x, 2) = 72;
    selection.SetFloatingPicture(test_support::PictureOf(odd));
    selection.PlacePicture(Context(), true);
    // Captures by reference, so a call looks at the overlay and the selection as they are at that
    // moment.
    const auto drawn_outside = [&] {
        std::vector<Point> points;
        for (int32_t y = 0; y < overlay.Height(); ++y) {
            for (int32_t x = 0; x < overlay.Width(); ++x) {
                if (PixelAt(overlay, x, y) != 0 && !selection.Selection().Contains(Point(x, y))) {
                    points.push_back(Point(x, y));
                }
            }
        }
        return points;
    };
    Scale(-2);
    ASSERT_EQ(selection.Selection(), Rect(0, 0, 2, 1));
    EXPECT_EQ(drawn_outside(), std::vector<Point>()) << "halved";
    // Takes the other way to the half size: full first, then an undo, which must keep to the same
    // 2 x 1 area.
    Scale(2);
    Undo();
    EXPECT_EQ(selection.Selection(), Rect(0, 0, 2, 1));
    EXPECT_EQ(drawn_outside(), std::vector<Point>()) << "halved again by undo";

    // Dragged and dropped, then committed: what was shown is what is kept.
    Down(Point(1, 0));
    Move(Point(21, 20));
    Up(Point(21, 20));
    EXPECT_EQ(drawn_outside(), std::vector<Point>()) << "dropped";
    EXPECT_EQ(test_support::GridOf(target), Expected());
    selection.Finish(Context(), FinishReason::kLeft);
    // The place of this line matters. After Finish the selection is empty, so Expected adds no
    // marquee; before the commit the overlay still holds the pixels that are to reach the working
    // image.
    const PixelGrid shown = Expected();
    document.CommitOverlay();
    EXPECT_EQ(test_support::GridOf(working), shown);
}

// Enlarging 8 x 6 by 4 puts the selection at (-2, 1), two columns outside the image. The copy cuts
// it to columns 0 to 29. Source and selection must be cut alike, because a lift takes pixels from
// the one and puts them down at the other.
TEST_F(SelectionSequenceTest, ACopyOfASelectionOverTheEdgeLiftsWhatItEncloses) {
    Marquee(Point(10, 10), Point(18, 16));
    Scale(4);
    ASSERT_EQ(selection.Selection(), Rect(-2, 1, 32, 24));
    Copy();
    // The selection is cut to the image, and so is where its pixels lie.
    EXPECT_EQ(selection.Selection(), Rect(0, 1, 30, 24));
    EXPECT_EQ(selection.SourceArea(), Rect(0, 1, 30, 24));
    // Taken after the copy, so the comparison concerns the lift and the drop alone. Press and
    // release share a point, which makes the move (0, 0).
    const PixelGrid drawing = test_support::GridOf(working);
    // Lifted and dropped where it was, nothing moves.
    Down(Point(12, 12));
    Up(Point(12, 12));
    selection.Finish(Context(), FinishReason::kLeft);
    document.CommitOverlay();
    EXPECT_EQ(test_support::GridOf(working), drawing);
}

// A flip swaps rows: y becomes 25 - y, so marker 40 goes from (10, 10) to (10, 15). A mirror swaps
// columns: x becomes 27 - x, so it goes to (17, 10). The background pixel is written as a colour,
// since it has to hide the pixel that was there. The undo in between restores the original, so the
// mirror does not work on flipped pixels.
TEST_F(SelectionSequenceTest, FlipAndMirrorThenUndoGiveTheLiftedSelection) {
    Marquee(Point(10, 10), Point(18, 16));
    Run({
        {"flipped", [&] { return selection.Flip(Context()); }, Rect(10, 10, 8, 6), State::kFlipped,
         Rect(10, 10, 8, 6), Rect(10, 10, 8, 6),
         {{Point(10, 15), 40}, {Point(10, 10), 3}, {Point(17, 10), 90}, {Point(13, 13), kBackground},
          {Point(13, 12), 3}},
         {{Point(13, 13), kBackground}, {Point(13, 12), 3}}},
        {"undone", [&] { return Undo(); }, Rect(9, 9, 10, 8), State::kLifted, Rect(10, 10, 8, 6),
         Rect(10, 10, 8, 6), {{Point(10, 15), 0}}, {{Point(13, 12), kBackground}, {Point(13, 13), 3}}},
        {"mirrored", [&] { return selection.Mirror(Context()); }, Rect(10, 10, 8, 6), State::kMirrored,
         Rect(10, 10, 8, 6), Rect(10, 10, 8, 6),
         {{Point(17, 10), 40}, {Point(10, 15), 90}, {Point(14, 12), kBackground}, {Point(13, 12), 3}},
         {{Point(14, 12), kBackground}, {Point(13, 12), 3}}},
        {"undone", [&] { return Undo(); }, Rect(9, 9, 10, 8), State::kLifted, Rect(10, 10, 8, 6),
         Rect(10, 10, 8, 6), {{Point(17, 10), 0}}, {{Point(14, 12), 3}, {Point(13, 12), kBackground}}},
    });
    EXPECT_EQ(selection.SavedSelection(), Rect(10, 10, 8, 6));
}

// The tool is fresh, with an empty selection and no copy. A copy of an empty selection makes no
// floating copy, and no call leaves a mark on the overlay or changes state or scale level.
TEST_F(SelectionSequenceTest, OperationsWithoutASelectionOrImageDoNothing) {
    EXPECT_EQ(Paste(), Rect()) << "no copy yet";
    EXPECT_EQ(Copy(), Rect());
    EXPECT_EQ(selection.FloatingCopy(), nullptr);
    EXPECT_EQ(selection.Flip(Context()), Rect());
    EXPECT_EQ(selection.Mirror(Context()), Rect());
    EXPECT_EQ(Scale(2), Rect());
    EXPECT_EQ(Scale(-2), Rect());
    EXPECT_EQ(selection.ScaleLevel(), 1);
    EXPECT_EQ(selection.State(), State::kMarquee);
    EXPECT_EQ(test_support::DataOf(overlay), std::vector<uint8_t>(overlay.CodedSize(), 0));
}

TEST_F(SelectionSequenceTest, ScaleFactorsOtherThanTwoAndFourDoNothing) {
    selection.SetFloatingPicture(test_support::PictureOf(Badge()));
    selection.PlacePicture(Context(), true);
    Marquee(Point(10, 10), Point(18, 16));
    // The placed picture is on the overlay, so there are drawn pixels and an extent that a refused
    // factor could disturb.
    const std::vector<uint8_t> drawn = test_support::DataOf(overlay);
    const Rect extent = CurrentEaselSettings().overlay_extent;
    // INT32_MIN is among them because its negation does not fit an int32_t: code that turned the
    // sign before checking the factor would overflow.
    for (const int32_t factor : {0, 1, -1, 3, -3, 8, -8, INT32_MIN}) {
        SCOPED_TRACE(factor);
        EXPECT_EQ(Scale(factor), Rect());
        EXPECT_EQ(selection.State(), State::kMarquee);
        EXPECT_EQ(selection.Selection(), Rect(10, 10, 8, 6));
        EXPECT_EQ(selection.ScaleLevel(), 1);
        EXPECT_EQ(test_support::DataOf(overlay), drawn);
        EXPECT_EQ(CurrentEaselSettings().overlay_extent, extent);
    }
    // Nor does a floating picture take them as a size.
    selection.SetFloatingPicture(test_support::PictureOf(Badge()));
    selection.PlacePicture(Context(), true);
    for (const int32_t factor : {0, 3, -3}) {
        SCOPED_TRACE(factor);
        EXPECT_EQ(Scale(factor), Rect());
        EXPECT_EQ(selection.State(), State::kFloatingPicture);
        // The picture keeps its factor of 1, so a refused step leaves no trace for a later one.
        EXPECT_EQ(selection.PictureFactor(), 1);
    }
}

// Finish on leaving the tool, from every state.
class SelectionFinishTest : public test_support::SelectionFixture, public testing::WithParamInterface<State> {};

TEST_P(SelectionFinishTest, LeavingKeepsTheOverlayForgetsThePictureAndAnswersTheExtentGrown) {
    PaintPatch();
    auto clipboard = test_support::PlainBitmap(Size(64, 48), 0);
    std::shared_ptr<const Bitmap> picture = test_support::PictureOf(Badge());
    // A weak pointer watches the picture without keeping it alive. The shared pointer is moved
    // into the tool next, so once the tool lets go, the picture is gone.
    const std::weak_ptr<const Bitmap> held = picture;
    selection.SetFloatingPicture(std::move(picture));
    const ToolContext context = Context();
    // The picture was handed over before this, so the tool holds one whichever state follows. A
    // state without a case here would stay at kFloatingPicture and fail the assertion after the
    // switch.
    switch (GetParam()) {
        case State::kMarquee: Marquee(Point(8, 8), Point(20, 18)); break;
        case State::kLifted:
            Marquee(Point(8, 8), Point(20, 18));
            Down(Point(12, 12));
            Move(Point(30, 20));
            Up(Point(30, 20));
            break;
        case State::kFloatingCopy:
            Marquee(Point(8, 8), Point(20, 18));
            selection.Copy(context, *clipboard);
            selection.Paste(context);
            break;
        case State::kFloatingPicture: selection.PlacePicture(context, true); break;
        case State::kEnlarged:
            Marquee(Point(8, 8), Point(20, 18));
            selection.Scale(context, 2);
            break;
        case State::kShrunk:
            Marquee(Point(8, 8), Point(20, 18));
            selection.Scale(context, -2);
            break;
        case State::kPictureFullSize:
            selection.PlacePicture(context, true);
            selection.Scale(context, 2);
            break;
        case State::kPictureHalfSize:
            selection.PlacePicture(context, true);
            selection.Scale(context, -2);
            break;
        case State::kFlipped:
            Marquee(Point(8, 8), Point(20, 18));
            selection.Flip(context);
            break;
        case State::kMirrored:
            Marquee(Point(8, 8), Point(20, 18));
            selection.Mirror(context);
            break;
    }
    ASSERT_EQ(selection.State(), GetParam());
    // Leaving must not touch these pixels, whereas the fixture's undo discards the overlay first.
    // The extent is read beforehand too, since the answer is measured against it.
    const std::vector<uint8_t> drawn = test_support::DataOf(overlay);
    const Rect extent = CurrentEaselSettings().overlay_extent;

    EXPECT_EQ(selection.Finish(context, FinishReason::kLeft), GrownByOne(extent));
    EXPECT_EQ(selection.State(), State::kMarquee);
    EXPECT_EQ(selection.Selection(), Rect());
    EXPECT_EQ(test_support::DataOf(overlay), drawn);
    EXPECT_TRUE(held.expired()) << "the picture is forgotten";
    // The copy outlives the tool's finish, but just one case of the switch makes a copy, so in the
    // others there is none to find.
    EXPECT_EQ(selection.FloatingCopy() != nullptr, GetParam() == State::kFloatingCopy) << "the copy stays";
}

INSTANTIATE_TEST_SUITE_P(EveryState, SelectionFinishTest,
                         testing::Values(State::kMarquee, State::kLifted, State::kFloatingCopy,
                                         State::kFloatingPicture, State::kEnlarged, State::kShrunk,
                                         State::kPictureFullSize, State::kPictureHalfSize, State::kFlipped,
                                         State::kMirrored),
                         [](const testing::TestParamInfo<State>& info) {
                             // Test name suffixes must be unique and made of plain characters; the
                             // state's number gives both.
                             return "State" + std::to_string(static_cast<int32_t>(info.param));
                         });

TEST_F(SelectionSequenceTest, TheFloatingPictureIsHeldWhileTheToolCanDrawIt) {
    std::shared_ptr<const Bitmap> picture = test_support::PictureOf(Badge());
    const std::weak_ptr<const Bitmap> held = picture;
    selection.SetFloatingPicture(std::move(picture));
    // The clip-art tool lets its picture go; the tool still draws its own hold of it.
    ASSERT_FALSE(held.expired());
    selection.PlacePicture(Context(), true);
    Down(Point(2, 2));
    Move(Point(22, 12));
    EXPECT_EQ(Up(Point(22, 12)), Rect(19, 9, 8, 6));
    EXPECT_EQ(PixelAt(overlay, 22, 12), 52);
    // The picture must survive this undo, because the undo draws it once more at the place where
    // it was put.
    Undo();
    EXPECT_FALSE(held.expired());
    // The new marquee starts outside the picture and takes over as the selection, so the flip and
    // its undo work on image pixels and the tool has no more use for the picture.
    Marquee(Point(30, 30), Point(40, 40));
    selection.Flip(Context());
    Undo();
    EXPECT_TRUE(held.expired()) << "forgotten by the undo of a flip";
}

}  // namespace
}  // namespace vardo
