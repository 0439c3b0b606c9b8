// The printers: the virtual printer's metrics, the recording printer, and
// the PDF printer, whose files are read back (the pages' boxes and where
// each picture lands on them) from the PDF itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/print/pdf_print_backend.h"
#include "platform/recording_print_backend.h"
#include "platform/virtual_printer.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/temp_root.h"

namespace vardo::platform {
namespace {

using test_support::PdfBox;
using test_support::PdfPage;
using test_support::ReadPdf;

// ---- Destinations of the tests ----

// Submit runs on the printer's thread; the tests read what it kept after
// the printer's WaitForHandovers. A held destination keeps each Submit
// waiting until it is let go (or, so no test can hang, for ten seconds).
class FakeDestinations final : public PrintDestinations {
public:
    // Counts each question, so that a test can show none was asked. An empty destination stands
    // for a system without a default printer.
    std::optional<PrintDestination> Default() override {
        ++asked;
        return destination;
    }
    // Reads the file before anything else, because the printer deletes it once the handover is
    // over. What is kept is the content, which the tests can still read afterwards.
    bool Submit(const PrintDestination& to, const std::string& pdf_path, std::string_view title,
                std::string& error) override {
        submitted.push_back({to.name, std::string(title), test_support::TempRoot::Read(pdf_path)});
        std::unique_lock lock(mutex);
        // With held false this returns at once. After ten seconds it goes on although held is
        // still true.
        let_go.wait_for(lock, std::chrono::seconds(10), [this] { return !held; });
        // Counted after the wait and under the lock, so a Finished() of 0 shows that no Submit has
        // got past it.
        ++finished;
        if (!accept) error = "the queue is closed";
        return accept;
    }
    // held changes under the mutex so that a Submit between its check and its sleep cannot miss
    // the notification. Later submissions pass without waiting.
    void LetGo() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        let_go.notify_all();
    }
    int Finished() {
        std::lock_guard lock(mutex);
        return finished;
    }

    // What one call of Submit was given; pdf holds the file's bytes and not its path.
    struct Job {
        std::string destination;
        std::string title;
        std::string pdf;
    };
    std::optional<PrintDestination> destination;
    bool accept = true;
    int asked = 0;
    std::vector<Job> submitted;
    // Set this before the first document ends: Submit reads it on another thread, and a test
    // writes it without the lock.
    bool held = false;

private:
    std::mutex mutex;
    std::condition_variable let_go;
    int finished = 0;
};

// The image only points into pixels, so the vector must outlive every use of it. The palette gives
// each of the 256 indices a different colour.
IndexedImage Picture(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
    IndexedImage image;
    image.top_row = pixels.data();
    image.stride = width;
    image.width = width;
    image.height = height;
    for (int i = 0; i < 256; ++i) image.palette[i] = DeviceColour{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    return image;
}

// Points per printer pixel, at 72 points and 300 pixels to the inch. The A4 width of 2480 pixels
// comes to 595.2 points.
constexpr double kPoints = 72.0 / 300.0;

TEST(VirtualPrinterTest, ThePaperAndOrientationGiveTheSheetAndItsPrintableArea) {
    // A4 is 210 mm wide, and 210 / 25.4 * 300 is about 2480. A margin of 50 pixels on either side
    // leaves 2380 to print on.
    const PrinterMetrics a4 = VirtualPrinterMetrics(PaperSize::kA4, PrintOrientation::kPortrait);
    EXPECT_EQ(a4.physical_width, 2480);
    EXPECT_EQ(a4.physical_height, 3508);
    EXPECT_EQ(a4.printable_width, 2380);
    EXPECT_EQ(a4.offset_x, 50);
    EXPECT_EQ(a4.pixels_per_inch_y, 300);
    // Landscape swaps the sides of the 8.5 by 11 inch sheet: 11 * 300 = 3300 wide and 8.5 * 300 =
    // 2550 high, less twice 50 for the margins, which leaves 2450.
    const PrinterMetrics letter = VirtualPrinterMetrics(PaperSize::kLetter, PrintOrientation::kLandscape);
    EXPECT_EQ(letter.physical_width, 3300);
    EXPECT_EQ(letter.printable_height, 2450);
    for (const char* name : {"na_letter_8.5x11in", "Letter", "LETTER"}) EXPECT_EQ(PaperOfMediaName(name), PaperSize::kLetter);
    // Names that are not known, the empty one among them, fall back to A4.
    for (const char* name : {"iso_a4_210x297mm", "A4", "", "legal"}) EXPECT_EQ(PaperOfMediaName(name), PaperSize::kA4);
}

TEST(RecordingPrintBackendTest, KeepsJobsAndSheetsAndFailsTheStepsItIsTold) {
    RecordingPrintBackend printer;
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kLandscape));
    ASSERT_TRUE(printer.StartDocument("job"));
    ASSERT_TRUE(printer.StartPage());
    IndexedImage image = Picture(pixels, 3, 2);
    // Starts at the second row in memory and steps back by three, so 4, 5, 6 is the top row of the
    // picture. The recorded sheet must hold the rows in that order, from the top down.
    image.top_row = pixels.data() + 3;  // bottom-up rows
    image.stride = -3;
    ASSERT_TRUE(printer.DrawImage(image, PrintArea{1, 2, 30, 20}));
    ASSERT_TRUE(printer.EndPage());
    // Set only now, so that the page is complete and the end of the document is the one step that
    // fails.
    printer.FailAt(RecordingPrintBackend::Step::kEndDocument);
    EXPECT_FALSE(printer.EndDocument());
    EXPECT_FALSE(printer.FailureMessage().empty());
    printer.ClosePrinter();
    // The job and its sheet can still be read after the failed end and after the printer is
    // closed.
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_EQ(printer.Jobs()[0].orientation, PrintOrientation::kLandscape);
    const std::vector<RecordingPrintBackend::Sheet> sheets = printer.Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].pixels, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(sheets[0].area, (PrintArea{1, 2, 30, 20}));
    printer.SetHasPrinter(false);
    EXPECT_FALSE(printer.OpenPrinter(PrintOrientation::kPortrait));
}

