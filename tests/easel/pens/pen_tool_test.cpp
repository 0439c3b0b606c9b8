// A pen's strokes through the canvas: a click alone leaves no mark and
// moves without the button draw nothing; the line stamps every step but its
// start and goes on from the last point stamped; the spray keeps its
// distance, its pattern turning with the phase and its glitter; the disc,
// the eraser and the crazy line where they land; the whole stroke is one
// step of undo; and the pens that draw nothing: another code, a shape index
// out of range, a point far off the image.

#include "easel/pens/pen_tool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "easel/pens/bar_nib.h"
#include "easel/pens/crazy_line_nib.h"
#include "easel/pens/disc_nibs.h"
#include "easel/pens/spray_nib.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/textures.h"
#include "tests/easel/pens/pen_fixture.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

using test_support::GridOf;
using test_support::PixelAt;

// The tests reach the pens by two paths. Most choose a pen with tools.Use and send the canvas
// mouse events, so that the steps of each move become nib stamps; the others call a nib's Stamp,
// or StampLine, straight on the overlay. Ink is a non-zero overlay pixel, and an answered
// rectangle is the drawn tip grown by one pixel on each side, empty when nothing was drawn. Size,
// texture, glitter and spray phase come from the shared settings, so a test sets them before it
// draws.
constexpr uint8_t kCurrent = 3;
constexpr uint8_t kForeground = 254;
constexpr uint8_t kBackground = 255;
// The glitter test sets this colour itself, and it must differ from kCurrent or glittering and
// plain pixels could not be told apart. The three colours above are expected in the ink without
// being set by these tests, so they must agree with the canvas the fixture opens.
constexpr uint8_t kGlitterColour = 238;
// Pen() needs a case for each code listed here: it answers the disc for a code it does not know,
// which would then be tested twice under two names.
constexpr ToolCode kPens[] = {ToolCode::kSpray, ToolCode::kBar, ToolCode::kDiscBrush, ToolCode::kCrazyLine,
                              ToolCode::kEraser};

class PenToolTest : public test_support::PenFixture {
protected:
    EaselSettings& Settings() { return CurrentEaselSettings(); }
};

// Mouse down only sets where the stroke starts, and the line leaves its start out, so down and up
// at one point call no stamp. The extent is seeded with a non-empty rectangle so that clearing it
// would show as well as growing it.
TEST_F(PenToolTest, AClickAloneLeavesNoMarkAndKeepsTheExtent) {
    for (const ToolCode code : kPens) {
        SCOPED_TRACE(static_cast<int>(code));
        tools.Use(Pen(code));
        const Rect before = Settings().overlay_extent = Rect(5, 5, 2, 2);
        EXPECT_TRUE(document.MouseDown(target, Point(40, 30)).IsEmpty());
        EXPECT_TRUE(document.MouseUp(target, Point(40, 30)).IsEmpty());
        EXPECT_EQ(InkBounds(overlay), Rect());
        EXPECT_EQ(Settings().overlay_extent, before);
    }
    EXPECT_EQ(Settings().spray_phase, 1) << "no stamp was called";
}

// Checks both ways of being without the button: before any press, and after a release, when a
// start point left over from the stroke could still draw a line to the next move.
TEST_F(PenToolTest, MovesWithoutTheButtonDrawNothing) {
    tools.Use(disc);
    EXPECT_TRUE(document.MouseEntered(target, Point(20, 20)).IsEmpty());
    EXPECT_TRUE(document.MouseMoved(target, Point(30, 30)).IsEmpty());
    EXPECT_EQ(InkBounds(overlay), Rect());
    // After a stroke's mouse up, moves draw nothing again.
    EXPECT_FALSE(Stroke({Point(10, 10), Point(20, 10)}).IsEmpty());
    const auto after_stroke = GridOf(overlay);
    EXPECT_TRUE(document.MouseMoved(target, Point(60, 60)).IsEmpty());
    EXPECT_TRUE(document.MouseExited(target, Point(200, 60)).IsEmpty());
    EXPECT_EQ(GridOf(overlay), after_stroke);
}

