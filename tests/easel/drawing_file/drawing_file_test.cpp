// The drawing file: the fields a builder-made file gives, a drawing saved
// and read back whole, the new drawing's file, the refusal of every damaged
// and cut file, the save that fails part way, and the code a file stores.
#include "easel/drawing_file/drawing_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "easel/surface/easel_settings.h"
#include "engine/runtime/io/file_system.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/easel/drawing_fixtures.h"
#include "tests/easel/picture_files/picture_fixtures.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/geometry_printers.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;
using test_support::BitmapOf;
using test_support::DrawingFileImage;
using test_support::GridOf;
using test_support::kSampleHeight;
using test_support::kSampleWidth;
using test_support::TempRoot;

// Checks that drawing files are read, saved and refused as a whole. Tests either put bytes on the
// temporary drive with Given and read them back through the reader, or save an EaselDocument and
// inspect the result with Read or OnDisk. Bytes pass through the host path under drive_c while the
// code under test uses the C: path, so both must name the same file. Expected pixels come from the
// shared face grids, and the easel settings are global state that the fixture resets around each
// test.
constexpr const char* kPath = "C:\\drawing.esl";
constexpr Size kPage(kSampleWidth, kSampleHeight);

// The grid as a face would hold it after a run-length round trip: 255 becomes 254.
PixelGrid AfterRunLength(PixelGrid grid) {
    for (uint8_t& pixel : grid.pixels) {
        if (pixel == 255) pixel = 254;
    }
    return grid;
}

// The stride is passed separately because rows may be padded; several grids here have widths such
// as 3, 5 and 10.
std::unique_ptr<MemoryBitmap> RawBitmap(const PixelGrid& grid) { return BitmapOf(grid, RowStride(grid.width)); }

// Holds one temporary drive with at most one drawing under test, plus the tools every
// EaselDocument is built with.
class DrawingFileTest : public ::testing::Test {
protected:
    // Settings are reset here as well as in the destructor, so a test starts from defaults
    // whatever ran before it. The directory has to exist first because some tests save without
    // calling Given.
    DrawingFileTest() {
        CurrentEaselSettings() = EaselSettings{};
        std::filesystem::create_directories(root_.DriveC());
    }
    ~DrawingFileTest() override { CurrentEaselSettings() = EaselSettings{}; }

    void Given(const Bytes& bytes) { root_.Write("drive_c/drawing.esl", std::string(bytes.begin(), bytes.end())); }
    // Reads the host file directly rather than through the drawing reader, so a test can compare
    // exact bytes.
    Bytes OnDisk() const {
        const std::string text = TempRoot::Read(root_.DriveC() / "drawing.esl");
        return Bytes(text.begin(), text.end());
    }
    // Gives null when the reader refuses the file, so callers assert on the pointer before using
    // it.
    std::unique_ptr<EaselDocument> Read() {
        std::optional<DrawingContents> contents = ReadDrawingFile(kPath);
        return contents ? std::make_unique<EaselDocument>(tools_, std::move(*contents)) : nullptr;
    }

    TempRoot root_;
    // Must stay declared before tools_, which is constructed from it; members are initialised in
    // declaration order.
    test_support::PlainTool plain_tool_;
    test_support::ToolTable tools_{plain_tool_};
};