class PdfPrintBackendTest : public ::testing::Test {
protected:
    // The first folder is where finished documents are kept, and when it is empty they go to a
    // destination instead. The second holds documents on their way to a destination.
    PdfPrinterSettings Settings(bool into_folder) const {
        return PdfPrinterSettings{into_folder ? (root.Path() / "out").string() : "", (root.Path() / "prints").string()};
    }
    // The error code turns a missing folder into an empty list where an exception would be thrown,
    // so a test may ask about a folder whether or not the printer has made it.
    static std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
        return files;
    }

    // The printer is a local of each test and is destroyed before these two, which it works with
    // until then.
    test_support::TempRoot root;
    FakeDestinations destinations;
};

TEST_F(PdfPrintBackendTest, WithoutADefaultDestinationOrAPrintFolderThereIsNoPrinter) {
    PdfPrintBackend printer(destinations, Settings(false));
    EXPECT_FALSE(printer.OpenPrinter(PrintOrientation::kPortrait));
    EXPECT_FALSE(printer.FailureMessage().empty());
    // A caller that ignores the failed opening gets no further, because starting a document fails
    // too.
    EXPECT_FALSE(printer.StartDocument("job"));
    EXPECT_TRUE(destinations.submitted.empty());
}

TEST_F(PdfPrintBackendTest, EachSheetIsAPageOfThePaperWithThePictureAtItsArea) {
    PdfPrintBackend printer(destinations, Settings(true));
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kPortrait));
    EXPECT_EQ(printer.Metrics(), VirtualPrinterMetrics(PaperSize::kA4, PrintOrientation::kPortrait));
    ASSERT_TRUE(printer.StartDocument("Vardo/../Speedline"));
    // Declared outside the loop because each picture only points into it.
    const std::vector<uint8_t> pixels(64 * 48, 7);
    const PrintArea areas[] = {{175, 175, 2030, 3158}, {0, 0, 640, 480}};
    for (const PrintArea& area : areas) {
        ASSERT_TRUE(printer.StartPage());
        ASSERT_TRUE(printer.DrawImage(Picture(pixels, 64, 48), area));
        ASSERT_TRUE(printer.EndPage());
    }
    ASSERT_TRUE(printer.EndDocument());
    printer.ClosePrinter();

    const std::vector<std::filesystem::path> files = FilesIn(root.Path() / "out");
    ASSERT_EQ(files.size(), 1u);
    // The two slashes and the two dots each become an underscore, and a number follows the name.
    EXPECT_EQ(files[0].filename(), "Vardo____Speedline-1.pdf") << "the job name cannot leave the folder";
    const std::vector<PdfPage> pages = ReadPdf(test_support::TempRoot::Read(files[0]));
    ASSERT_EQ(pages.size(), 2u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NEAR(pages[i].width, 2480 * kPoints, 0.01);
        EXPECT_NEAR(pages[i].height, 3508 * kPoints, 0.01);
        ASSERT_EQ(pages[i].images.size(), 1u);
        const PdfBox& box = pages[i].images[0];
        // The first area starts at (50 + 175) * 0.24 = 54 points from the left edge of the sheet,
        // the second at 50 * 0.24 = 12.
        EXPECT_NEAR(box.left, (50 + areas[i].x) * kPoints, 0.01) << "the area counts from the printable area";
        EXPECT_NEAR(box.top, (50 + areas[i].y) * kPoints, 0.01);
        EXPECT_NEAR(box.width, areas[i].width * kPoints, 0.01);
        EXPECT_NEAR(box.height, areas[i].height * kPoints, 0.01);
    }
    EXPECT_TRUE(destinations.submitted.empty()) << "a print folder prints nothing";
    EXPECT_EQ(destinations.asked, 0) << "nor asks for a destination";
}

