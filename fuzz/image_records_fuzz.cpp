// Image records over untrusted bytes: the input is a run of records, read
// one after another as a drawing reads its images, into new bitmaps and
// into one given bitmap. Each raw picture read is written as a record again
// and read back, which must give its pixels (255 may come back as 254, the
// run-length coding's rule).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "easel/picture_files/image_record.h"
#include "engine/runtime/io/binary_file.h"
#include "platform/paths.h"
#include "tests/support/temp_root.h"

using namespace vardo;

namespace {

constexpr int kMostRecords = 8;
constexpr int64_t kLargestWritten = int64_t{1} << 20;

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

uint8_t PixelOf(const Bitmap& bitmap, int32_t x, int32_t y) { return bitmap.Pixels()[y * bitmap.Info().stride + x]; }

void CheckWrittenAgain(const MemoryBitmap& picture) {
    if (int64_t{picture.Width()} * picture.Height() > kLargestWritten) return;
    bool written = false;
    {
        BinaryFile out;
        if (!out.Open("C:\\fuzz\\again.esl", BinaryFile::kOpenCreate)) std::abort();
        written = WriteImageRecord(picture, out);
    }
    if (!written) return;  // a coding the records do not hold as rows
    BinaryFile in;
    if (!in.Open("C:\\fuzz\\again.esl", BinaryFile::kOpenRead)) std::abort();
    const std::unique_ptr<MemoryBitmap> back = ReadImageRecord(in);
    if (back == nullptr || back->Width() != picture.Width() || back->Height() != picture.Height()) std::abort();
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint8_t was = PixelOf(picture, x, y);
            const uint8_t is = PixelOf(*back, x, y);
            if (is != was && !(was == 255 && is == 254)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    static const std::filesystem::path file = *platform::Paths().ToHost("C:\\fuzz\\input.esl");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    BinaryFile in;
    if (!in.Open("C:\\fuzz\\input.esl", BinaryFile::kOpenRead)) std::abort();
    for (int record = 0; record < kMostRecords; ++record) {
        const std::unique_ptr<MemoryBitmap> picture = ReadImageRecord(in);
        if (picture == nullptr) break;
        if (picture->Pixels() != nullptr && picture->Type() != BitmapType::kBlocks) CheckWrittenAgain(*picture);
    }

    in.Seek(0, BinaryFile::kSeekStart);
    MemoryBitmap given;
    for (int record = 0; record < kMostRecords && ReadImageRecordInto(in, given); ++record) {
        // Every row of the picture it became lies in its data.
        if (given.Width() == 0 || given.Height() == 0) continue;
        const size_t rows = static_cast<size_t>(given.Info().stride) * static_cast<size_t>(given.Height());
        if (given.Pixels() == nullptr || given.Info().stride < given.Width() || given.CodedSize() < rows) std::abort();
    }
    return 0;
}
