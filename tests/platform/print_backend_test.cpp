// The printers: the virtual printer's metrics, the recording printer, and
// the PDF printer, whose files are read back (the pages' boxes and where
// each picture lands on them) from the PDF itself.
#include <gtest/gtest.h>
#include <zlib.h>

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
#include "tests/support/temp_root.h"

namespace vardo::platform {
namespace {

// ---- Reading a PDF back ----

struct Box {
    double left = 0, top = 0, width = 0, height = 0;  // points, from the page's top-left
};

struct PdfPage {
    double width = 0;
    double height = 0;
    std::vector<Box> images;
};

std::string Inflate(const std::string& compressed) {
    std::string out(compressed.size() * 20 + 4096, '\0');
    while (true) {
        uLongf size = out.size();
        const int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                      reinterpret_cast<const Bytef*>(compressed.data()), compressed.size());
        if (status == Z_OK) return out.substr(0, size);
        if (status != Z_BUF_ERROR) return {};
        out.resize(out.size() * 4);
    }
}

using Matrix = std::array<double, 6>;

Matrix Multiply(const Matrix& m, const Matrix& n) {  // m then n
    return {m[0] * n[0] + m[1] * n[2],        m[0] * n[1] + m[1] * n[3],        m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3],        m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

// The boxes of the pictures a content stream paints: the unit square of
// each "Do" through the transformation in force.
std::vector<Box> ImageBoxes(const std::string& content) {
    std::vector<Box> boxes;
    std::vector<Matrix> saved;
    Matrix ctm = {1, 0, 0, 1, 0, 0};
    std::vector<double> numbers;
    std::istringstream in(content);
    std::string token;
    while (in >> token) {
        if (token == "q") {
            saved.push_back(ctm);
        } else if (token == "Q") {
            if (!saved.empty()) ctm = saved.back(), saved.pop_back();
        } else if (token == "cm" && numbers.size() >= 6) {
            const Matrix m = {numbers[numbers.size() - 6], numbers[numbers.size() - 5], numbers[numbers.size() - 4],
                              numbers[numbers.size() - 3], numbers[numbers.size() - 2], numbers[numbers.size() - 1]};
            ctm = Multiply(m, ctm);
        } else if (token == "Do") {
            const double x0 = ctm[4], y0 = ctm[5], x1 = ctm[0] + ctm[2] + ctm[4], y1 = ctm[1] + ctm[3] + ctm[5];
            boxes.push_back(Box{std::min(x0, x1), std::max(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)});
        }
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        if (end != token.c_str() && *end == '\0') {
            numbers.push_back(value);
        } else {
            numbers.clear();
        }
    }
    return boxes;
}

// Every page's media box and pictures, in page order (cairo writes each
// page's content stream before its page object).
std::vector<PdfPage> ReadPdf(const std::string& pdf) {
    std::vector<PdfPage> pages;
    const std::regex object(R"((\d+) 0 obj([\s\S]*?)endobj)");
    std::vector<std::string> contents;  // by object number
    std::vector<std::pair<int, PdfPage>> page_objects;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), object); it != std::sregex_iterator(); ++it) {
        const int number = std::stoi((*it)[1]);
        const std::string body = (*it)[2];
        if (contents.size() <= static_cast<size_t>(number)) contents.resize(number + 1);
        const size_t stream = body.find("stream\n");
        if (stream != std::string::npos && body.find("/FlateDecode") != std::string::npos) {
            const size_t end = body.rfind("endstream");
            contents[number] = Inflate(body.substr(stream + 7, end - stream - 7));
        }
        std::smatch match;
        const std::regex media(R"(/Type /Page\b[\s\S]*/MediaBox \[ ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+) \][\s\S]*/Contents (\d+) 0 R)");
        if (std::regex_search(body, match, media)) {
            PdfPage page;
            page.width = std::stod(match[3]);
            page.height = std::stod(match[4]);
            page_objects.emplace_back(std::stoi(match[5]), page);
        }
    }
    for (auto& [content, page] : page_objects) {
        for (Box box : ImageBoxes(contents[static_cast<size_t>(content)])) {
            box.top = page.height - box.top;
            page.images.push_back(box);
        }
        pages.push_back(page);
    }
    return pages;
}

// ---- Destinations of the tests ----