TEST_F(DrawingFileTest, AFileReadsAsItsFieldsSay) {
    DrawingFileImage file = test_support::SampleDrawingFile();
    file.underline = 2;  // not 1: off
    Given(file.Bytes());
    const std::unique_ptr<EaselDocument> drawing = Read();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->EaselClass(), 1);
    EXPECT_EQ(drawing->EaselCode(), 5);
    EXPECT_EQ(drawing->GetRuling(), Ruling::kMedium);
    EXPECT_EQ(drawing->BannerText(), String("Happy day"));
    const BannerAttributes& banner = drawing->GetBannerAttribs();
    EXPECT_EQ(banner.font_name, String("Serif"));
    EXPECT_EQ(banner.font_size, 20);
    EXPECT_FALSE(banner.bold);
    EXPECT_TRUE(banner.italic);
    EXPECT_FALSE(banner.underline);
    EXPECT_EQ(banner.colour, 17);
    EXPECT_EQ(drawing->BannerPageCount(), 2);

    ASSERT_EQ(drawing->FaceCount(), 2);
    EXPECT_EQ(drawing->PageSize(), kPage);
    // The builder's run-length codes keep 255 and it reads back as 255 here. The change to 254 in
    // the save test therefore comes from saving, not from reading.
    EXPECT_EQ(GridOf(drawing->Face(0)), test_support::BandedFace());
    EXPECT_EQ(GridOf(drawing->Face(1)), test_support::SpeckledFace());
    EXPECT_EQ(drawing->GetFace(), 0);
    // Compares addresses: the working image is the current face itself, not a copy of it.
    EXPECT_EQ(drawing->WorkingImage(), &drawing->Face(0));
    EXPECT_EQ(GridOf(*drawing->OverlayImage()), PixelGrid(kSampleWidth, kSampleHeight));
    ASSERT_EQ(drawing->KeptImages().size(), 1u);
    EXPECT_EQ(GridOf(*drawing->KeptImages()[0]), PixelGrid::FromRows({{1, 2, 3}, {4, 5, 6}}));
    ASSERT_EQ(drawing->PlacedArt().size(), 1u);
    EXPECT_EQ(GridOf(*drawing->PlacedArt()[0].picture), PixelGrid(5, 4, 9));
    EXPECT_EQ(drawing->PlacedArt()[0].at, Point(7, 3));
    ASSERT_NE(drawing->SecondPagePicture(), nullptr);
    EXPECT_EQ(GridOf(*drawing->SecondPagePicture()), PixelGrid(6, 2, 40));
}

TEST_F(DrawingFileTest, EmptyTextsKeepTheDefaultsAndOnlyA1TurnsAStyleOn) {
    DrawingFileImage file = test_support::SampleDrawingFile();
    file.banner_text.clear();
    file.font_name.clear();
    // The low byte alone is 1, so this fails a reader that tests one byte or takes any non-zero
    // word as on.
    file.bold = 0x0101;
    file.italic = 1;
    file.underline = 0xFFFF;
    // A count with its top bit set is no records.
    file.kept_count = 0x8001;
    // The records go too, so that the placed art count directly follows the kept count. The single
    // placed picture checked at the end shows the reader stayed in step.
    file.kept_images.clear();
    Given(file.Bytes());
    const std::unique_ptr<EaselDocument> drawing = Read();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->BannerText().Length(), 0);
    EXPECT_EQ(drawing->GetBannerAttribs().font_name, String("Arial"));
    EXPECT_FALSE(drawing->GetBannerAttribs().bold);
    EXPECT_TRUE(drawing->GetBannerAttribs().italic);
    EXPECT_FALSE(drawing->GetBannerAttribs().underline);
    EXPECT_TRUE(drawing->KeptImages().empty());
    EXPECT_EQ(drawing->PlacedArt().size(), 1u);
}

