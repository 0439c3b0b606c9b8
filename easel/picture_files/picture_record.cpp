/*
 * Converts between bitmaps and the record and data bytes that stand for them in a picture file. A
 * writer gets the record and a span of bytes from RecordOfBitmap, appends the record to a buffer
 * and sends the bytes out in pieces. A reader takes the record first, which leaves the file at the
 * picture's data, then measures what is left and checks both with IsAcceptableRecord before it
 * allocates or decodes by those sizes.
 */
#include "easel/picture_files/picture_record.h"

#include <algorithm>
#include <limits>

#include "engine/devices/pictures/picture_header.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/devices/pictures/run_length.h"
#include "engine/runtime/core/exceptions.h"

namespace vardo {
namespace {

constexpr size_t kPiece = 8192;

uint16_t BigEndianWord(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

void AppendBigEndianWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

}  // namespace

PictureRecord PictureRecord::For(uint16_t width, uint16_t height, uint16_t stride, uint16_t type) {
    return PictureRecord{width, height, 0, 0, stride, width, height, type};
}

bool IsAcceptableRecord(const PictureRecord& record, size_t data_size) {
    // The position words x and y are not checked here; decoding clips the codes to the picture
    // instead.
    for (const uint16_t side : {record.full_width, record.full_height, record.width, record.height}) {
        if (side > kLargestPictureSide) return false;
    }
    if (data_size > kLargestPictureData) return false;
    // Returns before the stride check, because DecodedRows works out its own stride and never
    // reads the record's.
    if (record.Coding() == BitmapType::kRunLength) return true;
    // PictureHeader is filled with a signed 16-bit stride, so 40000 would turn into -25536 in the
    // cast below.
    if (record.stride > std::numeric_limits<int16_t>::max()) return false;
    PictureHeader header;
    header.size = Size(record.width, record.height);
    header.type = record.Coding();
    header.stride = static_cast<int16_t>(record.stride);
    return IsAcceptablePicture(header, data_size);
}

// On success `data` borrows the bitmap's own bytes, so the bitmap must outlive it; on false
// neither output is touched.
bool RecordOfBitmap(const Bitmap& bitmap, PictureRecord& record, std::span<const uint8_t>& data) {
    const BitmapInfo& info = bitmap.Info();
    const auto type = static_cast<int32_t>(info.type);
    const auto fits = [](int64_t value) { return value >= 0 && value <= std::numeric_limits<uint16_t>::max(); };
    if (!fits(info.width) || !fits(info.height) || !fits(type) || !fits(info.stride)) return false;
    size_t size = bitmap.Data() != nullptr ? bitmap.CodedSize() : 0;
    // Bytes beyond the last row stay out of the file: stride 100 and height 10 with 1200 bytes
    // held gives 1000. A bitmap with fewer bytes keeps its smaller size.
    if (HasRawRows(info.type)) {
        size = std::min<size_t>(size, static_cast<size_t>(info.stride) * static_cast<size_t>(info.height));
    }
    record = PictureRecord::For(static_cast<uint16_t>(info.width), static_cast<uint16_t>(info.height),
                                static_cast<uint16_t>(info.stride), static_cast<uint16_t>(type));
    data = std::span<const uint8_t>(bitmap.Data(), size);
    return true;
}

std::unique_ptr<PixelBuffer> DecodedRows(int32_t width, int32_t height, Point position,
                                         std::span<const uint8_t> codes) {
    const int32_t stride = RowStride(width);
    // Starting from 0 restores the transparent pixels that the encoder turned into skips.
    auto rows = std::make_unique<PixelBuffer>(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    const BitmapInfo coded{width, height, BitmapType::kRunLength, 0, nullptr};
    DecodeRunLength(PixelTarget::Over(width, height, stride, std::span<uint8_t>(rows->Data(), rows->Size())),
                    position, PictureSource::Over(coded, codes), Rect(0, 0, width, height));
    return rows;
}

std::unique_ptr<MemoryBitmap> DecodedPicture(int32_t width, int32_t height, Point position,
                                             std::span<const uint8_t> codes) {
    const BitmapInfo raw{width, height, BitmapType::kRaw, static_cast<int16_t>(RowStride(width)), nullptr};
    return std::make_unique<MemoryBitmap>(raw, DecodedRows(width, height, position, codes));
}

void AppendPictureRecord(std::vector<uint8_t>& out, const PictureRecord& record) {
    for (const uint16_t word : {PictureRecord::kTag, record.full_width, record.full_height, record.x, record.y,
                                record.stride, record.width, record.height, record.type}) {
        AppendBigEndianWord(out, word);
    }
}

bool ReadPictureRecord(BinaryFile& file, PictureRecord& record) {
    // The first word tells the forms apart; the rest follows it.
    constexpr auto kNewRest = static_cast<int32_t>(PictureRecord::kSize - 2);
    constexpr auto kOldRest = static_cast<int32_t>(PictureRecord::kOldFormSize - 2);
    uint8_t bytes[PictureRecord::kSize];
    if (file.Read(bytes, 1, 2) != 2) return false;
    if (BigEndianWord(bytes) == PictureRecord::kTag) {
        if (file.Read(bytes + 2, 1, kNewRest) != kNewRest) return false;
        // Word 0 is the tag already tested, so word(1) is at bytes 2 and 3, and the fields follow
        // in the order AppendPictureRecord writes them.
        const auto word = [&](int index) { return BigEndianWord(bytes + 2 * index); };
        record = PictureRecord{word(1), word(2), word(3), word(4), word(5), word(6), word(7), word(8)};
        return true;
    }
    if (file.Read(bytes + 2, 1, kOldRest) != kOldRest) return false;
    // Low byte first, unlike the other words: bytes 40 01 in hexadecimal are 320, where a
    // big-endian reading would give 16385.
    const auto stride = static_cast<uint16_t>(bytes[1] << 8 | bytes[0]);
    record = PictureRecord::For(BigEndianWord(bytes + 2), BigEndianWord(bytes + 4), stride, BigEndianWord(bytes + 6));
    return true;
}

uint64_t BytesLeftIn(BinaryFile& file) {
    const int64_t position = file.Tell();
    file.Seek(0, BinaryFile::kSeekEnd);
    if (file.SeekFailed()) throw EX_FileIOFailure();
    const int64_t end = file.Tell();
    file.Seek(position, BinaryFile::kSeekStart);
    if (file.SeekFailed()) throw EX_FileIOFailure();
    // A position at or past the end yields 0; without the test the subtraction would wrap to a
    // huge unsigned count.
    return end > position ? static_cast<uint64_t>(end - position) : 0;
}

bool ReadPictureBytes(BinaryFile& file, uint8_t* out, size_t size) {
    // 20000 bytes go as 8192, 8192 and 3616; size 0 succeeds without touching the file. After a
    // false return the start of `out` may already be overwritten.
    for (size_t done = 0; done < size;) {
        const auto piece = static_cast<int32_t>(std::min(kPiece, size - done));
        if (file.Read(out + done, 1, piece) != piece) return false;
        done += static_cast<size_t>(piece);
    }
    return true;
}

bool WritePictureBytes(BinaryFile& file, const uint8_t* data, size_t size) {
    for (size_t done = 0; done < size;) {
        const auto piece = static_cast<int32_t>(std::min(kPiece, size - done));
        if (file.Write(data + done, 1, piece) != piece) return false;
        done += static_cast<size_t>(piece);
    }
    return true;
}

}  // namespace vardo
