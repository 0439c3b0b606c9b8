#include "easel/picture_files/image_record.h"

#include <algorithm>
#include <vector>

#include "easel/picture_files/picture_record.h"
#include "easel/picture_files/run_length_encoder.h"
#include "engine/devices/pictures/picture_header.h"

namespace vardo {
namespace {

uint32_t BigEndianCount(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void AppendBigEndianCount(std::vector<uint8_t>& out, uint32_t count) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(count >> shift));
}

// Bytes of raw rows an image record holds: its width rounded up to 4, times its height.
size_t RawRecordBytes(const PictureRecord& record) {
    return static_cast<size_t>(RowStride(record.width)) * record.height;
}

// The record at the file's position and its data bytes, read only once the
// record is accepted and the file holds them.
bool ReadRecordAndData(BinaryFile& file, PictureRecord& record, std::vector<uint8_t>& data) {
    if (!ReadPictureRecord(file, record)) return false;
    uint64_t left = BytesLeftIn(file);
    uint64_t size = RawRecordBytes(record);
    if (record.Coding() == BitmapType::kRunLength) {
        uint8_t count[4];
        if (left < sizeof count || !ReadPictureBytes(file, count, sizeof count)) return false;
        left -= sizeof count;
        size = BigEndianCount(count);
    }
    if (size > left || size > kLargestPictureData || !IsAcceptableRecord(record, static_cast<size_t>(size))) {
        return false;
    }
    data.resize(static_cast<size_t>(size));
    return ReadPictureBytes(file, data.data(), data.size());
}

// Appends the record, the count of run-length codes when there is one, and the data.
void AppendRecord(std::vector<uint8_t>& out, const PictureRecord& record, const uint32_t* count,
                  std::span<const uint8_t> data) {
    AppendPictureRecord(out, record);
    if (count != nullptr) AppendBigEndianCount(out, *count);
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

std::unique_ptr<MemoryBitmap> ReadImageRecord(BinaryFile& file) {
    PictureRecord record;
    std::vector<uint8_t> data;
    if (!ReadRecordAndData(file, record, data)) return nullptr;
    if (record.Coding() == BitmapType::kRunLength) {
        // Decoded at the stride of the full width, which holds every row
        // whatever stride the record gives.
        return DecodedPicture(record.full_width, record.full_height, Point(record.x, record.y), data);
    }
    auto rows = std::make_unique<PixelBuffer>(data.size());
    std::copy(data.begin(), data.end(), rows->Data());
    const BitmapInfo info{record.width, record.height, record.Coding(), static_cast<int16_t>(record.stride), nullptr};
    return std::make_unique<MemoryBitmap>(info, std::move(rows));
}

bool ReadImageRecordInto(BinaryFile& file, MemoryBitmap& bitmap) {
    PictureRecord record;
    std::vector<uint8_t> data;
    if (!ReadRecordAndData(file, record, data)) return false;
    std::unique_ptr<PixelBuffer> rows;
    if (record.Coding() == BitmapType::kRunLength) {
        rows = DecodedRows(record.width, record.height, Point(record.x, record.y), data);
    } else {
        rows = std::make_unique<PixelBuffer>(data.size());
        std::copy(data.begin(), data.end(), rows->Data());
    }
    const BitmapInfo info{record.width, record.height, BitmapType::kRaw,
                          static_cast<int16_t>(RowStride(record.width)), nullptr};
    // The bitmap owns the rows from now on; its old buffer goes.
    bitmap.Assign(info, rows.release(), false, 0, true);
    return true;
}

bool AppendImageRecord(const Bitmap& bitmap, std::vector<uint8_t>& out) {
    PictureRecord record;
    std::span<const uint8_t> data;
    if (!RecordOfBitmap(bitmap, record, data)) return false;
    if (record.Coding() == BitmapType::kRunLength) {
        // Already coded: written with its own codes.
        if (!IsAcceptableRecord(record, data.size())) return false;
        const auto count = static_cast<uint32_t>(data.size());
        AppendRecord(out, record, &count, data);
        return true;
    }
    if (!HasRawRows(record.Coding()) || bitmap.Pixels() != bitmap.Data()) return false;  // no top-down rows
    if (record.width > 0 && record.height > 0 &&
        (record.stride < record.width ||
         (size_t{record.height} - 1) * record.stride + record.width > data.size())) {
        return false;
    }

    // Runs only, in no more bytes than the raw rows take.
    const size_t raw_size = RawRecordBytes(record);
    std::vector<uint8_t> codes(raw_size);
    RunLengthEncoder encoder(codes);
    const size_t count = encoder.Encode(data, record.width, record.height, record.stride);
    if (count > 0) {
        PictureRecord coded = record;
        coded.type = static_cast<uint16_t>(BitmapType::kRunLength);
        if (!IsAcceptableRecord(coded, count)) return false;
        const auto count32 = static_cast<uint32_t>(count);
        AppendRecord(out, coded, &count32, std::span<const uint8_t>(codes.data(), count));
        return true;
    }

    // Raw rows at the stride the readers take, whatever the bitmap's own.
    const int32_t stride = RowStride(record.width);
    std::vector<uint8_t> rows(raw_size, 0);
    for (int32_t y = 0; record.width > 0 && y < record.height; ++y) {
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(y) * record.stride, record.width,
                    rows.begin() + static_cast<std::ptrdiff_t>(y) * stride);
    }
    record.stride = static_cast<uint16_t>(stride);
    if (!IsAcceptableRecord(record, rows.size())) return false;
    AppendRecord(out, record, nullptr, rows);
    return true;
}

bool WriteImageRecord(const Bitmap& bitmap, BinaryFile& file) {
    std::vector<uint8_t> bytes;
    return AppendImageRecord(bitmap, bytes) && WritePictureBytes(file, bytes.data(), bytes.size());
}

}  // namespace vardo
