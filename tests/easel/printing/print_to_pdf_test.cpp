// One drawing printed end to end through the PDF printer: each printed
// page is a PDF page of the paper, in the layout's orientation, with the
// page's picture filling the area inside its margins.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "easel/printing/drawing_print.h"
#include "platform/print/pdf_print_backend.h"
#include "tests/easel/printing/print_fixture.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

class NoDestinations final : public platform::PrintDestinations {
public:
    std::optional<platform::PrintDestination> Default() override { return std::nullopt; }
    bool Submit(const platform::PrintDestination&, const std::string&, std::string_view, std::string& error) override {
        error = "no destination";
        return false;
    }
};

constexpr double kPointsPerInch = 72.0;
// A pixel of the virtual printer, in points; margins are cut to whole
// pixels, so each edge may be off by up to one.
constexpr double kPixel = 72.0 / 300.0;
constexpr double kEdge = 1.5 * kPixel;

TEST(PrintToPdfTest, ALandscapePosterPrintsNinePdfPagesEachWithItsTileInsideItsMargins) {
    test_support::TempRoot root;
    NoDestinations destinations;
    const std::filesystem::path folder = root.Path() / "out";
    platform::PdfPrintBackend printer(destinations, {folder.string(), (root.Path() / "prints").string()});
    const std::unique_ptr<PrintSurface> surface = CreatePrinterDevice(printer);
    CurrentEaselSettings() = EaselSettings{};

    std::vector<std::string> log;
    test_support::RecordingTool tool{ToolCode::kSquare, log};
    test_support::ToolTable tools{tool};
    DrawingContents contents;
    contents.easel_class = EaselClassOf(20);
    contents.easel_code = 20;
    contents.faces.push_back(test_support::MarkedFace(Size(300, 240), test_support::FaceColour(0)));
    EaselDocument poster(tools, std::move(contents));

    const int32_t pages = NumPrintedPages(poster);
    ASSERT_EQ(pages, 9);
    for (int32_t page = 0; page < pages; ++page) {
        ComposePrintPage(poster, page);
        PrintPage(poster);
    }

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 9u) << "a page printed on its own is a document of its own";
    // Landscape A4, and margins of 1.15 inches left and right, 1.64 top and bottom.
    const double sheet_width = 3508 * kPixel;
    const double sheet_height = 2480 * kPixel;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<test_support::PdfPage> read = test_support::ReadPdf(test_support::TempRoot::Read(file));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_NEAR(read[0].width, sheet_width, 0.01);
        EXPECT_NEAR(read[0].height, sheet_height, 0.01);
        ASSERT_EQ(read[0].images.size(), 1u);
        const test_support::PdfBox& box = read[0].images[0];
        EXPECT_NEAR(box.left, 1.15 * kPointsPerInch, kEdge);
        EXPECT_NEAR(box.top, 1.64 * kPointsPerInch, kEdge);
        EXPECT_NEAR(sheet_width - box.left - box.width, 1.15 * kPointsPerInch, kEdge);
        EXPECT_NEAR(sheet_height - box.top - box.height, 1.64 * kPointsPerInch, kEdge);
    }
    CurrentEaselSettings() = EaselSettings{};
}

}  // namespace
}  // namespace vardo
