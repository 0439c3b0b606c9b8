// The canvas on small targets: its coordinate maps, the render with its
// guide lines, the events as the tool receives them, commit, clear and
// undo, and the view's zoom and origin.

#include "easel/surface/easel_document_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "easel/surface/easel_settings.h"
#include "engine/devices/pictures/pixel_views.h"
#include "tests/easel/canvas_fixture.h"

namespace vardo {
namespace {

using test_support::CanvasFixture;
using test_support::GridOf;
using test_support::PixelAt;

// Checks the document's surface with a recording tool in place of the drawing tools, so that a
// test sees both what the tool was handed and what the caller got back. Events are converted from
// screen to image coordinates on the way in, and the tool's rectangle is converted back on the way
// out. Other tests fill the working image and the overlay by hand and compare the result with a
// reference worked out pixel by pixel. The overlay extent in the shared settings decides what a
// commit copies, so those tests set it themselves.
struct ToolCall {
    std::string operation;
    Point point;
    int32_t value = 0;
    bool operator==(const ToolCall&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the calls when a
// comparison fails.
void PrintTo(const ToolCall& call, std::ostream* out) {
    *out << call.operation << " (" << call.point.x << ", " << call.point.y << ") " << call.value;
}

// Records what the canvas hands it and answers a fixed rectangle.
class RecordingTool final : public EaselTool {
public:
    ToolCode Code() const override { return ToolCode::kRectangle; }
    Rect MouseEntered(const ToolContext&, Point p) override { return Record("entered", p); }
    Rect MouseExited(const ToolContext&, Point p) override { return Record("exited", p); }
    Rect MouseDown(const ToolContext& context, Point p) override {
        // Stands in for the shape tools, which commit the previous shape on a press. It is off at
        // first, so that other tests can follow the overlay without a commit in between.
        if (commit_on_down) context.document.CommitOverlay();
        return Record("down", p);
    }
    Rect MouseUp(const ToolContext&, Point p) override { return Record("up", p); }
    Rect MouseMoved(const ToolContext&, Point p) override { return Record("moved", p); }
    Rect KeyPress(const ToolContext&, int32_t key) override { return Record("key", Point(), key); }
    // The reason is kept as a number, by which a test tells a finish for a clear (0) from one for
    // an undo (1).
    Rect Finish(const ToolContext&, FinishReason reason) override {
        return Record("finish", Point(), static_cast<int32_t>(reason));
    }
    void ViewChanged(EaselDocumentBase&, Bitmap&) override { calls.push_back({"view changed", Point()}); }

    std::vector<ToolCall> calls;
    // Four different numbers, so a coordinate that is swapped or left unscaled shows: at zoom 2
    // the caller must get (2, 4, 6, 8).
    Rect answer = Rect(1, 2, 3, 4);
    bool commit_on_down = false;

private:
    // Calls without a position, such as a key, are recorded with the default point.
    Rect Record(const char* operation, Point p, int32_t value = 0) {
        calls.push_back({operation, p, value});
        return answer;
    }
};

class CanvasTest : public CanvasFixture {
protected:
    CanvasTest() : CanvasFixture(32, 24) { tools.Use(recorder); }

    RecordingTool recorder;
};

// A zoom of 2 or 4 with the origin given (which the view keeps on the image).
void View(EaselDocumentBase& document, Bitmap& target, int32_t zoom, Point origin) {
    while (document.Zoom() < zoom) document.ZoomIn(Point(0, 0), target);
    // The origin comes last because zooming in moves it too. At zoom 1 the whole image is in view,
    // so no origin but (0, 0) is kept.
    document.SetOrigin(origin, target);
}

class CanvasMapsTest : public CanvasFixture {
protected:
    CanvasMapsTest() : CanvasFixture(64, 48) {}
};

// Screen to image divides and drops the remainder: at zoom 2 from (10, 6), the screen point (5, 7)
// gives (10 + 2, 6 + 3) = (12, 9). The way back multiplies, and so answers the top left pixel of
// the block, (4, 6).
TEST_F(CanvasMapsTest, MapsPointsAndRectanglesAtEachZoom) {
    const struct {
        int32_t zoom;
        Point origin;
        Point screen, image;  // screen maps to image
        Point image_point, screen_point;
        Rect image_rect, screen_rect;
    } cases[] = {
        {1, Point(0, 0), Point(5, 7), Point(5, 7), Point(5, 7), Point(5, 7), Rect(3, 4, 5, 6), Rect(3, 4, 5, 6)},
        {2, Point(10, 6), Point(5, 7), Point(12, 9), Point(12, 9), Point(4, 6), Rect(11, 7, 3, 2), Rect(2, 2, 6, 4)},
        {4, Point(40, 30), Point(7, 13), Point(41, 33), Point(39, 29), Point(-4, -4), Rect(40, 30, 2, 3),
         Rect(0, 0, 8, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        // View can zoom in but not out, so each case has to start from zoom 1.
        document.ZoomReset(target);
        View(document, target, c.zoom, c.origin);
        ASSERT_EQ(document.Zoom(), c.zoom);
        // Had the view clamped the origin, the expected points below would be wrong for a reason
        // that has nothing to do with the maps.
        ASSERT_EQ(document.Origin(), c.origin);
        EXPECT_EQ(document.ScreenToImage(c.screen), c.image);
        // Image points outside the view are not clamped: at zoom 4 from (40, 30), the point (39,
        // 29) becomes (-4, -4).
        EXPECT_EQ(document.ImageToScreen(c.image_point), c.screen_point);
        // Position and size are both scaled, the position after the origin is taken off: (11, 7,
        // 3, 2) becomes (2, 2, 6, 4) at zoom 2.
        EXPECT_EQ(document.RectToScreen(c.image_rect), c.screen_rect);
    }
}

TEST_F(CanvasTest, EventsReachTheToolInImageCoordinates) {
    // Outside the canvas a mouse down or entered is not the tool's.
    EXPECT_EQ(document.MouseDown(target, Point(32, 5)), Rect());
    EXPECT_EQ(document.MouseDown(target, Point(-1, 5)), Rect());
    EXPECT_EQ(document.MouseEntered(target, Point(5, 24)), Rect());
    EXPECT_TRUE(recorder.calls.empty());

    // Up and moved are clamped to the last row or column; exited is not.
    EXPECT_EQ(document.MouseUp(target, Point(40, 30)), Rect(1, 2, 3, 4));
    document.MouseMoved(target, Point(-7, 10));
    // The point is passed on as it is, so a tool must expect positions off the canvas when the
    // mouse leaves.
    document.MouseExited(target, Point(40, -3));
    document.MouseDown(target, Point(31, 23));
    document.MouseEntered(target, Point(0, 0));
    document.KeyPress(target, 'q');
    const std::vector<ToolCall> expected = {
        {"up", Point(31, 23)},    {"moved", Point(0, 10)},   {"exited", Point(40, -3)},
        {"down", Point(31, 23)},  {"entered", Point(0, 0)},  {"key", Point(), 'q'},
    };
    EXPECT_EQ(recorder.calls, expected);
}

TEST_F(CanvasTest, ZoomedEventsAreConvertedBothWays) {
    View(document, target, 2, Point(0, 0));
    // Drops the view changes that zooming has just recorded.
    recorder.calls.clear();
    // (40, 30) is image point (20, 15), inside the canvas's size.
    EXPECT_EQ(document.MouseDown(target, Point(40, 30)), Rect(2, 4, 6, 8));
    // The image point (50, 50) is clamped to the canvas's size.
    document.MouseUp(target, Point(100, 100));
    // The conversion comes before the clamp. Clamping first would turn (100, 100) into (31, 23)
    // and then into the image point (15, 11).
    const std::vector<ToolCall> expected = {{"down", Point(20, 15)}, {"up", Point(31, 23)}};
    EXPECT_EQ(recorder.calls, expected);
}

TEST_F(CanvasTest, SetColourAndSelectToolForwardWithTheirAnswersConverted) {
    tools.Use(plain_tool);
    EXPECT_EQ(document.SetColour(target, 0x1234, true), Rect());
    // The colour is cut to its low byte.
    EXPECT_EQ(CurrentEaselSettings().current_colour, 0x34);
    EXPECT_TRUE(CurrentEaselSettings().glitter);

    // The plain tool's finish answers the overlay extent; the table renders it.
    CurrentEaselSettings().overlay_extent = Rect(2, 3, 4, 5);
    EXPECT_EQ(document.SelectTool(target, 2), Rect()) << "the current tool's own code finishes nothing";
    EXPECT_EQ(document.SelectTool(target, 4), Rect(2, 3, 4, 5));
    EXPECT_EQ(&tools.CurrentTool(), &recorder);
    // The table is asked both times, although the first code changes nothing.
    EXPECT_EQ(tools.selected, (std::vector<int32_t>{2, 4}));
}

TEST_F(CanvasTest, WithoutImagesNothingHappens) {
    document.SetWorkingImage(nullptr);
    document.SetOverlayImage(nullptr);
    // With neither image set, the commit must return without touching any pixels.
    document.CommitOverlay();
    EXPECT_EQ(document.MouseDown(target, Point(3, 3)), Rect());
    EXPECT_EQ(document.MouseUp(target, Point(3, 3)), Rect());
    EXPECT_TRUE(recorder.calls.empty());
}

// ---- Render ----

TEST_F(CanvasTest, OverlayZeroNeverReachesTheImageOrTheTarget) {
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            // The image has values from 10 to 14 and the overlay 0 or 40 to 71, so a pixel's value
            // tells which of the two it came from.
            working.Pixels()[y * working.Info().stride + x] = static_cast<uint8_t>(10 + (x + y) % 5);
            overlay.Pixels()[y * overlay.Info().stride + x] = (x * y) % 3 == 0 ? 0 : static_cast<uint8_t>(40 + x);
        }
    }
    PixelGrid composed = GridOf(working);
    const PixelGrid above = GridOf(overlay);
    // The reference for both checks: the overlay's pixel where it is not 0, and the image's
    // elsewhere.
    for (size_t i = 0; i < composed.pixels.size(); ++i) {
        if (above.pixels[i] != 0) composed.pixels[i] = above.pixels[i];
    }
    document.Refresh(target);
    EXPECT_EQ(GridOf(target), composed);

    // No tool has drawn here to set the extent, and without one the commit would copy nothing.
    CurrentEaselSettings().overlay_extent = Rect(0, 0, 32, 24);
    document.CommitOverlay();
    EXPECT_EQ(GridOf(working), composed);
    EXPECT_EQ(GridOf(overlay), PixelGrid(32, 24, 0));
}

TEST_F(CanvasTest, CommitCopiesOnlyTheExtentAndEmptiesTheWholeOverlay) {
    FillImage(overlay, 9);
    CurrentEaselSettings().overlay_extent = Rect(2, 3, 4, 5);
    document.CommitOverlay();
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            // The extent covers columns 2 to 5 and rows 3 to 7; the image outside it keeps its
            // background although the overlay was full.
            ASSERT_EQ(PixelAt(working, x, y), Rect(2, 3, 4, 5).Contains(Point(x, y)) ? 9 : 255) << x << "," << y;
        }
    }
    EXPECT_EQ(GridOf(overlay), PixelGrid(32, 24, 0));
    // A commit leaves the extent as it was, so it can still name an area that is empty on the
    // overlay by now.
    EXPECT_EQ(CurrentEaselSettings().overlay_extent, Rect(2, 3, 4, 5));