// A nib that notes each stamp and draws only at every third column.
class EveryThirdColumnNib final : public Nib {
public:
    // Moves last only when it draws, as a nib that keeps a distance does. StampLine must therefore
    // pass each step on and leave it to the nib whether the line's start advances.
    Rect Stamp(Point& last, Point point, Bitmap&, Point reference, bool force) override {
        calls.push_back(point);
        EXPECT_EQ(reference, Point(0, 0));
        EXPECT_FALSE(force);
        if (point.x % 3 != 0) return Rect();
        last = point;
        return Rect(point, Size(1, 1));
    }
    ToolCode Code() const override { return ToolCode::kDiscBrush; }

    std::vector<Point> calls;
};

// From (1, 5) to (8, 7) the line takes seven steps of one column, each at the nearest row: at x =
// 3 the height is 5 + 4/7, so row 6. Only columns 3 and 6 draw, both in row 6, and their union is
// 4 wide and 1 high. last stays at (6, 6) although the walk went on to x = 8, and a line from
// there to itself has no step to stamp.
TEST_F(PenToolTest, TheLineStampsEveryStepButItsStartAndEndsAtTheLastPointStamped) {
    EveryThirdColumnNib nib;
    Point last(1, 5);
    EXPECT_EQ(StampLine(nib, last, Point(8, 7), overlay), Rect(3, 6, 4, 1));
    EXPECT_EQ(nib.calls, (std::vector<Point>{Point(2, 5), Point(3, 6), Point(4, 6), Point(5, 6), Point(6, 6),
                                             Point(7, 7), Point(8, 7)}));
    EXPECT_EQ(last, Point(6, 6));
    nib.calls.clear();
    EXPECT_TRUE(StampLine(nib, last, Point(6, 6), overlay).IsEmpty());
    EXPECT_TRUE(nib.calls.empty());
}

TEST_F(PenToolTest, ADiscDragOfTenStampsTenDiscsTheFirstOnePixelRightOfTheStart) {
    Settings().size_code = 1;
    tools.Use(disc);
    document.Refresh(target);
    document.MouseDown(target, Point(30, 40));
    // The first tip covers x = 27 to 35 and the last one 36 to 44, in rows 36 to 44. Grown by one
    // pixel on each side, their union is x = 26 to 45 and y = 35 to 45, hence 20 by 11.
    EXPECT_EQ(document.MouseMoved(target, Point(40, 40)), Rect(26, 35, 20, 11));
    // Discs of 9 centred at x = 31 to 40: each row runs from the first
    // disc's left end to the last one's right end.
    const int32_t left_of_row[9] = {3, 1, 1, 0, 0, 0, 1, 1, 3};
    PixelGrid expected(160, 120, 0);
    for (int32_t row = 0; row < 9; ++row) {
        for (int32_t x = 27 + left_of_row[row]; x <= 44 - left_of_row[row]; ++x) expected.At(x, 36 + row) = kCurrent;
    }
    EXPECT_EQ(GridOf(overlay), expected);
    EXPECT_EQ(GridOf(target), Shown()) << "rendered as it went";
    EXPECT_EQ(Settings().overlay_extent, Rect(26, 35, 20, 11));
}

TEST_F(PenToolTest, TheSprayKeepsItsDistanceAndGoesOnFromItsLastStamp) {
    Settings().size_code = 2;
    tools.Use(spray);
    document.MouseDown(target, Point(50, 50));
    // Five steps, none more than 7 from the start: nothing sprayed, but
    // every call moved the phase on.
    EXPECT_TRUE(document.MouseMoved(target, Point(55, 50)).IsEmpty());
    EXPECT_EQ(InkBounds(overlay), Rect());
    EXPECT_EQ(Settings().spray_phase, 1 << 5);
    // The walk starts again at (50, 50) and sprays 8 from it, at x = 58.
    EXPECT_EQ(document.MouseMoved(target, Point(65, 50)), Rect(50, 42, 17, 17));
    EXPECT_TRUE(Rect(51, 43, 15, 15).Contains(InkBounds(overlay)));
    // Then from 58, not from 65: the next at 66.
    EXPECT_EQ(document.MouseMoved(target, Point(70, 50)), Rect(58, 42, 17, 17));
    EXPECT_TRUE(document.MouseUp(target, Point(70, 50)).IsEmpty());
}

