// Picture files over untrusted bytes: the input is a file read as a car or
// track picture is read. A picture the reader takes is saved and read back,
// which must give the same picture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "easel/picture_files/picture_file.h"
#include "platform/paths.h"
#include "tests/support/temp_root.h"

using namespace vardo;

namespace {

// Larger pictures are read but not saved again: they would only measure the disk.
constexpr size_t kLargestSaved = size_t{1} << 20;

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

bool SameData(const Bitmap& a, const Bitmap& b) {
    if (a.CodedSize() != b.CodedSize()) return false;
    for (size_t i = 0; i < a.CodedSize(); ++i) {
        if (a.Data()[i] != b.Data()[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    static const std::filesystem::path file = *platform::Paths().ToHost("C:\\fuzz\\input.msp");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::unique_ptr<MemoryBitmap> picture = ReadPictureFile("C:\\fuzz\\input.msp");
    if (picture == nullptr || picture->CodedSize() > kLargestSaved) return 0;
    if (!WritePictureFile("C:\\fuzz\\again.msp", *picture)) std::abort();
    const std::unique_ptr<MemoryBitmap> again = ReadPictureFile("C:\\fuzz\\again.msp");
    if (again == nullptr || again->Width() != picture->Width() || again->Height() != picture->Height() ||
        again->Type() != picture->Type() || again->Info().stride != picture->Info().stride ||
        !SameData(*again, *picture)) {
        std::abort();
    }
    return 0;
}
