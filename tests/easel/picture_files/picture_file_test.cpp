// Picture files: what the reader makes of each form and coding, what the
// writer leaves on disk (the new picture and nothing else, or the old file
// untouched), and the files the reader refuses.
#include "easel/picture_files/picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "easel/picture_files/image_record.h"
#include "engine/devices/pictures/picture_header.h"
#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_system.h"
#include "tests/easel/picture_files/picture_fixtures.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test_support::BitmapOf;
using test_support::DataOf;
using test_support::GridOf;
using test_support::TempRoot;

// The path as the reader and writer take it; on the host the same file lies under the temporary
// root at drive_c/cars/car.msp, which is where Given and OnDisk reach it.
constexpr const char* kCarPicture = "C:\\cars\\car.msp";

// Given and OnDisk go straight to the host file, past the code under test, so a fault shared by
// the reader and the writer cannot hide in a round trip. Host() and kCarPicture must go on naming
// the same folder.
class PictureFileTest : public ::testing::Test {
protected:
    // The folder has to be there first: a save into a missing folder fails, and FilesInFolder
    // iterates over it.
    PictureFileTest() { fs::create_directories(root_.Path() / Host()); }

    static fs::path Host() { return fs::path("drive_c") / "cars"; }
    void Given(const Bytes& bytes, const char* name = "car.msp") {
        root_.Write(Host() / name, std::string(bytes.begin(), bytes.end()));
    }
    Bytes OnDisk(const char* name = "car.msp") const {
        const std::string text = TempRoot::Read(root_.Path() / Host() / name);
        return Bytes(text.begin(), text.end());
    }
    // The order of the names is whatever the directory iterator gives, so a test that expects more
    // than one name must sort them first.
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_.Path() / Host())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempRoot root_;
};

// A picture with runs, nothing and differing pixels.
PixelGrid Sample(int32_t width, int32_t height) {
    PixelGrid grid(width, height);
    for (int32_t y = 0; y < height; ++y) {
        // Sample(5, 3) has the rows 0 0 0 21 28, then 1 8 15 22 29, then 2 9 16 23 30. In larger
        // pictures the value wraps at 256: 39 * 7 + 29 = 302 is stored as 46.
        for (int32_t x = 0; x < width; ++x) grid.At(x, y) = static_cast<uint8_t>((x / 3 + y) % 4 == 0 ? 0 : x * 7 + y);
    }
    return grid;
}

// ---- Reading ----

TEST_F(PictureFileTest, ARawPictureMakesTheRoundTripAndItsFileIsTheRecordAndTheRows) {
    const PixelGrid grid = Sample(5, 3);
    // Five pixels at stride 8 leave three padding bytes a row. Filling them with 0xAA shows that
    // they reach the disk and come back, since both comparisons below take in the padding.
    const auto picture = BitmapOf(grid, 8, BitmapType::kRaw, 0xAA);
    ASSERT_TRUE(WritePictureFile(kCarPicture, *picture));
    EXPECT_EQ(OnDisk(), PictureFileBuilder()
                            .Record(PictureWords::Plain(5, 3, 8, 0))
                            .Data(EncodeRawRows(grid, 8, 0xAA))
                            .Build());

    const auto back = ReadPictureFile(kCarPicture);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_EQ(back->Type(), BitmapType::kRaw);
    EXPECT_EQ(back->Info().stride, 8);
    EXPECT_EQ(DataOf(*back), DataOf(*picture));
}

TEST_F(PictureFileTest, AKeyedCanvasPictureComesBackKeyed) {
    const PixelGrid grid = Sample(6, 4);
    ASSERT_TRUE(WritePictureFile(kCarPicture, *BitmapOf(grid, 8, BitmapType::kKeyed)));
    const auto back = ReadPictureFile(kCarPicture);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Type(), BitmapType::kKeyed);
    EXPECT_EQ(GridOf(*back), grid);
}

TEST_F(PictureFileTest, TheOldFormTakesItsStrideLowByteFirstAndPlacesRunLengthDataAtTheOrigin) {
    const PixelGrid grid = Sample(5, 3);
    // The arguments are stride, width, height and coding, so 8 is the stride of rows five pixels
    // wide.
    Given(PictureFileBuilder().OldRecord(8, 5, 3, 0).Data(EncodeRawRows(grid, 8)).Build());
    const auto raw = ReadPictureFile(kCarPicture);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->Info().stride, 8);
    EXPECT_EQ(GridOf(*raw), grid);

    // A stride of 2 could not hold a row of 5, yet run-length data is accepted with it: the
    // decoded picture gets its stride from the width, 5 raised to a multiple of 4.
    Given(PictureFileBuilder().OldRecord(2, 5, 3, 1).Data(EncodeRunLength(grid)).Build());
    const auto coded = ReadPictureFile(kCarPicture);
    ASSERT_NE(coded, nullptr);
    EXPECT_EQ(coded->Type(), BitmapType::kRaw);
    EXPECT_EQ(coded->Info().stride, 8);
    EXPECT_EQ(GridOf(*coded), grid);
}