// The steps from (3, 0) to (0, 0) are at most 3 long, too short for the spray, which waits for 8,
// and for the crazy line, which waits for 17. Only the last step, on the reference point, stamps.
// The answered rectangles are not clipped: the spray's tip starts at -7, and grown by one at -8.
TEST_F(PenToolTest, TheSprayAndTheCrazyLineAlwaysStampAtTheReferencePoint) {
    Settings().size_code = 2;
    const struct {
        PenTool& pen;
        Rect stamp;
    } cases[] = {{spray, Rect(-8, -8, 17, 17)}, {crazy_line, Rect(-11, -7, 22, 15)}};
    for (const auto& c : cases) {
        tools.Use(c.pen);
        document.MouseDown(target, Point(3, 0));
        EXPECT_EQ(document.MouseMoved(target, Point(0, 0)), c.stamp);
    }
}

// The overlay is cleared before each call, so each grid holds one pattern alone. Force is needed
// because last already equals the point, which the spray's distance would otherwise refuse. The
// phase is left to run on between the calls, as that is what turns the pattern.
TEST_F(PenToolTest, TheSprayPatternRepeatsAfterEightCalls) {
    Settings().size_code = 2;
    SprayNib nib;
    std::vector<PixelGrid> patterns;
    for (int call = 0; call < 9; ++call) {
        FillImage(overlay, 0);
        Point last(30, 30);
        nib.Stamp(last, Point(30, 30), overlay, Point(0, 0), true);
        patterns.push_back(GridOf(overlay));
    }
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NE(patterns[i], PixelGrid(160, 120, 0)) << i;
        for (size_t j = i + 1; j < 8; ++j) EXPECT_NE(patterns[i], patterns[j]) << i << " and " << j;
    }
    EXPECT_EQ(patterns[8], patterns[0]);
}

TEST_F(PenToolTest, GlitterShowsWhereTheTableHasThePhasesBit) {
    Settings().size_code = 2;
    Settings().glitter_colour = kGlitterColour;
    SprayNib nib;
    int32_t glittering = 0;
    int32_t plain = 0;
    for (int32_t bit = 0; bit < 8; ++bit) {
        const auto phase = static_cast<uint8_t>(1 << bit);
        std::vector<PixelGrid> sprayed;
        for (const bool glitter : {false, true}) {
            Settings().glitter = glitter;
            // Set again for each pass because a stamp moves the phase on; otherwise the plain and
            // the glittering pass would spray different pixels.
            Settings().spray_phase = phase;
            FillImage(overlay, 0);
            Point last;
            nib.Stamp(last, Point(37, 23), overlay, Point(0, 0), true);
            // These bounds are the 15 x 15 tip around (37, 23): x = 30 to 44 and y = 16 to 30.
            for (int32_t y = 16; y < 31; ++y) {
                for (int32_t x = 30; x < 45; ++x) {
                    const uint8_t ink = PixelAt(overlay, x, y);
                    if (ink == 0) continue;
                    // The table is looked up by the pixel's place in the image, not in the tip, so
                    // glitter stays put on the canvas wherever the stamp lands.
                    const bool glitters = glitter && (GlitterTable().TexelAt(x, y) & phase) != 0;
                    ASSERT_EQ(ink, glitters ? kGlitterColour : kCurrent) << x << "," << y << " phase " << bit;
                    ++(glitters ? glittering : plain);
                }
            }
            // The same pixels are sprayed either way.
            PixelGrid where = GridOf(overlay);
            for (uint8_t& pixel : where.pixels) pixel = pixel != 0 ? 1 : 0;
            sprayed.push_back(where);
        }
        EXPECT_EQ(sprayed[0], sprayed[1]) << "phase " << bit;
    }
    // Without a count above zero the colour check could pass with no glittering pixel ever met.
    EXPECT_GT(glittering, 0);
    EXPECT_GT(plain, 0);
}

