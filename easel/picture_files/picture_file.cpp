/*
 * Saves a bitmap as one picture file and loads it back. Saving gathers the whole file in memory
 * and hands it over in a single replacing write. Loading checks the record against the bytes left,
 * reads them into one buffer, then either decodes that buffer into a new picture or gives it to
 * the bitmap as its rows.
 */
#include "easel/picture_files/picture_file.h"

#include <algorithm>
#include <vector>

#include "easel/picture_files/picture_record.h"
#include "engine/devices/pictures/picture_header.h"
#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_system.h"

namespace vardo {

bool WritePictureFile(std::string_view path, const Bitmap& bitmap) {
    PictureRecord record;
    std::span<const uint8_t> data;
    if (!RecordOfBitmap(bitmap, record, data) || !IsAcceptableRecord(record, data.size())) return false;
    std::vector<uint8_t> file;
    file.reserve(PictureRecord::kSize + data.size());
    AppendPictureRecord(file, record);
    file.insert(file.end(), data.begin(), data.end());
    return ReplaceFileContents(path, file.data(), file.size());
}

std::unique_ptr<MemoryBitmap> ReadPictureFile(std::string_view path) {
    BinaryFile file;
    if (!file.Open(path, BinaryFile::kOpenRead)) return nullptr;
    PictureRecord record;
    if (!ReadPictureRecord(file, record)) return nullptr;
    // No count: the data runs to the end of the file.
    const uint64_t data_size = BytesLeftIn(file);
    // The size is judged before the buffer is made, so an oversized file is refused without
    // allocating for it.
    if (data_size > kLargestPictureData || !IsAcceptableRecord(record, static_cast<size_t>(data_size))) return nullptr;
    size_t kept = static_cast<size_t>(data_size);
    // With stride 4, height 3 and 20 bytes left, 12 are kept; the record gives no such length for
    // run-length codes, so those are kept whole.
    if (HasRawRows(record.Coding())) {
        // Bytes past the rows (a stale tail left by older writers) stay behind.
        kept = std::min<size_t>(kept, size_t{record.stride} * record.height);
    }
    auto data = std::make_unique<PixelBuffer>(kept);
    if (!ReadPictureBytes(file, data->Data(), kept)) return nullptr;

    if (record.Coding() == BitmapType::kRunLength) {
        return DecodedPicture(record.full_width, record.full_height, Point(record.x, record.y),
                              std::span<const uint8_t>(data->Data(), kept));
    }
    const BitmapInfo info{record.width, record.height, record.Coding(), static_cast<int16_t>(record.stride), nullptr};
    return std::make_unique<MemoryBitmap>(info, std::move(data));
}

}  // namespace vardo