TEST_F(PictureFileTest, RunLengthDataBecomesARawPictureOfTheFullSizeWithTheImageAtItsPlace) {
    const PixelGrid image = Sample(10, 3);
    // The image is 10 x 3 and lands in columns 5 to 14 and rows 2 to 4 of a 33 x 6 picture. The
    // record's stride of 12 plays no part in the result, whose stride is 33 raised to 36.
    PictureWords words = PictureWords::Plain(10, 3, 12, 1);
    words.full_width = 33;
    words.full_height = 6;
    words.x = 5;
    words.y = 2;
    Given(PictureFileBuilder().Record(words).Data(EncodeRunLength(image)).Build());

    const auto picture = ReadPictureFile(kCarPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Type(), BitmapType::kRaw);
    EXPECT_EQ(picture->Width(), 33);
    EXPECT_EQ(picture->Height(), 6);
    EXPECT_EQ(picture->Info().stride, 36);
    PixelGrid expected(33, 6);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 10; ++x) expected.At(5 + x, 2 + y) = image.At(x, y);
    }
    EXPECT_EQ(GridOf(*picture), expected);
}

TEST_F(PictureFileTest, RunLengthCodesWithoutAnEndCodeDrawWhatTheyHoldAndNoMore) {
    // The last literal claims more bytes than the file holds.
    const Bytes codes = RunLengthWriter().Run(3, 9).EndOfRow().Run(2, 8).Raw({0, 200, 4, 4}).Bytes();
    // The literal claims 200 bytes and only two follow. They fill columns 2 and 3 of row 1, and
    // row 2, which no code reaches, stays 0.
    Given(PictureFileBuilder().Record(PictureWords::Plain(4, 3, 4, 1)).Data(codes).Build());
    const auto picture = ReadPictureFile(kCarPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(GridOf(*picture), PixelGrid::FromRows({{9, 9, 9, 0}, {8, 8, 4, 4}, {0, 0, 0, 0}}));
}

TEST_F(PictureFileTest, ARawPictureLeavesAStaleTailBehindAndLosesItOnItsNextSave) {
    const PixelGrid grid = Sample(5, 3);
    const Bytes file = RawPictureFile(grid, 8);
    Bytes stale = file;
    stale.insert(stale.end(), 40, 0x5A);  // what a longer picture left after it
    Given(stale);
    const auto picture = ReadPictureFile(kCarPicture);
    ASSERT_NE(picture, nullptr);
    // The rows take 8 * 3 = 24 bytes. DataOf returns all the data the bitmap holds, so a reader
    // that took the 40 stale bytes as well would fail here.
    EXPECT_EQ(DataOf(*picture), EncodeRawRows(grid, 8));
    ASSERT_TRUE(WritePictureFile(kCarPicture, *picture));
    EXPECT_EQ(OnDisk(), file);
}

// ---- Writing ----

TEST_F(PictureFileTest, ASaveOverALongerPictureEndsWhereTheNewPictureEnds) {
    // The old rows take 1200 bytes and the new ones 8, so writing over the old file without
    // shortening it would leave a long tail.
    Given(RawPictureFile(Sample(40, 30), 40));
    const PixelGrid small = Sample(4, 2);
    ASSERT_TRUE(WritePictureFile(kCarPicture, *BitmapOf(small, 4)));
    EXPECT_EQ(OnDisk(), RawPictureFile(small, 4));
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"car.msp"});
}

TEST_F(PictureFileTest, ASaveThatFailsAnswersFalseAndLeavesTheOldPictureWhole) {
    const Bytes old = RawPictureFile(Sample(8, 8), 8);
    Given(old);
    // Its rows alone take 4096 bytes, well past the limit of 1000 set below, so the save must run
    // out of room partway.
    const auto large = BitmapOf(Sample(64, 64), 64);
    {
        const test_support::FileSizeLimit full_disk(1000);
        EXPECT_FALSE(WritePictureFile(kCarPicture, *large));
    }
    EXPECT_EQ(OnDisk(), old);
    // Checking the bytes of car.msp alone would miss a half-written replacement left beside it.
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"car.msp"}) << "no " << kReplacementSuffix << " is left";

    // The writer does not create the folder it is asked to save into.
    EXPECT_FALSE(WritePictureFile("C:\\no such folder\\car.msp", *large));
    EXPECT_FALSE(fs::exists(root_.DriveC() / "no such folder"));

    // A picture no reader would take back is not written either.
    EXPECT_FALSE(WritePictureFile(kCarPicture, *BitmapOf(PixelGrid(4100, 1, 3), 4100)));
    EXPECT_EQ(OnDisk(), old);
}

// ---- Refusals ----