    // An empty extent copies nothing, and still empties the overlay.
    FillImage(overlay, 8);
    // A height of 7 does not help: one side of zero is enough to make the extent empty.
    CurrentEaselSettings().overlay_extent = Rect(10, 10, 0, 7);
    document.CommitOverlay();
    EXPECT_EQ(PixelAt(working, 10, 10), 255);
    EXPECT_EQ(GridOf(overlay), PixelGrid(32, 24, 0));
}

TEST_F(CanvasTest, ClearThenUndoShowsTheOldDrawing) {
    working.Pixels()[3 * working.Info().stride + 4] = 7;
    const PixelGrid drawing = GridOf(working);
    document.Clear(target);
    EXPECT_EQ(GridOf(target), PixelGrid(32, 24, 255));
    // The extent has to span the canvas, or the next commit would make just a part of the clear
    // permanent.
    EXPECT_EQ(CurrentEaselSettings().overlay_extent, Rect(0, 0, 32, 24));
    document.Undo(target);
    EXPECT_EQ(GridOf(target), drawing);
    // The clear lies on the overlay, so the undo only has to take it off to bring the drawing
    // back.
    EXPECT_EQ(GridOf(working), drawing);
    const std::vector<ToolCall> expected = {{"finish", Point(), 0}, {"finish", Point(), 1}};
    EXPECT_EQ(recorder.calls, expected);
}

TEST_F(CanvasTest, ClearThenMouseDownLeavesTheImageAllBackground) {
    recorder.commit_on_down = true;
    working.Pixels()[3 * working.Info().stride + 4] = 7;
    document.Clear(target);
    // The press commits the clear. Its 255 is not 0 and therefore counts as a drawn pixel, which
    // overwrites the 7 in the image.
    document.MouseDown(target, Point(10, 10));
    EXPECT_EQ(GridOf(working), PixelGrid(32, 24, 255));
}

class CanvasRulingTest : public CanvasFixture {
protected:
    CanvasRulingTest() : CanvasFixture(100, 100, 0, Ruling::kWide) {}
};

TEST_F(CanvasRulingTest, TheWideRulingDashesEverySecondLineOverTheWholeWidth) {
    // One pixel rendered; the lines cross the whole target all the same.
    document.Render(Rect(0, 0, 1, 1), target);
    for (int32_t x = 0; x < 100; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(PixelAt(target, x, 30), 254);
        // Row 60 is the second line. Bit 2 of the column makes the dashes: columns 0 to 3 are
        // drawn and 4 to 7 left at the target's 0, and so on across.
        EXPECT_EQ(PixelAt(target, x, 60), (x & 4) != 0 ? 0 : 254);
        EXPECT_EQ(PixelAt(target, x, 90), 254);
        EXPECT_EQ(PixelAt(target, x, 31), 0);
    }
    EXPECT_EQ(PixelAt(target, 0, 0), 255);
    // Apart from the lines, the pixel next to the rendered one keeps its old value.
    EXPECT_EQ(PixelAt(target, 1, 0), 0);
}

TEST_F(CanvasRulingTest, ARenderOfNoWidthChangesNothing) {
    // An empty area also skips the guide lines, which would otherwise cross the whole target.
    document.Render(Rect(5, 5, 0, 10), target);
    document.Render(Rect(5, 5, 10, 0), target);
    EXPECT_EQ(GridOf(target), PixelGrid(100, 100, 0));
}

// The code picks a row of spacings and the ruling an entry in it: 9 and 10 share 8, 12 and 20; 11
// and 12 share 11, 16 and 22; the other codes here use 14, 20 and 30. The zoom multiplies the
// entry, so code 12 with the medium ruling at zoom 2 gives 16 x 2 = 32.
TEST_F(CanvasRulingTest, LineSpacingByCodeRulingAndZoom) {
    const struct {
        int32_t easel_code;
        Ruling ruling;
        int32_t zoom;
        int32_t spacing;  // 0: no lines
    } cases[] = {
        {9, Ruling::kNarrow, 1, 8},   {10, Ruling::kMedium, 1, 12}, {9, Ruling::kWide, 1, 20},
        {11, Ruling::kNarrow, 1, 11}, {12, Ruling::kMedium, 1, 16}, {11, Ruling::kWide, 1, 22},
        {0, Ruling::kNarrow, 1, 14},  {33, Ruling::kMedium, 1, 20}, {13, Ruling::kWide, 1, 30},
        {10, Ruling::kNarrow, 2, 16}, {12, Ruling::kMedium, 2, 32}, {8, Ruling::kWide, 2, 60},
        {9, Ruling::kNone, 1, 0},     {0, Ruling::kNone, 2, 0},
        // A ruling of no table's (a drawing file may say anything) draws none.
        {0, static_cast<Ruling>(7), 1, 0}, {0, static_cast<Ruling>(-1), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.easel_code << " ruling " << static_cast<int>(c.ruling)
                                        << " zoom " << c.zoom);
        // The code and the ruling are given at construction, so each case needs a document of its
        // own over the fixture's images.
        EaselDocumentBase ruled(0, c.easel_code, tools, c.ruling);
        ruled.SetWorkingImage(&working);
        ruled.SetOverlayImage(&overlay);
        View(ruled, target, c.zoom, Point(0, 0));
        // The target is shared by the cases, so the whole of it is redrawn to remove the lines of
        // the case before.
        ruled.Refresh(target);
        std::vector<int32_t> lines;
        for (int32_t y = 0; y < 100; ++y) {
            // Columns 0 and 3 both fall in the drawn part of a dash, so the dashed lines are found
            // as well as the full ones.
            if (PixelAt(target, 0, y) == 254 && PixelAt(target, 3, y) == 254) lines.push_back(y);
        }
        std::vector<int32_t> expected;
        // The first line is one spacing down, not at row 0. The test for a spacing above 0 also
        // ends the loop when there are no lines, as a step of 0 would never advance.
        for (int32_t y = c.spacing; c.spacing > 0 && y < 100; y += c.spacing) expected.push_back(y);
        EXPECT_EQ(lines, expected);
    }
}

// ---- The view ----

class CanvasViewTest : public CanvasFixture {
protected:
    CanvasViewTest() : CanvasFixture(64, 48) { tools.Use(recorder); }

