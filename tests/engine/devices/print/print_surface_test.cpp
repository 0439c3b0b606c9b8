// The print surface on the recording printer: where a page lands between
// the margins, the job name, the orientation of a document, pages composed
// from drawings, and one error box a page whatever step fails.
#include "engine/devices/print/printer_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/devices/pictures/bitmap_drawing.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/display/cursor_manager.h"
#include "engine/devices/display/dib_display.h"
#include "engine/devices/display/managed_wait_cursor.h"
#include "engine/devices/display/palette_manager.h"
#include "engine/devices/display/wait_cursor.h"
#include "engine/runtime/core/string_resources.h"
#include "engine/runtime/events/headless_pump.h"
#include "engine/runtime/io/typed_stream.h"
#include "platform/headless_cursors.h"
#include "platform/headless_stage_screen.h"
#include "platform/recording_print_backend.h"
#include "platform/virtual_printer.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/title_records.h"

namespace vardo {
namespace {

using platform::PrintArea;
using platform::PrinterMetrics;
using platform::RecordingPrintBackend;
using Step = RecordingPrintBackend::Step;

// A drawing of one colour over its bounds.
class Patch final : public BitmapDrawable {
public:
    Patch(Rect bounds, uint8_t colour) : bounds_(bounds), colour_(colour) {}
    Rect DrawingBounds() const override { return bounds_; }
    // For bounds of (10, 10, 20, 20) the picture runs from x 5 to 34 and only 10 to 29 may reach
    // the page. This method sets no clip itself, so a coloured pixel at 9 or 30 means that its
    // caller set none either.
    void DrawInto(DrawContext& context) override {
        ++draws;
        // Wider than its bounds: the clip keeps it inside them.
        const Rect wide(bounds_.x - 5, bounds_.y, bounds_.width + 10, bounds_.height);
        BitmapInfo info;
        info.width = wide.width;
        info.height = wide.height;
        // Rows are packed at one byte a pixel, so the stride equals the width and a buffer of
        // width times height holds exactly the picture.
        info.stride = static_cast<int16_t>(wide.width);
        const MemoryBitmap picture(info, std::make_unique<PixelBuffer>(size_t(wide.width) * wide.height, colour_));
        DrawBitmap(wide.Origin(), picture, 1.0, &context, nullptr);
    }
    int draws = 0;

private:
    Rect bounds_;
    uint8_t colour_;
};

// Keeps the calls as words in their order, so one comparison with the whole sequence catches a
// missing, doubled or swapped call.
class WaitCursorLog final : public WaitCursor {
public:
    void Show() override { log.push_back("wait"); }
    void Restore() override { log.push_back("restore"); }
    std::vector<std::string> log;
};

class PrintSurfaceTest : public ::testing::Test {
protected:
    // This body runs after all members are built and the destructor's body before any is
    // destroyed, so the bound pointer does not outlive cursor.
    PrintSurfaceTest() { WaitCursor::Bind(&cursor); }
    ~PrintSurfaceTest() override { WaitCursor::Bind(nullptr); }

    // The border is the same on all four sides, so the sheet is the printable size plus twice the
    // offset: 2380 by 3408 with offset 50 gives 2480 by 3508. With physical false the sheet size
    // keeps its default.
    static PrinterMetrics Metrics(int32_t dpi, int32_t offset, int32_t width, int32_t height, bool physical = true) {
        PrinterMetrics metrics;
        metrics.pixels_per_inch_x = metrics.pixels_per_inch_y = dpi;
        metrics.offset_x = metrics.offset_y = offset;
        metrics.printable_width = width;
        metrics.printable_height = height;
        if (physical) {
            metrics.physical_width = width + 2 * offset;
            metrics.physical_height = height + 2 * offset;
        }
        return metrics;
    }
    static uint8_t PagePixel(Bitmap& page, int x, int y) { return page.Data()[y * page.Info().stride + x]; }