TEST_F(DrawingFileTest, ADrawingSavedAndReadBackIsTheSameBut255InRunLengthFaces) {
    const PixelGrid plain(kSampleWidth, kSampleHeight, 30);
    DrawingContents contents;
    contents.easel_class = 2;
    contents.easel_code = 7;
    contents.ruling = Ruling::kWide;
    contents.banner_text = "Go team";
    contents.banner.font_name = "Mono";
    contents.banner.font_size = 36;
    contents.banner.bold = false;
    contents.banner.underline = true;
    contents.banner.colour = 201;
    contents.banner_page_count = 4;
    contents.faces.push_back(RawBitmap(test_support::BandedFace()));
    contents.faces.push_back(RawBitmap(test_support::SpeckledFace()));
    contents.faces.push_back(RawBitmap(plain));
    contents.kept_images.push_back(RawBitmap(PixelGrid(3, 3, 8)));
    contents.kept_images.push_back(RawBitmap(PixelGrid::FromRows({{1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}})));
    // A negative position hangs off the left edge and has to keep its sign through the file.
    contents.placed_art.push_back({RawBitmap(PixelGrid(4, 2, 6)), Point(-3, 12)});
    // Touches the right edge exactly, 30 + 2 = 32, and is made wholly of pixel value 0, which must
    // survive too.
    contents.placed_art.push_back({RawBitmap(PixelGrid(2, 5, 0)), Point(30, 0)});
    contents.second_page = RawBitmap(PixelGrid(10, 3, 77));
    // The contents are moved into the drawing, so the checks below build their grids afresh
    // instead of looking at contents again.
    EaselDocument saved(tools_, std::move(contents));
    ASSERT_TRUE(SaveDrawingFile(saved, kPath));

    const std::unique_ptr<EaselDocument> back = Read();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->EaselClass(), 2);
    EXPECT_EQ(back->EaselCode(), 7);
    EXPECT_EQ(back->GetRuling(), Ruling::kWide);
    EXPECT_EQ(back->BannerText(), String("Go team"));
    EXPECT_EQ(back->GetBannerAttribs().font_name, String("Mono"));
    EXPECT_EQ(back->GetBannerAttribs().font_size, 36);
    EXPECT_FALSE(back->GetBannerAttribs().bold);
    EXPECT_FALSE(back->GetBannerAttribs().italic);
    EXPECT_TRUE(back->GetBannerAttribs().underline);
    EXPECT_EQ(back->GetBannerAttribs().colour, 201);
    EXPECT_EQ(back->BannerPageCount(), 4);
    ASSERT_EQ(back->FaceCount(), 3);
    // The banded face compresses, and its 255 comes back as 254; the
    // speckled one is stored raw and keeps it.
    EXPECT_EQ(GridOf(back->Face(0)), AfterRunLength(test_support::BandedFace()));
    EXPECT_EQ(GridOf(back->Face(1)), test_support::SpeckledFace());
    EXPECT_EQ(GridOf(back->Face(2)), plain);
    ASSERT_EQ(back->KeptImages().size(), 2u);
    EXPECT_EQ(GridOf(*back->KeptImages()[0]), PixelGrid(3, 3, 8));
    EXPECT_EQ(GridOf(*back->KeptImages()[1]), PixelGrid::FromRows({{1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}}));
    ASSERT_EQ(back->PlacedArt().size(), 2u);
    EXPECT_EQ(GridOf(*back->PlacedArt()[0].picture), PixelGrid(4, 2, 6));
    EXPECT_EQ(back->PlacedArt()[0].at, Point(-3, 12));
    EXPECT_EQ(GridOf(*back->PlacedArt()[1].picture), PixelGrid(2, 5, 0));
    EXPECT_EQ(back->PlacedArt()[1].at, Point(30, 0));
    ASSERT_NE(back->SecondPagePicture(), nullptr);
    EXPECT_EQ(GridOf(*back->SecondPagePicture()), PixelGrid(10, 3, 77));
}

TEST_F(DrawingFileTest, ANewDrawingIsSavedWithNoSecondPage) {
    // Has to be set before the drawing is constructed, since the new face is filled with it; the
    // last check finds 12 in every pixel.
    CurrentEaselSettings().background_colour = 12;
    EaselDocument drawing(tools_, 1, 3, Size(8, 4), 1, Ruling::kNone);
    ASSERT_TRUE(SaveDrawingFile(drawing, kPath));
    const Bytes file = OnDisk();
    // Four leading and six trailing bytes are compared below, so a shorter file would make those
    // iterator ranges invalid.
    ASSERT_GE(file.size(), 10u);
    // Words are stored high byte first: class 1, then code 3.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0, 1, 0, 3}));
    // No kept images, no placed art, and field 20 is 0.
    EXPECT_EQ(Bytes(file.end() - 6, file.end()), (Bytes{0, 0, 0, 0, 0, 0}));
    const std::unique_ptr<EaselDocument> back = Read();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SecondPagePicture(), nullptr);
    EXPECT_EQ(GridOf(back->Face(0)), PixelGrid(8, 4, 12));
}