    int ViewChanges() const {
        int count = 0;
        for (const ToolCall& call : recorder.calls) count += call.operation == "view changed";
        return count;
    }

    RecordingTool recorder;
};

// The steps run on one document, each from the view the last one left. The origin is held so that
// the view stays on the image: at zoom 2 it shows 32 x 24 of 64 x 48, so the limit is (32, 24),
// and at zoom 4 it is (48, 36). The origin (-5, 100) at zoom 2 therefore becomes (0, 24).
TEST_F(CanvasViewTest, ZoomAndOriginKeepTheViewOnTheImage) {
    enum Operation { kIn, kOut, kOrigin, kReset };
    const struct {
        const char* name;
        Operation operation;
        Point point;
        int32_t zoom;
        Point origin;
        bool changes;
    } steps[] = {
        {"out at 1", kOut, Point(10, 10), 1, Point(0, 0), false},
        {"in at the bottom right corner", kIn, Point(63, 47), 2, Point(32, 24), true},
        {"in at the corner again", kIn, Point(63, 47), 4, Point(48, 36), true},
        {"in at 4", kIn, Point(0, 0), 4, Point(48, 36), false},
        {"out about the view's top left", kOut, Point(0, 0), 2, Point(32, 24), true},
        {"an origin outside the image", kOrigin, Point(-5, 100), 2, Point(0, 24), true},
        {"reset", kReset, Point(), 1, Point(0, 0), true},
        {"in near the top left", kIn, Point(2, 2), 2, Point(0, 0), true},
        {"an origin at zoom 2", kOrigin, Point(7, 5), 2, Point(7, 5), true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // A value that a refresh would overwrite with the background, so a 9 left at the end means
        // that nothing was rendered.
        FillImage(target, 9);
        const int changes_before = ViewChanges();
        int32_t answer = 0;
        switch (step.operation) {
            case kIn: answer = document.ZoomIn(step.point, target); break;
            case kOut: answer = document.ZoomOut(step.point, target); break;
            case kOrigin: answer = document.SetOrigin(step.point, target); break;
            case kReset:
                document.ZoomReset(target);
                // The reset answers nothing, so the zoom is read back for the common check.
                answer = document.Zoom();
                break;
        }
        EXPECT_EQ(answer, step.zoom);
        EXPECT_EQ(document.Zoom(), step.zoom);
        EXPECT_EQ(document.Origin(), step.origin);
        // The tool hears of a change once, and not at all when the zoom is already at its limit.
        EXPECT_EQ(ViewChanges() - changes_before, step.changes ? 1 : 0);
        // A change refreshes the whole target; no change leaves it alone.
        EXPECT_EQ(PixelAt(target, 0, 0), step.changes ? 255 : 9);
    }
}

class CanvasOddViewTest : public CanvasFixture {
protected:
    CanvasOddViewTest() : CanvasFixture(65, 49) {}
};

TEST_F(CanvasOddViewTest, ZoomClampsWithTheViewWidthUpwardsAndSetOriginDownwards) {
    // ceil(65 / 2) = 33 columns: zoom in keeps 65 - 33.
    EXPECT_EQ(document.ZoomIn(Point(64, 48), target), 2);
    // The rows follow the same rule: ceil(49 / 2) = 25, and 49 - 25 = 24.
    EXPECT_EQ(document.Origin(), Point(32, 24));
    // 65 / 2 = 32: set origin keeps 65 - 32.
    document.SetOrigin(Point(64, 48), target);
    // Cutting 49 / 2 to 24 leaves 49 - 24 = 25, so this limit is one further in both directions
    // than the one for zooming in.
    EXPECT_EQ(document.Origin(), Point(33, 25));
}

class CanvasZoomedRenderTest : public CanvasFixture {
protected:
    CanvasZoomedRenderTest() : CanvasFixture(41, 31) {
        // A fixed seed gives the same pixels on every run, and unsigned arithmetic wraps without
        // undefined behaviour.
        uint32_t noise = 77;
        for (int32_t y = 0; y < 31; ++y) {
            for (int32_t x = 0; x < 41; ++x) {
                noise = noise * 1103515245u + 12345u;
                // Values from 1 to 200, without 0, so a screen pixel still at 0 was not rendered.
                working.Pixels()[y * working.Info().stride + x] = static_cast<uint8_t>(1 + (noise >> 16) % 200);
                overlay.Pixels()[y * overlay.Info().stride + x] =
                    (noise >> 8) % 3 == 0 ? static_cast<uint8_t>(1 + (noise >> 20) % 250) : 0;
            }
        }
    }

    // The screen pixel as the view shows it: the overlay's pixel when it is
    // not 0, else the working image's.
    uint8_t Shown(int32_t sx, int32_t sy) const {
        // Integer division gives each image pixel a block of zoom x zoom screen pixels. The sides
        // of 41 and 31 are multiples of neither zoom, so the blocks at the right and bottom are
        // cut off.
        const int32_t x = document.Origin().x + sx / document.Zoom();
        const int32_t y = document.Origin().y + sy / document.Zoom();
        const uint8_t above = PixelAt(overlay, x, y);
        return above != 0 ? above : PixelAt(working, x, y);
    }
};

TEST_F(CanvasZoomedRenderTest, AZoomedRenderEqualsTheReference) {
    for (const int32_t zoom : {2, 4}) {
        // The corners put the view at the image's start, at its end and in between. At zoom 4 the
        // view needs ceil(41 / 4) = 11 columns, so from column 30 its last screen pixel reads 30 +
        // 40 / 4 = 40, the image's last column.
        for (const Point corner : {Point(0, 0), Point(40, 30), Point(17, 9)}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " about " << corner.x << "," << corner.y);
            document.ZoomReset(target);
            while (document.Zoom() < zoom) document.ZoomIn(corner, target);
            // Wipes what zooming in has drawn, so the comparison judges this refresh alone.
            FillImage(target, 0);
            document.Refresh(target);
            for (int32_t sy = 0; sy < 31; ++sy) {
                for (int32_t sx = 0; sx < 41; ++sx) ASSERT_EQ(PixelAt(target, sx, sy), Shown(sx, sy)) << sx << "," << sy;
            }
            // A part of the image changes only its own screen pixels.
            FillImage(target, 0);
            // Starts off the view's corner, so a render that forgot to subtract the origin would
            // land elsewhere. At zoom 2 it covers (4, 2, 6, 4) on the screen.
            const Rect part(document.Origin().x + 2, document.Origin().y + 1, 3, 2);
            document.Render(part, target);
            const Rect on_screen = document.RectToScreen(part);
            for (int32_t sy = 0; sy < 31; ++sy) {
                for (int32_t sx = 0; sx < 41; ++sx) {
                    ASSERT_EQ(PixelAt(target, sx, sy), on_screen.Contains(Point(sx, sy)) ? Shown(sx, sy) : 0)
                        << sx << "," << sy;
                }
            }
        }
    }
}

// ---- Images, settings and banner ----

TEST(EaselImageTest, ImagesHaveTheStrideRaisedToFourAndRefuseWidthsPastAStride) {
    // Strides are rounded up to a multiple of 4, so a width of 5 takes 8 bytes a row. The largest
    // that fits a signed 16-bit value is 32764; a width of 32765 would need 32768. A refused size
    // loses its height too, while a width of 0 keeps it and has no bytes.
    const struct {
        Size size;
        int32_t width, height, stride;
    } cases[] = {
        {Size(1, 3), 1, 3, 4},        {Size(4, 2), 4, 2, 4},    {Size(5, 2), 5, 2, 8}, {Size(0, 5), 0, 5, 0},
        {Size(32764, 1), 32764, 1, 32764},
        // The stride would not fit its 16 bits: no image rather than rows
        // wider than their buffer.
        {Size(70000, 2), 0, 0, 0},    {Size(32765, 1), 0, 0, 0}, {Size(-3, 4), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
        MemoryBitmap image;
        EaselDocumentBase::AllocateImage(image, c.size);
        EXPECT_EQ(image.Width(), c.width);
        EXPECT_EQ(image.Height(), c.height);
        EXPECT_EQ(image.Info().stride, c.stride);
        EXPECT_EQ(image.Type(), BitmapType::kRaw);
        EXPECT_EQ(image.CodedSize(), static_cast<size_t>(c.stride) * static_cast<size_t>(c.height));
    }
}

TEST_F(CanvasTest, SettingsAndBannerStartWithTheirValues) {
    // An earlier test of this fixture sets the colour to 0x34 and turns glitter on, so these
    // values hold only if the shared settings start afresh for each test.
    const EaselSettings& settings = CurrentEaselSettings();
    EXPECT_EQ(settings.current_colour, 3);
    EXPECT_EQ(settings.background_colour, 255);
    EXPECT_EQ(settings.foreground_colour, 254);
    EXPECT_EQ(settings.glitter_colour, 238);
    EXPECT_FALSE(settings.glitter);
    EXPECT_EQ(settings.texture_index, 0);
    EXPECT_EQ(settings.size_code, 0);
    EXPECT_EQ(settings.overlay_extent, Rect());

    const BannerAttributes& banner = document.GetBannerAttribs();
    EXPECT_EQ(banner.font_name, String("Arial"));
    EXPECT_EQ(banner.font_size, 14);
    EXPECT_TRUE(banner.bold);
    EXPECT_FALSE(banner.italic);
    EXPECT_FALSE(banner.underline);
    EXPECT_EQ(banner.colour, 254);
    EXPECT_EQ(document.BannerText().Length(), 0);

    // 0x1FE does not fit a byte and is cut to 0xFE, as SetColour cuts the drawing colour.
    document.SetBannerAttribs("Serif", 20, false, true, true, 0x1FE);
    EXPECT_EQ(document.GetBannerAttribs().colour, 0xFE) << "the colour's low byte";
    EXPECT_EQ(document.GetBannerAttribs().font_name, String("Serif"));
}

}  // namespace
}  // namespace vardo