// Submit runs on the printer's thread; the tests read what it kept after
// the printer's WaitForHandovers. A held destination keeps each Submit
// waiting until it is let go (or, so no test can hang, for ten seconds).
class FakeDestinations final : public PrintDestinations {
public:
    std::optional<PrintDestination> Default() override {
        ++asked;
        return destination;
    }
    bool Submit(const PrintDestination& to, const std::string& pdf_path, std::string_view title,
                std::string& error) override {
        submitted.push_back({to.name, std::string(title), test_support::TempRoot::Read(pdf_path)});
        std::unique_lock lock(mutex);
        let_go.wait_for(lock, std::chrono::seconds(10), [this] { return !held; });
        ++finished;
        if (!accept) error = "the queue is closed";
        return accept;
    }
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

    struct Job {
        std::string destination;
        std::string title;
        std::string pdf;
    };
    std::optional<PrintDestination> destination;
    bool accept = true;
    int asked = 0;
    std::vector<Job> submitted;
    bool held = false;

private:
    std::mutex mutex;
    std::condition_variable let_go;
    int finished = 0;
};

IndexedImage Picture(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
    IndexedImage image;
    image.top_row = pixels.data();
    image.stride = width;
    image.width = width;
    image.height = height;
    for (int i = 0; i < 256; ++i) image.palette[i] = DeviceColour{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    return image;
}

constexpr double kPoints = 72.0 / 300.0;

TEST(VirtualPrinterTest, ThePaperAndOrientationGiveTheSheetAndItsPrintableArea) {
    const PrinterMetrics a4 = VirtualPrinterMetrics(PaperSize::kA4, PrintOrientation::kPortrait);
    EXPECT_EQ(a4.physical_width, 2480);
    EXPECT_EQ(a4.physical_height, 3508);
    EXPECT_EQ(a4.printable_width, 2380);
    EXPECT_EQ(a4.offset_x, 50);
    EXPECT_EQ(a4.pixels_per_inch_y, 300);
    const PrinterMetrics letter = VirtualPrinterMetrics(PaperSize::kLetter, PrintOrientation::kLandscape);
    EXPECT_EQ(letter.physical_width, 3300);
    EXPECT_EQ(letter.printable_height, 2450);
    for (const char* name : {"na_letter_8.5x11in", "Letter", "LETTER"}) EXPECT_EQ(PaperOfMediaName(name), PaperSize::kLetter);
    for (const char* name : {"iso_a4_210x297mm", "A4", "", "legal"}) EXPECT_EQ(PaperOfMediaName(name), PaperSize::kA4);
}

TEST(RecordingPrintBackendTest, KeepsJobsAndSheetsAndFailsTheStepsItIsTold) {
    RecordingPrintBackend printer;
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kLandscape));
    ASSERT_TRUE(printer.StartDocument("job"));
    ASSERT_TRUE(printer.StartPage());
    IndexedImage image = Picture(pixels, 3, 2);
    image.top_row = pixels.data() + 3;  // bottom-up rows
    image.stride = -3;
    ASSERT_TRUE(printer.DrawImage(image, PrintArea{1, 2, 30, 20}));
    ASSERT_TRUE(printer.EndPage());
    printer.FailAt(RecordingPrintBackend::Step::kEndDocument);
    EXPECT_FALSE(printer.EndDocument());
    EXPECT_FALSE(printer.FailureMessage().empty());
    printer.ClosePrinter();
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
    PdfPrinterSettings Settings(bool into_folder) const {
        return PdfPrinterSettings{into_folder ? (root.Path() / "out").string() : "", (root.Path() / "prints").string()};
    }
    static std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
        return files;
    }

    test_support::TempRoot root;
    FakeDestinations destinations;
};

TEST_F(PdfPrintBackendTest, WithoutADefaultDestinationOrAPrintFolderThereIsNoPrinter) {
    PdfPrintBackend printer(destinations, Settings(false));
    EXPECT_FALSE(printer.OpenPrinter(PrintOrientation::kPortrait));
    EXPECT_FALSE(printer.FailureMessage().empty());
    EXPECT_FALSE(printer.StartDocument("job"));
    EXPECT_TRUE(destinations.submitted.empty());
}