    test_support::RecordingMessageBoxes boxes;
    // Declared after boxes, and surface after printer, because each refers to the member before
    // it; members are destroyed in reverse order, so the user goes first.
    platform::ScopedMessageBoxes installed{boxes};
    WaitCursorLog cursor;
    RecordingPrintBackend printer;
    PrinterDevice surface{printer};
};

TEST_F(PrintSurfaceTest, TheMarginsCountFromTheSheetsEdge) {
    struct Row {
        const char* name;
        PrinterMetrics metrics;
        // In inches, ordered left, top, right, bottom. The last row shows the order: its fives
        // shorten the width and its sixes the height.
        std::array<double, 4> margins;
        PrintArea area;
    };
    // A margin becomes pixels and loses the border the printer cannot reach: 0.75 * 300 - 50 =
    // 175. At 0.1 inch the result is 30 - 50, which counts as 0. Margins that overlap are not
    // clamped: 5 and 6 inches give a width of 2380 - 2900 = -520 and a height of 3408 - 3500 =
    // -92.
    const Row rows[] = {
        {"300 dpi, offset 50: 175 pixels in", Metrics(300, 50, 2380, 3408), {0.75, 0.75, 0.75, 0.75},
         {175, 175, 2380 - 175 - 175, 3408 - 175 - 175}},
        {"margins inside the printer's border add nothing", Metrics(300, 50, 2380, 3408), {0.1, 0.1, 0.1, 0.1},
         {0, 0, 2380, 3408}},
        {"no sheet size: no right or bottom margin", Metrics(300, 50, 2380, 3408, false), {0.75, 0.75, 0.75, 0.75},
         {175, 175, 2380 - 175, 3408 - 175}},
        {"no margins", Metrics(600, 0, 4800, 6000), {0, 0, 0, 0}, {0, 0, 4800, 6000}},
        {"margins wider than the page", Metrics(300, 50, 2380, 3408), {5, 6, 5, 6}, {1450, 1750, 2380 - 1450 - 1450,
                                                                                   3408 - 1750 - 1750}},
    };
    for (const Row& row : rows) EXPECT_EQ(PageDestination(row.metrics, row.margins), row.area) << row.name;
}

TEST_F(PrintSurfaceTest, APageWithoutAreaBetweenItsMarginsPrintsABlankSheet) {
    for (int side = 0; side < 4; ++side) surface.SetMargin(side, 5);
    ASSERT_EQ(surface.CreatePageBitmap(Size(10, 10)), 0);
    // A blank sheet is a valid result and not an error, so the sheet is counted, its drawn flag
    // stays false and no box appears.
    surface.PrintPageBitmap();
    ASSERT_EQ(printer.Sheets().size(), 1u);
    EXPECT_FALSE(printer.Sheets()[0].drawn);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PrintSurfaceTest, TheJobIsNamedAfterTheTitleCutTo31Characters) {
    // The second title has exactly 31 characters and passes whole; the third has 32 and loses its
    // final 5. The null title stands for a table without the entry, which selects the fallback
    // name.
    const std::pair<const char*, const char*> rows[] = {
        {"Vardo Speedline", "Vardo Speedline"},
        {"abcdefghijklmnopqrstuvwxyz01234", "abcdefghijklmnopqrstuvwxyz01234"},
        {"abcdefghijklmnopqrstuvwxyz012345", "abcdefghijklmnopqrstuvwxyz01234"},
        {nullptr, "YLM Printout"},
    };
    for (const auto& [title, job] : rows) {
        platform::StringTable table = title != nullptr ? platform::StringTable{{kEnglishStringBase + 16, title}}
                                                       : platform::StringTable{};
        ScopedStringResources strings(table);
        EXPECT_EQ(JobName(), job);
        ASSERT_EQ(surface.BeginDocument(), 0);
        surface.EndDocument();
        // All rows share one printer and its job list keeps growing, so the latest job is the one
        // to check.
        EXPECT_EQ(printer.Jobs().back().name, job);
    }
}

TEST_F(PrintSurfaceTest, OrientationOnePrintsPortraitAndAnyOtherLandscape) {
    // These are the defaults before any setter is called; the loop below would hide a wrong
    // initial orientation.
    EXPECT_EQ(surface.Orientation(), PrintSurface::kLandscape);
    EXPECT_EQ(surface.Margin(PrintSurface::kBottomMargin), 0.75);
    // The value 7 shows that the test is for equality with 1: nonzero numbers do not count as
    // portrait.
    for (const auto& [orientation, printed] : {std::pair{1, platform::PrintOrientation::kPortrait},
                                               std::pair{0, platform::PrintOrientation::kLandscape},
                                               std::pair{7, platform::PrintOrientation::kLandscape}}) {
        surface.SetOrientation(orientation);
        ASSERT_EQ(surface.BeginDocument(), 0);
        surface.EndDocument();
        EXPECT_EQ(printer.Jobs().back().orientation, printed) << orientation;
    }
}

TEST_F(PrintSurfaceTest, DrawingsBetweenPrintsShareOnePageThatStartsAllWhite) {
    Patch first(Rect(10, 10, 20, 20), 4);
    Patch second(Rect(100, 50, 10, 10), 9);
    // A second argument of 0 draws without printing. No page exists yet, so this call also creates
    // one, at the default 640 by 480.
    surface.DrawActor(first, 0);
    Bitmap* page = surface.GetPageBitmap();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Width(), 640);
    EXPECT_EQ(page->Height(), 480);
    EXPECT_GT(page->Info().stride, 0) << "top-down rows";
    EXPECT_EQ(page->Data(), page->Pixels());
    surface.DrawActor(second, 0);
    // The same pointer proves that the second drawing was added to the existing page; a new page
    // would have lost the first patch.
    EXPECT_EQ(surface.GetPageBitmap(), page);
    EXPECT_EQ(PagePixel(*page, 10, 10), 4);
    EXPECT_EQ(PagePixel(*page, 105, 55), 9);
    EXPECT_EQ(PagePixel(*page, 9, 10), 255) << "clipped to the drawing's bounds";
    EXPECT_EQ(PagePixel(*page, 30, 10), 255);
    EXPECT_EQ(PagePixel(*page, 639, 479), 255);
    // Each drawing must leave the context as it found it, with no target and nothing pushed, or it
    // would go on referring to a page that printing frees.
    EXPECT_EQ(surface.Context().Target(), nullptr);
    EXPECT_EQ(surface.Context().Depth(), 0);
    EXPECT_TRUE(printer.Jobs().empty());

