// A scripted session of the selection tool on a 160 x 120 canvas, through
// the canvas's own events: a marquee, the pixels lifted and moved, a copy
// into a clipboard, the paste dragged, flipped and mirrored, a small picture
// enlarged and shrunk, and undo. The target (and the clipboard) are checked
// after each step by their golden hashes.

#include <gtest/gtest.h>

#include <memory>

#include "tests/easel/selection/selection_fixture.h"
#include "tests/easel/shapes/shape_golden_fixture.h"

namespace vardo {
namespace {

class SelectionSessionGoldenTest : public test_support::SelectionFixture {
protected:
    SelectionSessionGoldenTest() : SelectionFixture(160, 120) {
        // A house: walls, a stepped roof, a window, and a door of background.
        FillImageRect(working, Rect(20, 20, 40, 30), 3);
        for (int32_t step = 0; step < 5; ++step) {
            FillImageRect(working, Rect(20 + 4 * step, 10 + 2 * step, 40 - 8 * step, 2), 90);
        }
        FillImageRect(working, Rect(26, 26, 8, 8), 120);
        FillImageRect(working, Rect(44, 32, 8, 18), test_support::kBackground);
        // A bar the moved pixels pass over.
        FillImageRect(working, Rect(96, 72, 56, 10), 40);
        // A sun of rings.
        FillImageRect(working, Rect(128, 8, 20, 16), 200);
        FillImageRect(working, Rect(132, 11, 12, 10), 230);
        FillImageRect(working, Rect(136, 14, 4, 4), 3);
        document.Refresh(target);
    }

    test_support::GoldenScreen screen;
};

TEST_F(SelectionSessionGoldenTest, MarqueeLiftMoveCopyPasteFlipMirrorScaleAndUndo) {
    screen.Expect(target, {"drawing", 0x97077e53d84b7400ull});

    Marquee(Point(18, 8), Point(62, 52));
    screen.Expect(target, {"marquee around the house", 0x46e6f712a4f49fa0ull});

    Down(Point(40, 30));
    Move(Point(60, 45));
    screen.Expect(target, {"dragging: the marquee alone moves", 0x3bdc862c882adc60ull});
    Move(Point(80, 60));
    Up(Point(80, 60));
    screen.Expect(target, {"house moved", 0xbfa728fcc059acd0ull});

    auto clipboard = test_support::PlainBitmap(Size(40, 30), 0);
    selection.Copy(Context(), *clipboard);
    screen.Expect(*clipboard, {"clipboard: the copy halved", 0xe9bc7ca31075b5d3ull});

    selection.Paste(Context());
    screen.Expect(target, {"pasted at the top left", 0xe0880261d6836e5dull});
    Down(Point(5, 5));
    Move(Point(60, 40));
    Move(Point(115, 75));
    Up(Point(115, 75));
    screen.Expect(target, {"paste dragged over the bar", 0x8b0d5ccbdcc240d4ull});

    selection.Flip(Context());
    screen.Expect(target, {"flipped", 0x1727fd57fcceecc2ull});
    selection.Mirror(Context());
    screen.Expect(target, {"mirrored", 0x45373857e0f9f0b1ull});

    Marquee(Point(128, 8), Point(148, 24));
    selection.Scale(Context(), 2);
    screen.Expect(target, {"sun enlarged by 2", 0xb5095ece94f8b927ull});
    selection.Scale(Context(), -2);
    screen.Expect(target, {"enlargement undone", 0x983e7d94f0202e97ull});
    selection.Scale(Context(), -2);
    screen.Expect(target, {"sun shrunk by 2", 0x12b1ddf8f980a3cfull});
    document.Undo(target);
    screen.Expect(target, {"shrink undone", 0x983e7d94f0202e97ull});
}

}  // namespace
}  // namespace vardo