TEST_F(PenToolTest, EachNibsTipAndColoursBySizeCode) {
    // A texture other than the default, so that the bar and the disc must follow the pattern while
    // the spray, the eraser and the crazy line must be seen to ignore it.
    Settings().texture_index = 5;
    const Texture& texture = TextureAt(5);
    SprayNib spray_nib;
    BarNib bar_nib;
    DiscNib disc_nib;
    EraserNib eraser_nib;
    CrazyLineNib crazy_line_nib;
    const auto patterned = [&](int32_t x, int32_t y) { return PatternColour(texture.TexelAt(x, y), Settings()); };
    const struct {
        const char* name;
        Nib& nib;
        Size tips[3];
        // Some pixel of every row and column of the tip is drawn.
        bool fills_its_tip;
        // Whether the colour is the one the nib's rule gives the pixel.
        std::function<bool(uint8_t, int32_t, int32_t)> colour_fits;
    } cases[] = {
        {"spray", spray_nib, {Size(3, 3), Size(9, 9), Size(15, 15)}, false,
         [](uint8_t ink, int32_t, int32_t) { return ink == kCurrent; }},
        {"bar", bar_nib, {Size(1, 3), Size(3, 9), Size(5, 14)}, true,
         [&](uint8_t ink, int32_t x, int32_t y) { return ink == patterned(x, y); }},
        {"disc", disc_nib, {Size(3, 3), Size(9, 9), Size(15, 15)}, true,
         [&](uint8_t ink, int32_t x, int32_t y) { return ink == patterned(x, y); }},
        {"eraser", eraser_nib, {Size(3, 3), Size(9, 9), Size(15, 15)}, true,
         [](uint8_t ink, int32_t, int32_t) { return ink == kBackground; }},
        {"crazy line", crazy_line_nib, {Size(20, 13), Size(20, 13), Size(20, 13)}, true,
         [](uint8_t ink, int32_t, int32_t) { return ink == kForeground || ink == kCurrent; }},
    };
    const Point at(41, 30);
    for (const auto& c : cases) {
        for (int32_t size_code = 0; size_code < 3; ++size_code) {
            SCOPED_TRACE(std::string(c.name) + " at size code " + std::to_string(size_code));
            Settings().size_code = size_code;
            FillImage(overlay, 0);
            const Size tip = c.tips[size_code];
            // Halves round down, so a tip of even size reaches one pixel further left or up. The 5
            // x 14 bar at (41, 30) covers y = 23 to 36: seven rows above the point and six below.
            const Rect tip_rect(at.x - tip.width / 2, at.y - tip.height / 2, tip.width, tip.height);
            Point last(0, 0);
            EXPECT_EQ(c.nib.Stamp(last, at, overlay, Point(0, 0), true), GrownByOne(tip_rect));
            EXPECT_EQ(last, at);
            const Rect ink = InkBounds(overlay);
            if (c.fills_its_tip) {
                EXPECT_EQ(ink, tip_rect);
            } else {
                EXPECT_TRUE(tip_rect.Contains(ink));
            }
            for (int32_t y = ink.y; y < ink.Bottom(); ++y) {
                for (int32_t x = ink.x; x < ink.Right(); ++x) {
                    const uint8_t pixel = PixelAt(overlay, x, y);
                    if (pixel == 0) continue;
                    ASSERT_TRUE(c.colour_fits(pixel, x, y)) << x << "," << y << ": " << int{pixel};
                }
            }
        }
    }
}

TEST_F(PenToolTest, TipsAtTheEdgesDrawOnlyInsideTheImage) {
    Settings().size_code = 2;
    BarNib nib;  // 5 x 14, every pixel drawn
    // Two corners and two points outside the image. At (0, 0) the bar keeps x = 0 to 2 and y = 0
    // to 6; at (-2, 60) only its last column, x = 0, is left, and at (161, 60) only its first, x =
    // 159.
    for (const Point at : {Point(0, 0), Point(159, 119), Point(-2, 60), Point(161, 60)}) {
        FillImage(overlay, 0);
        Point last;
        nib.Stamp(last, at, overlay, Point(0, 0), true);
        Rect inside(at.x - 2, at.y - 7, 5, 14);
        inside.Intersect(Rect(0, 0, 160, 120));
        EXPECT_EQ(InkBounds(overlay), inside) << at.x << "," << at.y;
    }
}

TEST_F(PenToolTest, CrazyLineShapeOneAtTheCentreOfItsStamp) {
    tools.Use(crazy_line);
    crazy_line.SetCrazyLineShape(1);
    document.MouseDown(target, Point(83, 100));
    // The first step more than 16 across is (100, 100).
    EXPECT_EQ(document.MouseMoved(target, Point(100, 100)), Rect(91, 92, 18, 17));
    EXPECT_EQ(InkBounds(overlay), Rect(92, 93, 16, 15)) << "columns 92 to 107, rows 93 to 107";
    EXPECT_EQ(PixelAt(overlay, 99, 93), kForeground) << "the diamond's top";
    EXPECT_EQ(PixelAt(overlay, 92, 100), kForeground) << "its left point";
    EXPECT_EQ(PixelAt(overlay, 100, 100), kCurrent) << "its inside";
    EXPECT_EQ(PixelAt(overlay, 92, 93), 0) << "a corner left alone";
}

