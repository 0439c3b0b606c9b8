// Typing sessions on a 160 x 120 canvas over a drawing, in the block fonts,
// through the canvas's own events: the target checked after each step by
// its golden hash, at zoom 1 and at zoom 2.
#include <gtest/gtest.h>

#include "tests/easel/shapes/shape_golden_fixture.h"
#include "tests/easel/text/text_fixture.h"

namespace vardo {
namespace {

// Draws two filled rectangles into the working image, then plays clicks, typing, undo and zoom on
// the document and compares the target with a stored hash along the way. Edits build up within a
// test, so changing one step alters the hashes after it too, while each test gets a fresh fixture.
class TypingSessionGoldenTest : public test_support::TextFixture {
protected:
    TypingSessionGoldenTest() : TextFixture(160, 120) {
        FillImageRect(working, Rect(0, 60, 160, 60), 40);
        FillImageRect(working, Rect(100, 10, 40, 30), 200);
        document.Refresh(target);
    }

    test_support::GoldenScreen screen;
};

TEST_F(TypingSessionGoldenTest, AtZoomOne) {
    screen.Expect(target, {"drawing", 0x89674a9ee76874e0ull});
    document.MouseDown(target, Point(8, 20));
    screen.Expect(target, {"caret", 0x4d05c5c362e90401ull});
    Type("Hello there, my dear old friend");
    screen.Expect(target, {"wrapped", 0x170fb7bc1bdfe023ull});
    Type("\nagain");
    screen.Expect(target, {"second paragraph", 0xd8d426394c375ec1ull});
    document.SetColour(target, 120, false);
    screen.Expect(target, {"recoloured", 0xe228347298fc97c5ull});
    text.SetSize(Context(), 16);
    screen.Expect(target, {"larger", 0x7abec6fe87740e16ull});
    Type("\b\b\b");
    screen.Expect(target, {"backspaced", 0xa76680c825c3e73bull});
    document.MouseDown(target, Point(20, 100));
    Type("low");
    screen.Expect(target, {"second text", 0xbfd075efcf1fa384ull});
    // One undo does not bring back the picture of the backspaced step: the two hashes differ.
    document.Undo(target);
    screen.Expect(target, {"undone", 0x1f1366fae09daa94ull});
}

TEST_F(TypingSessionGoldenTest, AtZoomTwo) {
    document.ZoomIn(Point(120, 60), target);
    // Stops the test here if the zoom is not 2, since the hashes below hold only for that zoom.
    ASSERT_EQ(document.Zoom(), 2);
    screen.Expect(target, {"zoomed", 0x91a930a9b52cf3b0ull});
    document.MouseDown(target, Point(20, 60));
    screen.Expect(target, {"caret", 0x845c546e0c6d2cafull});
    Type("Big words do wrap");
    screen.Expect(target, {"typed", 0x264ab30edfe7b1b0ull});
    document.ZoomReset(target);
    screen.Expect(target, {"reset", 0x789964befef6bc4eull});
}

}  // namespace
}  // namespace vardo
