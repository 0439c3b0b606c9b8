// The composed page shown shrunk on a canvas and printed on the recording
// printer: where the preview lands, the preview doing nothing without a
// composed page, the print in the layout's orientation freeing the page
// and forgetting it, the page thrown away, and the pending drawing on the
// page while the drawing keeps it pending.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "easel/printing/drawing_print.h"
#include "engine/devices/print/printer_device.h"
#include "tests/easel/printing/print_fixture.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

using test_support::FaceColour;
using test_support::kFaceMark;
using test_support::PixelAt;

// Differs from the mark's 9, the face colours from 20 up, the background and the new page's white,
// so a canvas pixel the preview touched can be told from one it left.
constexpr uint8_t kCanvasColour = 5;

// Adds a canvas to the print fixture, so that one test can compose a page, preview it and print
// it, and compare the pixels at each step.
class PrintAndPreviewTest : public test_support::PrintFixture {
protected:
    PrintAndPreviewTest() {
        EaselDocumentBase::AllocateImage(canvas, Size(300, 200));
        FillImage(canvas, kCanvasColour);
    }

    // Reads pixel by pixel through PixelAt, so padding at the end of a row does not enter the
    // comparison.
    std::vector<uint8_t> CanvasPixels() const {
        std::vector<uint8_t> pixels;
        for (int32_t y = 0; y < canvas.Height(); ++y) {
            for (int32_t x = 0; x < canvas.Width(); ++x) pixels.push_back(PixelAt(canvas, x, y));
        }
        return pixels;
    }
    // Needs a page on the surface, so it has to be called before the print frees it.
    std::vector<uint8_t> PagePixels() { return PagePicture().indices; }

    MemoryBitmap canvas;
};

TEST_F(PrintAndPreviewTest, ThePreviewOfA600By400PageOnA300By200CanvasIs150By100At75And50) {
    const auto drawing = Drawing(9, Size(600, 400), 1);
    ComposePrintPage(*drawing, 0);
    // The page is shrunk by four to 150 by 100 and centred: (300 - 150) / 2 = 75 and (200 - 100) /
    // 2 = 50.
    PreviewPrintPage(*drawing, canvas);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 300; ++x) {
            uint8_t expected = kCanvasColour;
            // Tested before the wider range, which includes this pixel too. It stands for page
            // columns and rows 0 to 3, where the mark fills 3 by 3; the next pixel starts at
            // column 4 and is all face.
            if (x == 75 && y == 50) {
                expected = kFaceMark;  // nine of the block's sixteen pixels
            } else if (x >= 75 && x < 225 && y >= 50 && y < 150) {
                expected = FaceColour(0);
            }
            ASSERT_EQ(PixelAt(canvas, x, y), expected) << x << "," << y;
        }
    }
    EXPECT_NE(Page(), nullptr) << "the preview leaves the page";
}

TEST_F(PrintAndPreviewTest, ThePreviewDoesNothingWhileNoPageIsComposed) {
    const auto drawing = Drawing(9, Size(60, 40), 1);
    const std::vector<uint8_t> before = CanvasPixels();
    // A bitmap is present, so the preview has to hold back because the drawing has no composed
    // page, not because there is nothing to copy.
    surface->CreatePageBitmap(Size(60, 40));
    PreviewPrintPage(*drawing, canvas);
    EXPECT_EQ(CanvasPixels(), before) << "a page of no composition";

    ComposePrintPage(*drawing, 0);
    PrintPage(*drawing);
    // The print freed the page, so a new bitmap is put in its place to leave the forgotten
    // composition as the only reason for showing nothing.
    surface->CreatePageBitmap(Size(60, 40));
    PreviewPrintPage(*drawing, canvas);
    EXPECT_EQ(CanvasPixels(), before) << "after the print";

    ComposePrintPage(*drawing, 0);
    DeletePrintBuffer();
    EXPECT_EQ(Page(), nullptr);
    PreviewPrintPage(*drawing, canvas);
    EXPECT_EQ(CanvasPixels(), before) << "after the page was thrown away";
}