TEST_F(PenToolTest, TheCrazyLineKeepsItsShapeAndIgnoresAnIndexOutOfRange) {
    crazy_line.SetCrazyLineShape(1);
    // 16 and -1 lie just outside the valid range of 0 to 15, and the other two far outside it.
    // Each must leave shape 1 in place rather than clear it or clamp the index.
    for (const int32_t index : {16, -1, 1 << 30, std::numeric_limits<int32_t>::min()}) {
        crazy_line.SetCrazyLineShape(index);
        EXPECT_EQ(crazy_line.CrazyLineShape(), 1) << index;
    }
    crazy_line.SetCrazyLineShape(15);
    EXPECT_EQ(crazy_line.CrazyLineShape(), 15);
    // The other pens have no shape to take.
    disc.SetCrazyLineShape(3);
    EXPECT_EQ(disc.CrazyLineShape(), -1);
}

// The disc's stroke at y = 70 passes below the patch of 7s, so each stroke can be checked by
// itself. Pressing the eraser commits the disc's stroke to the working image, which leaves the
// eraser's alone in the overlay for the undo to drop. The eraser has to write 255 there, since 0
// in the overlay means no ink and would let the 7s show through.
TEST_F(PenToolTest, TheWholeStrokeIsOneStepOfUndoAndTheEraserPaintsTheBackground) {
    FillImageRect(working, Rect(20, 20, 60, 40), 7);
    document.Refresh(target);
    tools.Use(disc);
    Stroke({Point(10, 70), Point(90, 70)});
    // The eraser's mouse down keeps the disc's stroke.
    Settings().size_code = 2;
    tools.Use(eraser);
    Stroke({Point(30, 40), Point(50, 40), Point(70, 46)});
    EXPECT_EQ(PixelAt(overlay, 40, 40), kBackground);
    EXPECT_EQ(PixelAt(target, 40, 40), kBackground);
    EXPECT_EQ(PixelAt(target, 70, 46), kBackground);
    EXPECT_EQ(GridOf(target), Shown());

    document.Undo(target);
    EXPECT_EQ(PixelAt(target, 40, 40), 7);
    EXPECT_EQ(PixelAt(target, 70, 46), 7) << "every move of the stroke is undone";
    EXPECT_EQ(PixelAt(target, 50, 70), kCurrent) << "the stroke before stays";
    EXPECT_EQ(GridOf(target), GridOf(working));
}

// A pen whose code has no nib still takes a whole stroke of events. It must answer empty
// rectangles, and -1 for its shape, as the disc does.
TEST_F(PenToolTest, APenOfAnotherCodeDrawsNothing) {
    PenTool fill_pen(ToolCode::kFill);
    EXPECT_EQ(fill_pen.Code(), ToolCode::kFill);
    tools.Use(fill_pen);
    EXPECT_TRUE(Stroke({Point(10, 10), Point(40, 30), Point(80, 50)}).IsEmpty());
    EXPECT_EQ(InkBounds(overlay), Rect());
    fill_pen.SetCrazyLineShape(2);
    EXPECT_EQ(fill_pen.CrazyLineShape(), -1);
}

// Exiting at a far point makes it the start of the next line. From there to x = 20 is 2147483668
// columns, more than an int32_t holds, and a walk of that many steps would not end in reasonable
// time. The stroke must still reach (20, 20): the rectangle asked for is a 3 x 3 disc there, grown
// by one.
TEST_F(PenToolTest, APointFarBeyondTheImageKeepsTheStrokeShort) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    tools.Use(disc);
    for (const Point far : {Point(kMin, kMax), Point(kMax, kMin), Point(kMin, 60)}) {
        FillImage(overlay, 0);
        document.MouseDown(target, Point(10, 10));
        // A script's exit point: the next move strokes back into the image.
        document.MouseExited(target, far);
        const Rect stroke = document.MouseMoved(target, Point(20, 20));
        EXPECT_TRUE(stroke.Contains(Rect(18, 18, 5, 5))) << far.x << "," << far.y;
        EXPECT_EQ(PixelAt(overlay, 20, 20), kCurrent);
        document.MouseUp(target, Point(20, 20));
    }
}

}  // namespace
}  // namespace vardo