TEST_F(PdfPrintBackendTest, ADocumentGoesToTheDefaultDestinationOnItsPaperWithTheJobNameAsTitle) {
    destinations.destination = PrintDestination{"office", PaperSize::kLetter};
    PdfPrintBackend printer(destinations, Settings(false));
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kLandscape));
    // The name holds characters that a shell would act on, and the destination has to receive it
    // unchanged.
    ASSERT_TRUE(printer.StartDocument("Vardo Speedline; rm -rf $HOME"));
    const std::vector<uint8_t> pixels(4, 9);
    ASSERT_TRUE(printer.StartPage());
    ASSERT_TRUE(printer.DrawImage(Picture(pixels, 2, 2), PrintArea{10, 20, 300, 400}));
    ASSERT_TRUE(printer.EndPage());
    ASSERT_TRUE(printer.EndDocument());
    // The destination is called on the printer's own thread, so submitted may be read only after
    // this wait.
    printer.WaitForHandovers();
    ASSERT_EQ(destinations.submitted.size(), 1u);
    EXPECT_EQ(destinations.submitted[0].destination, "office");
    EXPECT_EQ(destinations.submitted[0].title, "Vardo Speedline; rm -rf $HOME");
    const std::vector<PdfPage> pages = ReadPdf(destinations.submitted[0].pdf);
    ASSERT_EQ(pages.size(), 1u);
    // 11 inches are 792 points and 8.5 inches are 612. The paper comes from the destination, the
    // orientation from OpenPrinter.
    EXPECT_NEAR(pages[0].width, 792, 0.01) << "Letter, turned";
    EXPECT_NEAR(pages[0].height, 612, 0.01);
    EXPECT_TRUE(FilesIn(root.Path() / "prints").empty()) << "queued, then deleted";
    EXPECT_EQ(printer.TakeLateFailure(), std::nullopt);
}

