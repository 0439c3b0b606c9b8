#pragma once
// The record in front of every picture the title keeps on disk. The new
// form is nine big-endian 16-bit words: the tag 9990, the full size and the
// position (where run-length data is placed in the picture it is decoded
// into), then the stride, size and coding of the stored image. Older
// writers left a form of four words without the tag, whose first word (the
// stride) the readers take little-endian; it is read, never written.
//
// These files come from outside too (a car picture imported from a floppy),
// so a reader takes a record only when IsAcceptableRecord holds for it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/io/binary_file.h"

namespace vardo {

struct PictureRecord {
    static constexpr uint16_t kTag = 9990;
    static constexpr size_t kSize = 18;        // the new form
    static constexpr size_t kOldFormSize = 8;  // stride, width, height, type

    uint16_t full_width = 0;
    uint16_t full_height = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t stride = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t type = 0;

    // The record this system writes for an image: full size = size, at (0, 0).
    static PictureRecord For(uint16_t width, uint16_t height, uint16_t stride, uint16_t type);

    BitmapType Coding() const { return static_cast<BitmapType>(type); }
};

// The title's largest pictures are the size of the stage; these bounds keep
// a damaged record from asking for gigabytes.
inline constexpr int32_t kLargestPictureSide = 4096;
inline constexpr size_t kLargestPictureData = size_t{32} << 20;

// Every side within kLargestPictureSide and the data within
// kLargestPictureData; raw rows pass the picture check of stream readers
// (stride at least the width, the rows within the data) with a stride that
// a bitmap can hold. Run-length data is decoded within its own bytes, so
// only its size is checked.
bool IsAcceptableRecord(const PictureRecord& record, size_t data_size);

// The record of a bitmap as this system writes it, with the bytes of its
// data that go into the file: raw rows as many as their rows need (stride x
// height at most), other codings their whole data. False when the record's
// words cannot hold the bitmap's (a negative size, stride or coding).
bool RecordOfBitmap(const Bitmap& bitmap, PictureRecord& record, std::span<const uint8_t>& data);

// The rows of a raw picture of width x height, stride rounded up to 4, all
// 0, with the run-length codes drawn into them at the position (clipped to
// the picture); and that picture.
std::unique_ptr<PixelBuffer> DecodedRows(int32_t width, int32_t height, Point position,
                                         std::span<const uint8_t> codes);
std::unique_ptr<MemoryBitmap> DecodedPicture(int32_t width, int32_t height, Point position,
                                             std::span<const uint8_t> codes);

// Appends the new form.
void AppendPictureRecord(std::vector<uint8_t>& out, const PictureRecord& record);

// Reads either form at the file's position; false when the file ends inside it.
bool ReadPictureRecord(BinaryFile& file, PictureRecord& record);

// The bytes from the file's position to its end; the position is kept. A
// position or length that cannot be had throws EX_FileIOFailure.
uint64_t BytesLeftIn(BinaryFile& file);

// Reads exactly `size` bytes in pieces of 8192; false when the file holds fewer.
bool ReadPictureBytes(BinaryFile& file, uint8_t* out, size_t size);
// Writes them in pieces of 8192; false when any piece is not written whole.
bool WritePictureBytes(BinaryFile& file, const uint8_t* data, size_t size);

}  // namespace vardo