TEST_F(PictureFileTest, DamagedAndOutsizedFilesAreRefused) {
    // At stride 8 the four rows take 32 bytes. The case with 29 bytes loses the last pixel of the
    // last row, while the one with 31 has every pixel and lacks just one padding byte, which is
    // still too short for an image record.
    const PixelGrid grid = Sample(6, 4);
    const Bytes raw = RawPictureFile(grid, 8);
    const Bytes old_form = PictureFileBuilder().OldRecord(8, 6, 4, 0).Data(EncodeRawRows(grid, 8)).Build();
    PictureWords wide = PictureWords::Plain(5000, 1, 5000, 0);
    PictureWords full = PictureWords::Plain(6, 4, 8, 1);
    // The image itself is a modest 6 x 4, so the refusal has to come from the full size.
    full.full_width = 4097;
    full.full_height = 10;

    enum class Reader { kPictureFile, kImageRecord };
    const struct {
        const char* name;
        Bytes bytes;
        // A case goes to the picture file reader unless it names the other one.
        Reader reader = Reader::kPictureFile;
        std::optional<uintmax_t> resized = std::nullopt;  // the file's length, past its bytes
    } cases[] = {
        {"an empty file", {}},
        {"one byte", {0x27}},
        {"a new-form record cut to 17 bytes", PictureFileBuilder().Record(PictureWords::Plain(6, 4, 8, 0)).BuildCut(17)},
        {"an old-form record cut short", PictureFileBuilder().OldRecord(8, 6, 4, 0).BuildCut(7)},
        {"a raw stride below the width",
         PictureFileBuilder().Record(PictureWords::Plain(6, 4, 5, 0)).Data(EncodeRawRows(grid, 8)).Build()},
        {"rows beyond the data", PictureFileBuilder().Record(PictureWords::Plain(6, 4, 8, 0)).Data(Bytes(29)).Build()},
        {"old-form rows beyond the data", PictureFileBuilder().OldRecord(8, 6, 5, 0).Data(Bytes(32)).Build()},
        {"width 5000", PictureFileBuilder().Record(wide).Data(Bytes(5000)).Build()},
        {"a full size of 4097 x 10", PictureFileBuilder().Record(full).Data(EncodeRunLength(grid)).Build()},
        {"run-length data past 32 MiB",
         PictureFileBuilder().Record(PictureWords::Plain(6, 4, 8, 1)).Data(EncodeRunLength(grid)).Build(),
         Reader::kPictureFile, 18 + (uintmax_t{32} << 20) + 1},
        {"an image record's count past the file",
         [&] {
             Bytes record = RunLengthImageRecord(PictureWords::Plain(6, 4, 8, 1), EncodeRunLength(grid));
             // The count was written for the whole stream, so without the last byte it promises
             // one byte more than the file has.
             record.pop_back();
             return record;
         }(),
         Reader::kImageRecord},
        {"an image record cut inside its count",
         PictureFileBuilder().Record(PictureWords::Plain(6, 4, 8, 1)).Count(2).BuildCut(20), Reader::kImageRecord},
        {"raw image rows cut short", PictureFileBuilder().Record(PictureWords::Plain(6, 4, 8, 0)).Data(Bytes(31)).Build(),
         Reader::kImageRecord},
        {"an image record of width 5000", PictureFileBuilder().Record(wide).Data(Bytes(5000)).Build(),
         Reader::kImageRecord},
    };
    // The forms the table damages are read whole.
    Given(raw);
    // Without these two checks a reader that refused everything would pass the whole table.
    ASSERT_NE(ReadPictureFile(kCarPicture), nullptr);
    Given(old_form);
    ASSERT_NE(ReadPictureFile(kCarPicture), nullptr);

    for (const auto& c : cases) {
        Given(c.bytes);
        // Growing the file here saves building 32 MiB in memory. The length in the table is the 18
        // bytes of the record, 32 MiB of data and one byte more.
        if (c.resized) fs::resize_file(root_.Path() / Host() / "car.msp", *c.resized);
        if (c.reader == Reader::kPictureFile) {
            EXPECT_EQ(ReadPictureFile(kCarPicture), nullptr) << c.name;
            continue;
        }
        BinaryFile file;
        ASSERT_TRUE(file.Open(kCarPicture, BinaryFile::kOpenRead));
        EXPECT_EQ(ReadImageRecord(file), nullptr) << c.name;
        // The first read has moved the file position, and the second reader must meet the same
        // damaged record from its start.
        ASSERT_TRUE(file.Seek(0, BinaryFile::kSeekStart));
        const auto given = BitmapOf(grid, 8);
        EXPECT_FALSE(ReadImageRecordInto(file, *given)) << c.name;
        // A failed read must not touch the caller's bitmap, neither its size nor its pixels.
        EXPECT_EQ(GridOf(*given), grid) << c.name;
    }
    // The fixture has created this folder, so the path exists but is no file.
    EXPECT_EQ(ReadPictureFile("C:\\cars"), nullptr) << "a folder";
    EXPECT_EQ(ReadPictureFile("C:\\cars\\missing.msp"), nullptr);
}

}  // namespace
}  // namespace vardo