TEST_F(PdfPrintBackendTest, TheHandoverRunsOffTheCallersThreadAndARefusedDocumentIsDeletedAndReported) {
    destinations.destination = PrintDestination{"office", PaperSize::kA4};
    // Both flags are set before the first EndDocument, since a handover may begin as soon as that
    // is called.
    destinations.held = true;
    destinations.accept = false;
    PdfPrintBackend printer(destinations, Settings(false));
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kPortrait));
    for (const char* job : {"first", "second"}) {
        ASSERT_TRUE(printer.StartDocument(job));
        // No page was started, and a document without pages is handed over all the same.
        ASSERT_TRUE(printer.EndDocument()) << "handed over, not yet refused";
    }
    // If Submit ran on this thread, each EndDocument would have sat out the ten seconds and the
    // count would be 2 by now.
    EXPECT_EQ(destinations.Finished(), 0) << "the server has not answered yet";
    destinations.LetGo();
    printer.WaitForHandovers();
    EXPECT_EQ(destinations.Finished(), 2);
    // Two documents were refused with the same words, so the same text comes twice, one failure to
    // a call, before there is nothing left.
    EXPECT_EQ(printer.TakeLateFailure(), "the queue is closed");
    EXPECT_EQ(printer.TakeLateFailure(), "the queue is closed");
    EXPECT_EQ(printer.TakeLateFailure(), std::nullopt) << "each failure once";
    EXPECT_TRUE(FilesIn(root.Path() / "prints").empty()) << "a refused document is not left behind";
}

TEST_F(PdfPrintBackendTest, DocumentsEarlierRunsLeftInThePrintsFolderGoWhenThePrinterIsMade) {
    root.Write("prints/Printout-1.pdf", "%PDF");
    root.Write("prints/Printout-2.pdf", "%PDF");
    root.Write("prints/notes.txt", "kept");
    root.Write("out/kept-1.pdf", "%PDF");
    // The name ends in .pdf but it is a folder, so going by the name alone would be wrong.
    std::filesystem::create_directory(root.Path() / "prints" / "folder.pdf");
    // Making the printer does the clearing, so no other call on it is needed. Only files ending in
    // .pdf in the prints folder go.
    PdfPrintBackend printer(destinations, Settings(true));
    std::vector<std::string> left;
    for (const std::filesystem::path& file : FilesIn(root.Path() / "prints")) left.push_back(file.filename());
    // The order of a folder's entries is not fixed, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder.pdf", "notes.txt"}));
    EXPECT_EQ(FilesIn(root.Path() / "out").size(), 1u) << "the print folder is the user's";
}

TEST_F(PdfPrintBackendTest, ADocumentClosedBeforeItEndsLeavesNoFile) {
    PdfPrintBackend printer(destinations, Settings(true));
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kPortrait));
    ASSERT_TRUE(printer.StartDocument("job"));
    EXPECT_FALSE(printer.StartDocument("job")) << "one document at a time";
    ASSERT_TRUE(printer.StartPage());
    // Closes with both the page and the document still open; the unfinished document must not turn
    // up in the print folder.
    printer.ClosePrinter();
    EXPECT_TRUE(FilesIn(root.Path() / "out").empty());
    // Closing has ended the page as well, so there is nothing left to draw on.
    EXPECT_FALSE(printer.DrawImage(IndexedImage{}, PrintArea{0, 0, 1, 1}));
}

// The title's job name is in its own character set, not UTF-8.
TEST_F(PdfPrintBackendTest, AJobNameOutsideAsciiPrintsAndReachesTheSchedulerAsUtf8) {
    destinations.destination = PrintDestination{"office", PaperSize::kA4};
    PdfPrintBackend printer(destinations, Settings(false));
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kPortrait));
    // In Windows-1252, EB is an e with a diaeresis, and 93 and 94 are curly quotes. Read as UTF-8
    // these bytes would be malformed, so the name has to be converted before it is used as a
    // title.
    ASSERT_TRUE(printer.StartDocument("Zo\xEB's \x93race\x94"));
    const std::vector<uint8_t> pixels(4, 9);
    ASSERT_TRUE(printer.StartPage());
    ASSERT_TRUE(printer.DrawImage(Picture(pixels, 2, 2), PrintArea{10, 20, 300, 400})) << printer.FailureMessage();
    ASSERT_TRUE(printer.EndPage());
    ASSERT_TRUE(printer.EndDocument()) << printer.FailureMessage();
    printer.WaitForHandovers();
    ASSERT_EQ(destinations.submitted.size(), 1u);
    EXPECT_EQ(destinations.submitted[0].title, "Zo\u00EB's \u201Crace\u201D");
    // The document can be read back with its one page, so the name did not spoil the file.
    EXPECT_EQ(ReadPdf(destinations.submitted[0].pdf).size(), 1u);
}

}  // namespace
}  // namespace vardo::platform