TEST_F(PrintAndPreviewTest, APrintTakesTheLayoutsOrientationPrintsThePageBetweenItsMarginsAndFreesIt) {
    struct Case {
        int32_t code;
        int32_t page;
        platform::PrintOrientation orientation;
    };
    // Code 32 prints its page 0 in landscape, so its entry shows that the orientation follows the
    // composed page and not the code.
    const Case cases[] = {
        {17, 2, platform::PrintOrientation::kPortrait},
        {18, 1, platform::PrintOrientation::kLandscape},
        {1, 1, platform::PrintOrientation::kLandscape},
        {32, 1, platform::PrintOrientation::kPortrait},  // the second page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        DrawingContents contents;
        contents.easel_class = EaselClassOf(c.code);
        contents.easel_code = c.code;
        contents.faces.push_back(test_support::MarkedFace(Size(80, 60), FaceColour(0)));
        contents.faces.push_back(test_support::MarkedFace(Size(80, 60), FaceColour(1)));
        contents.second_page = test_support::MarkedFace(Size(30, 50), 77);
        const auto drawing = FromContents(std::move(contents));
        // The script's orientation does not count.
        surface->SetOrientation(c.orientation == platform::PrintOrientation::kPortrait ? PrintSurface::kLandscape
                                                                                      : PrintSurface::kPortrait);
        ComposePrintPage(*drawing, c.page);
        // Copied before the print, which frees the page these pixels would be read from.
        const std::vector<uint8_t> composed = PagePixels();
        const Size size = PageSize();
        const size_t jobs = backend.Jobs().size();
        PrintPage(*drawing);
        EXPECT_EQ(drawing->Printing().composed_page, -1);
        EXPECT_EQ(Page(), nullptr);
        // Stops the case if no job was added, since the last job would then be an earlier one or
        // none at all.
        ASSERT_EQ(backend.Jobs().size(), jobs + 1);
        const platform::RecordingPrintBackend::Job& job = backend.Jobs().back();
        EXPECT_EQ(job.orientation, c.orientation);
        ASSERT_EQ(job.sheets.size(), 1u);
        const platform::RecordingPrintBackend::Sheet& sheet = job.sheets[0];
        EXPECT_EQ(Size(sheet.width, sheet.height), size);
        EXPECT_EQ(sheet.pixels, composed);
        EXPECT_EQ(sheet.area, PageDestination(backend.Metrics(), surface->Margins()));
    }
    // This drawing was never composed, so the total stays at the one job each case added.
    PrintPage(*Drawing(9, Size(8, 8), 1));
    EXPECT_EQ(backend.Jobs().size(), std::size(cases)) << "no page, no print";
}

TEST_F(PrintAndPreviewTest, ThePageTakesThePendingDrawingOfTheCurrentFaceAndTheDrawingKeepsItPending) {
    // A card drawn on its face 2: the pending pixel is the card's, on face 2.
    const auto drawing = Drawing(3, Size(20, 10), 4);
    MemoryBitmap shown;
    EaselDocumentBase::AllocateImage(shown, Size(20, 10));
    ASSERT_TRUE(drawing->SetFace(2, shown));
    // Rows are a stride apart, which may be more than the width, so the pixel at (7, 5) is five
    // strides and seven bytes in.
    drawing->Overlay().Pixels()[5 * drawing->Overlay().Info().stride + 7] = 42;
    // Covers the whole 20 by 10 face, so the pending pixel lies inside it.
    CurrentEaselSettings().overlay_extent = Rect(0, 0, 20, 10);
    ComposePrintPage(*drawing, 0);
    // Face 2 stands turned at the top left: its pixel (7, 5) at (12, 4).
    EXPECT_EQ(PageAt(12, 4), 42);
    // Face 1's panel starts at column 20 + 31 = 51 and is turned as well, so this is the same spot
    // within its panel.
    EXPECT_EQ(PageAt(20 + 31 + 12, 4), FaceColour(1)) << "face 1 has nothing pending";
    // Composing merges the pending pixel into the page only: the stored face keeps its colour 40
    // and the overlay its 42.
    EXPECT_EQ(PixelAt(drawing->Face(2), 7, 5), FaceColour(2));
    EXPECT_EQ(PixelAt(drawing->Overlay(), 7, 5), 42);
}

}  // namespace
}  // namespace vardo