    // Printing gives up the page, so the pointer in page must not be read after this call; the
    // remaining pixel checks use the printer's recorded sheets.
    surface.PrintPageBitmap();
    EXPECT_EQ(surface.GetPageBitmap(), nullptr);
    const std::vector<RecordingPrintBackend::Sheet> sheets = printer.Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    const RecordingPrintBackend::Sheet& sheet = sheets[0];
    EXPECT_EQ(sheet.At(10, 10), 4);
    EXPECT_EQ(sheet.At(105, 55), 9);
    EXPECT_EQ(sheet.At(0, 0), 255);
    EXPECT_EQ(sheet.area, PageDestination(printer.Metrics(), surface.Margins()));
    EXPECT_TRUE(printer.Jobs()[0].ended) << "a page outside a document is a document of its own";
    EXPECT_EQ(cursor.log, (std::vector<std::string>{"wait", "restore"}));
}

TEST_F(PrintSurfaceTest, ADrawingMovedToThePageOriginAndAPrintedDrawing) {
    Patch patch(Rect(100, 50, 20, 10), 6);
    surface.EnsurePage(Size(20, 10));
    // The offset is added to the drawing's position, which takes (100, 50) to (0, 0), and the
    // patch fills the 20 by 10 page from corner to corner. The 1 prints the page at once.
    surface.DrawActor(patch, 1, Point(-100, -50));
    const std::vector<RecordingPrintBackend::Sheet> sheets = printer.Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    const RecordingPrintBackend::Sheet& sheet = sheets[0];
    EXPECT_EQ(sheet.width, 20);
    EXPECT_EQ(sheet.At(0, 0), 6);
    EXPECT_EQ(sheet.At(19, 9), 6);
    EXPECT_EQ(surface.GetPageBitmap(), nullptr) << "printed and freed";
}

TEST_F(PrintSurfaceTest, WithoutAPageNothingPrintsAndNothingIsLeft) {
    // With no page the call returns before it touches the printer, so not even an open is logged.
    surface.PrintPageBitmap();
    EXPECT_TRUE(printer.Log().empty());
    EXPECT_EQ(surface.GetPageBitmap(), nullptr);
    // The stride is an int16_t, which ends at 32767, so 40000 cannot be stored. The next size does
    // fit a stride but needs 900,000,000 bytes. Both return 1 and leave no page behind.
    EXPECT_EQ(surface.CreatePageBitmap(Size(40000, 2)), 1) << "too wide for a stride";
    EXPECT_EQ(surface.CreatePageBitmap(Size(30000, 30000)), 1) << "more memory than a page may take";
    EXPECT_EQ(surface.GetPageBitmap(), nullptr);
    Patch patch(Rect(0, 0, 5, 5), 3);
    // EnsurePage is called here without a result to check, so callers learn of a failure from the
    // null page.
    surface.EnsurePage(Size(40000, 2));
    EXPECT_EQ(surface.GetPageBitmap(), nullptr);
}

TEST_F(PrintSurfaceTest, AFailingStepShowsOneBoxAPageAndTheDocumentStillCloses) {
    struct Row {
        std::vector<Step> failing;
        std::vector<std::string> log;
        const char* text;  // the first failure's
    };
    const std::vector<std::string> whole = {"open", "start document", "start page", "draw image", "end page",
                                            "end document", "close"};
    // What is logged depends on how far the job got. A failed open is still followed by a close,
    // and a document that did not start is not ended. Once it has started, every later step runs
    // despite a failure, so the system is not left with an open job. In the last row three steps
    // fail and only the first is reported.
    const Row rows[] = {
        {{Step::kOpenPrinter}, {"open", "close"}, "open"},
        {{Step::kStartDocument}, {"open", "start document", "close"}, "start document"},
        {{Step::kStartPage}, whole, "start page"},
        {{Step::kDrawImage}, whole, "draw image"},
        {{Step::kEndPage}, whole, "end page"},
        {{Step::kEndDocument}, whole, "end document"},
        {{Step::kStartPage, Step::kDrawImage, Step::kEndPage}, whole, "start page"},
    };
    for (const Row& row : rows) {
        // Each row needs a fresh printer and device, since the failing steps and the log belong to
        // the backend. The boxes come from the fixture and add up, hence the count taken before
        // printing.
        RecordingPrintBackend failing_printer;
        PrinterDevice device(failing_printer);
        for (Step step : row.failing) failing_printer.FailAt(step);
        const size_t boxes_before = boxes.Shown().size();
        ASSERT_EQ(device.CreatePageBitmap(Size(8, 8)), 0);
        device.PrintPageBitmap();
        EXPECT_EQ(failing_printer.Log(), row.log) << row.failing.size() << " failing, first " << int(row.failing[0]);
        ASSERT_EQ(boxes.Shown().size(), boxes_before + 1) << int(row.failing[0]);
        EXPECT_EQ(boxes.Shown().back().caption, "Printing Error.");
        EXPECT_EQ(boxes.Shown().back().text, std::string("The recording printer failed to ") + row.text + ".");
        EXPECT_EQ(boxes.Shown().back().kind, platform::MessageBoxKind::kInformation);
        EXPECT_FALSE(failing_printer.IsOpen());
        EXPECT_FALSE(device.IsDocumentOpen());
    }
}

// A document the backend handed to the system and saw refused later.
TEST_F(PrintSurfaceTest, ALateFailureShowsThePrintingErrorBoxFromTheMainLoopsPump) {
    HeadlessPump pump;
    RecordingPrintBackend late_printer;
    PrinterDevice device(late_printer);
    // Pumping with no failure waiting must stay silent, so the boxes counted later can only come
    // from the two reported failures.
    pump.PumpMessages();
    EXPECT_TRUE(boxes.Shown().empty());
    late_printer.FailLater("The print server did not answer.");
    late_printer.FailLater("");
    // The result tells whether anything waits and is not a count: two failures are queued and it
    // is 1. A single pump call then shows both, in the order they were reported.
    EXPECT_EQ(pump.IsMessagePending(), 1);
    pump.PumpMessages();
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Printing Error.");
    EXPECT_EQ(boxes.Shown()[0].text, "The print server did not answer.");
    EXPECT_FALSE(boxes.Shown()[1].text.empty()) << "without the backend's words, the step's own text";
    EXPECT_EQ(pump.IsMessagePending(), 0);
}

TEST_F(PrintSurfaceTest, ADocumentHoldsSheetsUntilItEndsAndWithoutAPrinterItDoesNotStart) {
    ASSERT_EQ(surface.BeginDocument(), 0);
    // Beginning again succeeds without starting another job, which the job count of 1 below
    // confirms.
    EXPECT_EQ(surface.BeginDocument(), 0) << "already open";
    EXPECT_TRUE(surface.IsPrinterAvailable());
    for (int i = 0; i < 2; ++i) {
        surface.CreatePageBitmap(Size(4, 4));
        surface.PrintPageBitmap();
    }
    // Inside an open document a printed page only adds a sheet. The job ends with EndDocument,
    // unlike a page printed on its own.
    EXPECT_FALSE(printer.Jobs().back().ended);
    surface.EndDocument();
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_EQ(printer.Jobs()[0].sheets.size(), 2u);
    EXPECT_TRUE(boxes.Shown().empty());

    printer.SetHasPrinter(false);
    EXPECT_FALSE(surface.IsPrinterAvailable());
    EXPECT_TRUE(boxes.Shown().empty()) << "asking shows nothing";
    // The failed start leaves no document open, so the page printed below tries to open one of its
    // own. That fails as well and brings the second box, while the job count stays at 1.
    EXPECT_EQ(surface.BeginDocument(), 1);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    surface.CreatePageBitmap(Size(4, 4));
    surface.PrintPageBitmap();
    EXPECT_EQ(printer.Jobs().size(), 1u) << "nothing printed";
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(PrintSurfaceTest, TheDisplaysFrameGoesOutUnchangedInThePalettesColours) {
    platform::HeadlessStageScreen screen;
    PaletteManager palettes(&screen);
    DibDisplay display(&screen, 4);
    PaletteBytes colours{};
    // The palette holds three bytes an entry with red first, so this sets the red of entry 7.
    colours[3 * 7] = 200;
    display.SetNow(colours, 0, kPaletteEntries);
    Bitmap* frame = display.FrameBitmap();
    // Row 3, column 2, which the sheet reads back as At(2, 3) with x first.
    frame->Pixels()[3 * frame->Info().stride + 2] = 7;
    surface.PrintDisplay();
    const std::vector<RecordingPrintBackend::Sheet> sheets = printer.Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    const RecordingPrintBackend::Sheet& sheet = sheets[0];
    EXPECT_EQ(sheet.width, 640);
    EXPECT_EQ(sheet.At(2, 3), 7);
    // The expected red is read back from the palette manager, so the sheet is held to the palette
    // in force and not to the 200 passed in.
    EXPECT_EQ(sheet.palette[7].red, palettes.ReadPalette()[3 * 7]);
    EXPECT_EQ(frame->Pixels()[3 * frame->Info().stride + 2], 7);
}

TEST_F(PrintSurfaceTest, APageShowsTheWaitCursorThenTheCursorManagersCursorAgain) {
    platform::HeadlessCursorDevice device;
    CursorManager manager(&device);
    FieldWriter records(ByteOrder::LittleEndian);
    WriteCursorRange(records, 1, 4);
    WriteSystemCursor(records, 2, 32649);  // the hand
    const std::vector<uint8_t> bytes = records.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(ByteOrder::LittleEndian));
    // One pass for each of the two records written above. The test consumes the tag and the
    // manager reads the rest, so the reader must stand at the next tag after each call.
    for (int i = 0; i < 2; ++i) {
        int16_t tag = 0;
        reader.ReadInt16(tag);
        ASSERT_EQ(manager.ReadDeclaration(reader, static_cast<uint16_t>(tag)), 0);
    }
    ManagedWaitCursor wait(manager, &device);
    // Replaces the fixture's log for this test. The binding must be put back at the end, because
    // wait is destroyed when the test body returns, before the fixture's destructor clears it.
    WaitCursor::Bind(&wait);
    using platform::CursorShape;

    surface.CreatePageBitmap(Size(4, 4));
    surface.PrintPageBitmap();
    EXPECT_EQ(device.Shown(), (std::vector<CursorShape>{CursorShape::kWait, CursorShape::kArrow}))
        << "no title cursor yet: the arrow";

    manager.SetCursor(2);
    // Drops what the first page and SetCursor recorded, so the list holds just the second page's
    // two changes.
    device.ClearRecording();
    surface.CreatePageBitmap(Size(4, 4));
    surface.PrintPageBitmap();
    EXPECT_EQ(device.Shown(), (std::vector<CursorShape>{CursorShape::kWait, CursorShape::kHand}));
    EXPECT_EQ(device.Current(), CursorShape::kHand);
    WaitCursor::Bind(&cursor);
}

}  // namespace
}  // namespace vardo
