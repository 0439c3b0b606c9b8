// The canvas: its picture's rows and clearing, transparent and opaque
// canvases on the stage, flood fills, reads and fills after the picture is
// replaced, other actors drawn in, and the screen grabbed.
#include "engine/actors/text/canvas_actor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/golden_frames.h"

namespace vardo {
namespace {

using test_support::kOrder;

// The helpers reach into the canvas's picture directly, so a test can set up and read pixels
// without a redraw or a script call in between.
class CanvasActorTest : public test_support::FrameFixture {
protected:
    // The transparency is read from the parameters before the actor is placed, in the order a
    // declaration would give them.
    CanvasActor* AddCanvas(const Rect& rect, bool transparent, int z = 0) {
        CanvasActor* canvas = Make<CanvasActor>(CanvasActor::kTypeId);
        FieldWriter list(kOrder);
        list.Int16(CanvasActor::kTransparentParameter).Byte(transparent ? 1 : 0);
        test_support::ReadParameterList(*canvas, list);
        Place(*canvas, rect, z, nullptr);
        return canvas;
    }
    // Rows lie stride bytes apart, not width bytes, and x is not checked, so a test can also read
    // the padding: on a canvas 101 wide and 3 high, (103, 2) is byte 2 * 104 + 103 = 311, the last
    // of 312.
    static uint8_t Byte(const CanvasActor& canvas, int x, int y) {
        const Bitmap& picture = *canvas.Picture();
        return picture.Pixels()[y * picture.Info().stride + x];
    }
    // A canvas's pixels as rows of characters: '.' colour 0, '#' colour 1, '*' colour 7.
    static void Paint(CanvasActor& canvas, const std::vector<std::string>& rows) {
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x) {
                const char c = rows[y][x];
                canvas.Picture()->Pixels()[y * canvas.Picture()->Info().stride + x] = c == '#' ? 1 : c == '*' ? 7 : 0;
            }
        }
    }
    static std::vector<std::string> Rows(const CanvasActor& canvas) {
        std::vector<std::string> rows;
        for (int y = 0; y < canvas.Picture()->Height(); ++y) {
            std::string row;
            for (int x = 0; x < canvas.Picture()->Width(); ++x) {
                const uint8_t colour = Byte(canvas, x, y);
                // A colour outside the three becomes '?', so a stray value makes the comparison
                // fail instead of passing for background.
                row.push_back(colour == 1 ? '#' : colour == 7 ? '*' : colour == 0 ? '.' : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Hands back the newest recorded frame. If the pass changed nothing that may be an earlier
    // one, and at least one frame must have been recorded.
    const platform::RecordedFrame& Redraw() {
        IdlePass();
        screen.PresentIfChanged();
        return screen.Frames().back();
    }
};

TEST_F(CanvasActorTest, RowsAreRaisedToFourBytesAndFillsCoverThePadding) {
    CanvasActor* canvas = AddCanvas(Rect(10, 10, 101, 3), false);
    ASSERT_NE(canvas->Picture(), nullptr);
    // The width of 101 is raised to the next multiple of four, which leaves three padding bytes,
    // 101 to 103, at the end of each row.
    EXPECT_EQ(canvas->Picture()->Info().stride, 104);
    EXPECT_EQ(canvas->Picture()->Type(), BitmapType::kRaw);
    EXPECT_EQ(Byte(*canvas, 103, 2), CanvasActor::kOpaqueColour) << "an opaque canvas starts all 254";
    Call(*canvas, 379, {Number(9)});
    EXPECT_EQ(Byte(*canvas, 102, 1), 9);
    Call(*canvas, 370);
    for (int y = 0; y < 3; ++y) {
        // Runs to the stride, not the width, so the padding is checked too. ASSERT stops at the
        // first wrong byte instead of reporting hundreds.
        for (int x = 0; x < 104; ++x) ASSERT_EQ(Byte(*canvas, x, y), 0) << x << ", " << y;
    }
    EXPECT_EQ(Call(*canvas, 253, {Number(100), Number(2)}).GetFloat(), 0);
    // 266 is 256 + 10, and a pixel holds one byte, so 10 is stored.
    Call(*canvas, 379, {Number(266)});
    EXPECT_EQ(Call(*canvas, 417, {Number(100), Number(2)}).GetFloat(), 10) << "the colour's low byte";
    // Column 101 exists in memory as padding, but the read goes by the width and answers 0.
    EXPECT_EQ(Call(*canvas, 253, {Number(101), Number(2)}).GetFloat(), 0) << "outside the rectangle";
    EXPECT_FALSE(Call(*canvas, 438, {ScriptValue::OfString("file")}).IsTrue());
    EXPECT_EQ(Call(*canvas, 439).GetType(), ScriptValueType::kBool);
}

TEST_F(CanvasActorTest, ATransparentCanvasShowsTheStageThroughColourZero) {
    AddPainted(Rect(0, 0, 640, 480), 5, 10);
    CanvasActor* clear = AddCanvas(Rect(100, 100, 60, 40), true);
    CanvasActor* opaque = AddCanvas(Rect(300, 100, 60, 40), false);
    EXPECT_EQ(clear->Picture()->Type(), BitmapType::kKeyed);
    Call(*clear, 371, {Number(0), Number(0), Number(3)});     // the whole canvas 3
    // The fill before made the canvas a single connected area of 3, so one seed anywhere turns all
    // of it back to 0.
    Call(*clear, 371, {Number(10), Number(10), Number(0)});   // and back to 0
    // Written straight into the picture, which marks nothing; the canvas is already due to be
    // drawn after the fills. Pixel (30, 20) shows at (130, 120) on the screen.
    clear->Picture()->Pixels()[20 * clear->Picture()->Info().stride + 30] = 8;
    const platform::RecordedFrame& frame = Redraw();
    const test_support::GoldenFrame golden = {"clear and opaque canvases", 0x8291020d6e9580f7ull};
    test_support::ExpectGoldenFrame(frame, golden);
    // The golden hash covers the frame as a whole; these single pixels tell which rule broke when
    // it no longer matches.
    EXPECT_EQ(frame.IndexAt(110, 110), 5) << "the stage through colour 0";
    EXPECT_EQ(frame.IndexAt(130, 120), 8);
    EXPECT_EQ(frame.IndexAt(310, 110), CanvasActor::kOpaqueColour);
    EXPECT_EQ(opaque->GetBounds(), Rect(300, 100, 60, 40));
}

TEST_F(CanvasActorTest, AnOffsetMovesThePictureInsideTheActor) {
    CanvasActor* canvas = Make<CanvasActor>(CanvasActor::kTypeId);
    FieldWriter list(kOrder);
    list.Int16(CanvasActor::kTransparentAgainParameter).Byte(0);
    list.Int16(CanvasActor::kOffsetXParameter).Int16(30).Int16(CanvasActor::kOffsetYParameter).Int16(20);
    test_support::ReadParameterList(*canvas, list);
    Place(*canvas, Rect(100, 100, 10, 10), 0, nullptr);
    // The requested corner (100, 100) plus the offset (30, 20). Column 129 is the last one left of
    // the picture and stays undrawn.
    EXPECT_EQ(canvas->GetBounds(), Rect(130, 120, 10, 10));
    const platform::RecordedFrame& frame = Redraw();
    EXPECT_EQ(frame.IndexAt(130, 120), CanvasActor::kOpaqueColour);
    EXPECT_EQ(frame.IndexAt(129, 120), 0);
    Root().ClearDirty();
    // The seed is counted from the picture's corner, so (0, 0) is inside although the picture lies
    // away from the requested rectangle.
    Call(*canvas, 371, {Number(0), Number(0), Number(5)});
    EXPECT_EQ(Root().Dirty().Bounds(), Rect(130, 120, 10, 10)) << "where the picture shows";
}

// Neighbours count across and down but not diagonally, so a diagonal line is a wall. In the second
// row the fill starts at the right edge and goes round the ring to column 0, leaving the enclosed
// centre. In the third it leaves (1, 1) downwards, passes below the bar along the last row and
// climbs the other side up to (4, 0).
TEST_F(CanvasActorTest, FloodFillsFillTheFourConnectedArea) {
    struct Row {
        const char* name;
        std::vector<std::string> before;
        Point seed;
        std::vector<std::string> after;
    };
    const Row rows[] = {
        {"a diagonal gap does not leak",
         {"....#", "...#.", "..#..", ".#...", "#...."}, Point(0, 0),
         {"****#", "***#.", "**#..", "*#...", "#...."}},
        {"column 0 is filled",
         {".....", ".###.", ".#.#.", ".###.", "....."}, Point(4, 2),
         {"*****", "*###*", "*#.#*", "*###*", "*****"}},
        {"runs above and below each seed",
         {"..#..", "#.#.#", "..#..", ".###.", "....."}, Point(1, 1),
         {"**#**", "#*#*#", "**#**", "*###*", "*****"}},
        {"the far column",
         {"#...#", "#.#.#", "#####", ".....", "....."}, Point(3, 0),
         {"#***#", "#*#*#", "#####", ".....", "....."}},
    };
    for (const Row& row : rows) {
        CanvasActor* canvas = AddCanvas(Rect(20, 20, 5, 5), true);
        Paint(*canvas, row.before);
        // Paint changes bytes behind the canvas's back and placing the canvas marks it, so the
        // region is emptied to leave just the fill's own mark.
        Root().ClearDirty();
        canvas->FloodFill(row.seed, 7);
        EXPECT_EQ(Rows(*canvas), row.after) << row.name;
        EXPECT_FALSE(Root().Dirty().Bounds().IsEmpty()) << row.name;
    }
    CanvasActor* canvas = AddCanvas(Rect(20, 20, 5, 5), true);
    Paint(*canvas, {"*....", ".....", ".....", ".....", "....."});
    Root().ClearDirty();
    // The seed already has the fill colour. Without an early return, a fill that tells finished
    // pixels by their colour could not tell them from those still to do.
    Call(*canvas, 371, {Number(0), Number(0), Number(7)});
    EXPECT_TRUE(Root().Dirty().Bounds().IsEmpty()) << "the same colour changes nothing";
    EXPECT_EQ(Byte(*canvas, 1, 0), 0);
    // Column 5 is the first one past the canvas; the fill must neither wrap into the next row nor
    // mark anything.
    Call(*canvas, 371, {Number(5), Number(0), Number(7)});
    EXPECT_EQ(Byte(*canvas, 1, 0), 0) << "outside the canvas";
    EXPECT_TRUE(Root().Dirty().Bounds().IsEmpty());
    Call(*canvas, 371, {Number(4), Number(4), Number(7)});
    EXPECT_EQ(Root().Dirty().Bounds(), Rect(20, 20, 5, 5));
}

TEST_F(CanvasActorTest, TheVisibleAndMouseEnabledBytesCountOnlyWhenTheyAre1) {
    // A test for nonzero would let 2 and 255 through; they stand for off here, as 0 does.
    for (const uint8_t byte : {0, 1, 2, 255}) {
        SCOPED_TRACE(int(byte));
        CanvasActor* canvas = Make<CanvasActor>(CanvasActor::kTypeId);
        FieldWriter list(kOrder);
        list.Int16(CanvasActor::kVisibleParameter).Byte(byte);
        list.Int16(CanvasActor::kMouseEnabledParameter).Byte(byte);
        test_support::ReadParameterList(*canvas, list);
        Place(*canvas, Rect(0, 0, 4, 4), 0, nullptr);
        EXPECT_EQ(canvas->IsVisible(), byte == 1);
        EXPECT_EQ(canvas->IsMouseEnabled(), byte == 1);
    }
}

// One method number serves two purposes, told apart by the number of arguments: three fill from a
// point, fewer ask a question. With two ones the call looks like a seed without a colour, and
// still must not fill.
TEST_F(CanvasActorTest, Method371WithFewerThanThreeArgumentsAsksWhetherTheMouseIsEnabled) {
    CanvasActor* canvas = AddCanvas(Rect(0, 0, 4, 4), true);
    for (size_t count = 0; count < 3; ++count) {
        std::vector<ScriptValue> arguments(count, Number(1));
        const ScriptValue answer = Call(*canvas, 371, arguments);
        EXPECT_EQ(answer.GetType(), ScriptValueType::kBool) << count;
        EXPECT_FALSE(answer.IsTrue());
    }
    // On a canvas method 210 enables the mouse, whereas on a stage the same number adopts a child.
    Call(*canvas, 210);
    EXPECT_TRUE(Call(*canvas, 371, {Number(1)}).IsTrue());
    EXPECT_EQ(Byte(*canvas, 1, 1), 0) << "no fill";
}

TEST_F(CanvasActorTest, ReadsAndFillsStayInsideAReplacedSmallerPicture) {
    CanvasActor* canvas = AddCanvas(Rect(50, 60, 40, 30), false);
    BitmapInfo info;
    info.width = 4;
    info.height = 3;
    info.stride = 4;
    // Twelve bytes, 4 by 3, each set to 2. The old picture is handed back to the caller, who owns
    // it from then on.
    auto small = std::make_unique<MemoryBitmap>(info, std::make_unique<PixelBuffer>(12, 2));
    std::unique_ptr<MemoryBitmap> old = canvas->ReplacePicture(std::move(small));
    EXPECT_EQ(old->Width(), 40);
    EXPECT_EQ(canvas->GetBounds(), Rect(50, 60, 4, 3)) << "the picture's size";
    EXPECT_EQ(Call(*canvas, 253, {Number(3), Number(2)}).GetFloat(), 2);
    // (20, 20) is inside the 40 by 30 rectangle the canvas was placed with but outside the new
    // picture, where it would be byte 100 of 12. Reads and fills therefore have to check against
    // the picture, not the rectangle.
    EXPECT_EQ(Call(*canvas, 253, {Number(20), Number(20)}).GetFloat(), 0);
    Call(*canvas, 371, {Number(20), Number(20), Number(9)});
    // The picture is a single area of 2, so a seed at (1, 1) reaches its last pixel, (3, 2).
    Call(*canvas, 371, {Number(1), Number(1), Number(9)});
    EXPECT_EQ(Byte(*canvas, 3, 2), 9);
    Call(*canvas, 379, {Number(4)});
    EXPECT_EQ(Byte(*canvas, 3, 2), 4);
    Redraw();
}

TEST_F(CanvasActorTest, AnActorDrawnInStaysWhereItWasAndTheContextLetsThePictureGo) {
    CanvasActor* canvas = AddCanvas(Rect(10, 10, 50, 50), true);
    test_support::PaintedActor* piece = AddPainted(Rect(300, 200, 10, 8), 6);
    pointer.rechecks = 0;
    // The piece is 10 by 8, so drawn at (5, 7) it covers columns 5 to 14 and rows 7 to 14; columns
    // 4 and 15 are the first ones outside.
    Call(*canvas, 377, {Number(5), Number(7), ScriptValue::OfActorId(piece->Id())});
    EXPECT_EQ(Byte(*canvas, 5, 7), 6);
    EXPECT_EQ(Byte(*canvas, 14, 14), 6);
    EXPECT_EQ(Byte(*canvas, 4, 7), 0);
    EXPECT_EQ(Byte(*canvas, 15, 7), 0);
    // The piece has to be moved for the drawing or drawn with an offset; either way its place on
    // the stage must be as before.
    EXPECT_EQ(piece->RequestedRect(), Rect(300, 200, 10, 8));
    EXPECT_EQ(piece->Bounds(), Rect(300, 200, 10, 8));
    // The drawing context must not hold on to the picture after the call, since the picture can be
    // replaced or freed later.
    EXPECT_EQ(canvas->DrawingContext().Target(), nullptr);
    EXPECT_EQ(canvas->DrawingContext().Depth(), 0);

    // No actor, the canvas itself, and a part of the picture off the canvas.
    Call(*canvas, 377, {Number(0), Number(0), ScriptValue::OfActorId(99)});
    Call(*canvas, 377, {Number(0), Number(0), ScriptValue::OfActorId(canvas->Id())});
    // The piece would cover columns 45 to 54 and rows -4 to 3; what is left on the 50 by 50 canvas
    // is columns 45 to 49 and rows 0 to 3. Pixel (0, 0) still being 0 also shows that the two
    // calls before drew nothing there.
    Call(*canvas, 377, {Number(45), Number(-4), ScriptValue::OfActorId(piece->Id())});
    EXPECT_EQ(Byte(*canvas, 49, 0), 6);
    EXPECT_EQ(Byte(*canvas, 0, 0), 0);
}

TEST_F(CanvasActorTest, ALentPictureTakesTheDrawingAndTheOwnPictureComesBackEvenAfterAThrow) {
    CanvasActor* canvas = AddCanvas(Rect(10, 10, 20, 12), true);
    test_support::PaintedActor* piece = AddPainted(Rect(300, 200, 4, 3), 6);
    MemoryBitmap* own = canvas->Picture();
    BitmapInfo info;
    info.width = 20;
    info.height = 12;
    info.stride = 20;
    MemoryBitmap lent(info, std::make_unique<PixelBuffer>(240, 0));
    {
        // The guard needs a name: an unnamed temporary would be destroyed at the end of its
        // statement and give the own picture back before the drawing.
        const CanvasActor::LentPicture lend(*canvas, lent);
        EXPECT_NE(canvas->Picture(), own);
        // The canvas has a picture object of its own over the lent pixels, so drawing into it
        // lands in the lent bitmap without a copy back.
        EXPECT_EQ(canvas->Picture()->Pixels(), lent.Pixels()) << "the lent pixels, shared";
        Call(*canvas, 377, {Number(2), Number(3), ScriptValue::OfActorId(piece->Id())});
    }
    EXPECT_EQ(canvas->Picture(), own);
    EXPECT_EQ(lent.Pixels()[3 * 20 + 2], 6) << "drawn into the lent bitmap";
    EXPECT_EQ(Byte(*canvas, 2, 3), 0) << "not into the canvas's own";

    try {
        const CanvasActor::LentPicture lend(*canvas, lent);
        // Unwinding destroys the guard before the handler runs, which is what puts the own picture
        // back.
        throw std::runtime_error("the draw failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(canvas->Picture(), own);
    // The lent bitmap still owns its buffer: the sanitizer sees one free, at its end.
    EXPECT_EQ(lent.Pixels()[3 * 20 + 2], 6);
}

TEST_F(CanvasActorTest, TheScreenIsGrabbedFromTheNegatedOffset) {
    AddPainted(Rect(100, 50, 20, 20), 4, 5);
    AddPainted(Rect(0, 0, 640, 480), 2, 10);
    // The two actors are drawn and presented before the canvas exists, so the grab finds them on
    // the screen and not the canvas itself.
    Redraw();
    CanvasActor* canvas = AddCanvas(Rect(400, 300, 30, 30), false);
    // Canvas pixel (x, y) takes screen pixel (x + 100, y + 50). The small actor ends at x 119 and
    // y 69, so (19, 19) still shows it and (20, 20) the one behind.
    Call(*canvas, 378, {Number(-100), Number(-50)});
    EXPECT_EQ(Byte(*canvas, 0, 0), 4) << "the screen's (100, 50)";
    EXPECT_EQ(Byte(*canvas, 19, 19), 4);
    EXPECT_EQ(Byte(*canvas, 20, 20), 2);
    // Now (10, 5) takes (100, 50), the small actor's corner, and (9, 4) takes (99, 49), just
    // outside it.
    Call(*canvas, 378, {Number(-90), Number(-45)});
    EXPECT_EQ(Byte(*canvas, 10, 5), 4) << "the screen's (100, 50)";
    EXPECT_EQ(Byte(*canvas, 9, 4), 2);
}

}  // namespace
}  // namespace vardo