TEST_F(DrawingFileTest, EveryDamagedFileIsRefusedWhole) {
    for (const test_support::DamagedDrawing& damaged : test_support::DamagedDrawings()) {
        SCOPED_TRACE(damaged.what);
        Given(damaged.bytes);
        EXPECT_FALSE(ReadDrawingFile(kPath).has_value());
        // Refusing a file must also leave its bytes untouched.
        EXPECT_EQ(OnDisk(), damaged.bytes);
    }
    // The sample itself reads, at its own size only.
    Given(test_support::SampleDrawingFile().Bytes());
    EXPECT_TRUE(ReadDrawingFile(kPath, kPage).has_value());
    // One row too tall, 25 against 24. Without the size argument, the reader takes the page size
    // from the file.
    EXPECT_FALSE(ReadDrawingFile(kPath, Size(kSampleWidth, kSampleHeight + 1)).has_value());
    EXPECT_FALSE(ReadDrawingFile("C:\\missing.esl").has_value());
}

TEST_F(DrawingFileTest, AFileCutAtAnyByteIsRefused) {
    const Bytes whole = test_support::SampleDrawingFile().Bytes();
    // Starts at the empty file and stops one byte short of the whole, so every proper prefix is
    // tried.
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        Given(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        // An assertion rather than an expectation, so the first accepted prefix ends the test and
        // the trace gives its length.
        ASSERT_FALSE(ReadDrawingFile(kPath).has_value());
    }
}

TEST_F(DrawingFileTest, ASaveThatFailsPartWayLeavesTheOldDrawingAsItWas) {
    const Bytes old = test_support::SampleDrawingFile().Bytes();
    Given(old);
    // Each face has 64 x 48 = 3072 pixels, against 768 in a sample face. Stored raw, one face
    // alone outgrows the limit below; a face of a single colour could compress enough to fit.
    EaselDocument drawing(tools_, 0, 0, Size(64, 48), 2, Ruling::kNone);
    // Speckles, which are stored raw.
    for (int32_t i = 0; i < 64 * 48; ++i) drawing.WorkingImage()->Pixels()[i] = static_cast<uint8_t>(1 + i % 2);
    {
        // Room for less than the new drawing.
        test_support::FileSizeLimit limit(old.size() + 64);
        EXPECT_FALSE(SaveDrawingFile(drawing, kPath));
    }
    EXPECT_EQ(OnDisk(), old);
    // The replacement file written beside the drawing must be gone after a failed save.
    EXPECT_FALSE(std::filesystem::exists(root_.DriveC() / ("drawing.esl" + std::string(kReplacementSuffix))));
    // Counting the directory entries also catches a leftover under some other name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_.DriveC()), std::filesystem::directory_iterator()),
              1);
}

TEST_F(DrawingFileTest, TheEaselCodeIsTheSecondWord) {
    // Four bytes are enough here, although ReadDrawingFile refuses a file cut this short: only the
    // leading words are needed.
    Given({0, 1, 0, 5});
    EXPECT_EQ(EaselOfFile(kPath), 5);
    Given({0x12, 0x34, 0xAB, 0xCD, 0xFF});
    // The top bit is set, so the code must come back as 43981 and not as a negative number; the
    // fifth byte is ignored.
    EXPECT_EQ(EaselOfFile(kPath), 0xABCD);
    Given({0, 1, 0});
    // Half of the second word is missing. The result 0 is also a code a drawing can have, so it
    // does not by itself tell a caller that the file was unreadable.
    EXPECT_EQ(EaselOfFile(kPath), 0);
    EXPECT_EQ(EaselOfFile("C:\\missing.esl"), 0);
}

}  // namespace
}  // namespace vardo
