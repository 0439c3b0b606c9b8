// Image records as drawings hold them: which records are run-length coded,
// their bytes, and their round trips through both readers.
#include "easel/picture_files/image_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/io/binary_file.h"
#include "tests/easel/picture_files/picture_fixtures.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;
using test_support::BitmapOf;
using test_support::DataOf;
using test_support::GridOf;
using test_support::TempRoot;

constexpr const char* kDrawing = "C:\\drawing.esl";

class ImageRecordTest : public ::testing::Test {
protected:
    ImageRecordTest() { std::filesystem::create_directories(root_.DriveC()); }
    Bytes OnDisk() const {
        const std::string text = TempRoot::Read(root_.DriveC() / "drawing.esl");
        return Bytes(text.begin(), text.end());
    }
    void Given(const Bytes& bytes) {
        root_.Write("drive_c/drawing.esl", std::string(bytes.begin(), bytes.end()));
    }
    // Writes the bitmaps one record after another.
    void WriteRecords(std::initializer_list<const Bitmap*> bitmaps) {
        BinaryFile file;
        ASSERT_TRUE(file.Open(kDrawing, BinaryFile::kOpenCreate));
        for (const Bitmap* bitmap : bitmaps) ASSERT_TRUE(WriteImageRecord(*bitmap, file));
    }

    TempRoot root_;
};

const PixelGrid kCheckerboard = PixelGrid::FromRows({{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}});

TEST_F(ImageRecordTest, CodesThatDoNotFitTheRawRowsAreStoredRawAndOthersRunLengthWithTheirCount) {
    // 42 bytes of runs against 16 of rows: raw, type 0, no count. Its rows
    // are written at the stride the readers take (4), not its own (12), so
    // the next record starts where a reader looks for it.
    const auto checkerboard = BitmapOf(kCheckerboard, 12, BitmapType::kRaw, 0xEE);
    // Runs of 8: 10 bytes of codes against 16 of rows.
    const PixelGrid bars(8, 2, 5);
    const auto coded = BitmapOf(bars, 8);
    // No pixels: the end code alone does not fit in no bytes of rows.
    const auto empty = BitmapOf(PixelGrid(0, 5), 0);
    WriteRecords({checkerboard.get(), coded.get(), empty.get()});

    Bytes expected = PictureFileBuilder()
                         .Record(PictureWords::Plain(4, 4, 4, 0))
                         .Data(EncodeRawRows(kCheckerboard, 4))
                         .Build();
    const Bytes runs = RunLengthWriter().Run(8, 5).EndOfRow().Run(8, 5).EndOfRow().End().Bytes();
    const Bytes second = RunLengthImageRecord(PictureWords::Plain(8, 2, 8, 1), runs);
    expected.insert(expected.end(), second.begin(), second.end());
    const Bytes third = PictureFileBuilder().Record(PictureWords::Plain(0, 5, 0, 0)).Build();
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(OnDisk(), expected);
}

TEST_F(ImageRecordTest, RecordsComeBackInTurnThroughBothReaders) {
    const PixelGrid bars = PixelGrid::FromRows({{0, 0, 7, 7, 7, 7}, {9, 9, 9, 9, 9, 9}});  // run-length coded
    const auto coded = BitmapOf(bars, 8);
    const auto raw = BitmapOf(kCheckerboard, 4, BitmapType::kKeyed);
    WriteRecords({coded.get(), raw.get()});

    BinaryFile file;
    ASSERT_TRUE(file.Open(kDrawing, BinaryFile::kOpenRead));
    const auto first = ReadImageRecord(file);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Type(), BitmapType::kRaw);
    EXPECT_EQ(first->Info().stride, 8);
    EXPECT_EQ(GridOf(*first), bars);
    const auto second = ReadImageRecord(file);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Type(), BitmapType::kKeyed) << "a raw record keeps its coding";
    EXPECT_EQ(DataOf(*second), EncodeRawRows(kCheckerboard, 4));
    EXPECT_EQ(ReadImageRecord(file), nullptr) << "the end of the file";

    // Into a bitmap of another size and coding, which becomes each picture in turn.
    ASSERT_TRUE(file.Seek(0, BinaryFile::kSeekStart));
    auto given = test_support::BitmapOf(PixelGrid(3, 3, 4), 12, BitmapType::kKeyed);
    ASSERT_TRUE(ReadImageRecordInto(file, *given));
    EXPECT_EQ(given->Info().stride, 8);
    EXPECT_EQ(given->Type(), BitmapType::kRaw);
    EXPECT_EQ(GridOf(*given), bars);
    ASSERT_TRUE(ReadImageRecordInto(file, *given));
    EXPECT_EQ(given->Info().stride, 4);
    EXPECT_EQ(GridOf(*given), kCheckerboard);
    EXPECT_FALSE(ReadImageRecordInto(file, *given));
    EXPECT_EQ(GridOf(*given), kCheckerboard) << "a failed read leaves the bitmap";
}

TEST_F(ImageRecordTest, RunLengthDataIsPlacedInTheFullPictureAtTheRowStrideOfItsWidth) {
    // A record whose stride (3) is below its full width (12): the picture
    // is decoded at the stride that holds a row of 12.
    PictureWords words = PictureWords::Plain(6, 2, 3, 1);
    words.full_width = 12;
    words.full_height = 4;
    words.x = 2;
    words.y = 1;
    const PixelGrid image = PixelGrid::FromRows({{1, 1, 1, 2, 2, 2}, {3, 3, 3, 3, 3, 3}});
    Given(RunLengthImageRecord(words, EncodeRunLength(image)));

    BinaryFile file;
    ASSERT_TRUE(file.Open(kDrawing, BinaryFile::kOpenRead));
    const auto picture = ReadImageRecord(file);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 12);
    EXPECT_EQ(picture->Height(), 4);
    EXPECT_EQ(picture->Info().stride, 12);
    PixelGrid expected(12, 4);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 6; ++x) expected.At(2 + x, 1 + y) = image.At(x, y);
    }
    EXPECT_EQ(GridOf(*picture), expected);

    // Into a given bitmap the picture is the record's width x height, the
    // image placed in it all the same.
    ASSERT_TRUE(file.Seek(0, BinaryFile::kSeekStart));
    MemoryBitmap given;
    ASSERT_TRUE(ReadImageRecordInto(file, given));
    EXPECT_EQ(given.Info().stride, 8);
    EXPECT_EQ(GridOf(given), PixelGrid::FromRows({{0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 2}}));
}

}  // namespace
}  // namespace vardo