TEST_F(PdfPrintBackendTest, EachSheetIsAPageOfThePaperWithThePictureAtItsArea) {
    PdfPrintBackend printer(destinations, Settings(true));
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kPortrait));
    EXPECT_EQ(printer.Metrics(), VirtualPrinterMetrics(PaperSize::kA4, PrintOrientation::kPortrait));
    ASSERT_TRUE(printer.StartDocument("Vardo/../Speedline"));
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
    EXPECT_EQ(files[0].filename(), "Vardo____Speedline-1.pdf") << "the job name cannot leave the folder";
    const std::vector<PdfPage> pages = ReadPdf(test_support::TempRoot::Read(files[0]));
    ASSERT_EQ(pages.size(), 2u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NEAR(pages[i].width, 2480 * kPoints, 0.01);
        EXPECT_NEAR(pages[i].height, 3508 * kPoints, 0.01);
        ASSERT_EQ(pages[i].images.size(), 1u);
        const Box& box = pages[i].images[0];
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
    ASSERT_TRUE(printer.StartDocument("Vardo Speedline; rm -rf $HOME"));
    const std::vector<uint8_t> pixels(4, 9);
    ASSERT_TRUE(printer.StartPage());
    ASSERT_TRUE(printer.DrawImage(Picture(pixels, 2, 2), PrintArea{10, 20, 300, 400}));
    ASSERT_TRUE(printer.EndPage());
    ASSERT_TRUE(printer.EndDocument());
    printer.WaitForHandovers();
    ASSERT_EQ(destinations.submitted.size(), 1u);
    EXPECT_EQ(destinations.submitted[0].destination, "office");
    EXPECT_EQ(destinations.submitted[0].title, "Vardo Speedline; rm -rf $HOME");
    const std::vector<PdfPage> pages = ReadPdf(destinations.submitted[0].pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 792, 0.01) << "Letter, turned";
    EXPECT_NEAR(pages[0].height, 612, 0.01);
    EXPECT_TRUE(FilesIn(root.Path() / "prints").empty()) << "queued, then deleted";
    EXPECT_EQ(printer.TakeLateFailure(), std::nullopt);
}

TEST_F(PdfPrintBackendTest, TheHandoverRunsOffTheCallersThreadAndARefusedDocumentIsDeletedAndReported) {
    destinations.destination = PrintDestination{"office", PaperSize::kA4};
    destinations.held = true;
    destinations.accept = false;
    PdfPrintBackend printer(destinations, Settings(false));
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kPortrait));
    for (const char* job : {"first", "second"}) {
        ASSERT_TRUE(printer.StartDocument(job));
        ASSERT_TRUE(printer.EndDocument()) << "handed over, not yet refused";
    }
    EXPECT_EQ(destinations.Finished(), 0) << "the server has not answered yet";
    destinations.LetGo();
    printer.WaitForHandovers();
    EXPECT_EQ(destinations.Finished(), 2);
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
    std::filesystem::create_directory(root.Path() / "prints" / "folder.pdf");
    PdfPrintBackend printer(destinations, Settings(true));
    std::vector<std::string> left;
    for (const std::filesystem::path& file : FilesIn(root.Path() / "prints")) left.push_back(file.filename());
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
    printer.ClosePrinter();
    EXPECT_TRUE(FilesIn(root.Path() / "out").empty());
    EXPECT_FALSE(printer.DrawImage(IndexedImage{}, PrintArea{0, 0, 1, 1}));
}

// The title's job name is in its own character set, not UTF-8.
TEST_F(PdfPrintBackendTest, AJobNameOutsideAsciiPrintsAndReachesTheSchedulerAsUtf8) {
    destinations.destination = PrintDestination{"office", PaperSize::kA4};
    PdfPrintBackend printer(destinations, Settings(false));
    ASSERT_TRUE(printer.OpenPrinter(PrintOrientation::kPortrait));
    ASSERT_TRUE(printer.StartDocument("Zo\xEB's \x93race\x94"));
    const std::vector<uint8_t> pixels(4, 9);
    ASSERT_TRUE(printer.StartPage());
    ASSERT_TRUE(printer.DrawImage(Picture(pixels, 2, 2), PrintArea{10, 20, 300, 400})) << printer.FailureMessage();
    ASSERT_TRUE(printer.EndPage());
    ASSERT_TRUE(printer.EndDocument()) << printer.FailureMessage();
    printer.WaitForHandovers();
    ASSERT_EQ(destinations.submitted.size(), 1u);
    EXPECT_EQ(destinations.submitted[0].title, "Zo\u00EB's \u201Crace\u201D");
    EXPECT_EQ(ReadPdf(destinations.submitted[0].pdf).size(), 1u);
}

}  // namespace
}  // namespace vardo::platform
