#pragma once
// Image records, as a drawing file holds its images: a picture record, then
// for run-length data (type 1) the byte count as a 32-bit big-endian number
// and that many code bytes; for any other coding exactly (width rounded up
// to 4) x height bytes of raw rows. Each is read or written at the file's
// position.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/io/binary_file.h"

namespace vardo {

// A new bitmap of the record at the file's position: run-length data decoded
// into a raw picture of the record's full size (stride its width rounded up
// to 4), placed at the record's position. None when the record is refused or
// the file ends inside it; a position or length that cannot be had throws
// EX_FileIOFailure.
std::unique_ptr<MemoryBitmap> ReadImageRecord(BinaryFile& file);

// The record at the file's position into the bitmap, which becomes a raw
// picture of the record's width x height (stride rounded up to 4), run-length
// data decoded into it at the record's position. False, with the bitmap as
// it was, when the record is refused or the file ends inside it.
bool ReadImageRecordInto(BinaryFile& file, MemoryBitmap& bitmap);

// Appends the bitmap as an image record: run-length coded (runs only) when
// the codes fit in the size of its raw rows, else as raw rows at the stride
// the readers take. A bitmap held run-length coded is written with its own
// codes. False, with nothing appended, when the bitmap is none a reader
// would take back.
bool AppendImageRecord(const Bitmap& bitmap, std::vector<uint8_t>& out);

// The same record written at the file's position; false also when a write fails.
bool WriteImageRecord(const Bitmap& bitmap, BinaryFile& file);

}  // namespace vardo
