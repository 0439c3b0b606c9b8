#pragma once
// The header every picture chunk carries (images, disk images, sprite cels,
// font glyphs, camera pictures, movie frames), and the one check a reader
// applies before it builds a bitmap from stream data: a record that fails it
// is refused, and the reader has no picture.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

struct PictureHeader {
    int16_t header_length = 0;  // from the start of the body to the first pixel byte
    Size size;
    BitmapType type = BitmapType::kRaw;
    int16_t stride = 0;
};

// True for the codings held as rows of stride bytes (raw, keyed, additive
// raw, and the codes drawn as raw); false for run-length and block codings.
bool HasRawRows(BitmapType type);

// Reads header length (int16), size, type (int16) and stride (int16), after
// whatever fields a reader takes first. False when a field is wrong or missing.
bool ReadPictureHeader(TypedStream& reader, PictureHeader& header);

// The header length lies within the body; width and height are not negative
// and the width's engine stride fits 16 bits; raw rows (codes 0, 7, 8 and
// unknown codes) have a stride of at least the width and every row's width
// of bytes in the pixel data (the last row needs no padding); blocks data
// holds every block. The other codings are read within their bytes.
bool IsAcceptablePicture(const PictureHeader& header, size_t body_size);

// A buffer for a picture chunk's body (at least one byte); none when the
// memory cannot be had.
std::unique_ptr<PixelBuffer> AllocateChunkBody(uint32_t size);

// A bitmap over the chunk's body, its pixels from the header length on
// (not remapped); none when the check refuses the record.
std::unique_ptr<MemoryBitmap> MakePictureBitmap(const PictureHeader& header, std::unique_ptr<PixelBuffer> body,
                                                bool decompress_now);

}  // namespace vardo
