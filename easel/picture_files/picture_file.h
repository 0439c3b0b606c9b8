#pragma once
// Picture files: one picture record, then the picture's data as its bitmap
// holds it (raw rows, or run-length codes) up to the end of the file. Car
// pictures, car sprite frames, track pictures and the pictures saved from
// canvases are kept this way, as are the easel's clip art, stamps and ideas.

#include <memory>
#include <string_view>

#include "engine/devices/pictures/bitmap.h"

namespace vardo {

// Writes the bitmap as a picture file at the path: the record (full size =
// size, at (0, 0)) and the data as held; raw rows take only the stride x
// height bytes their rows need. The file is written beside the old one and
// renamed over it, so a save that fails part way leaves the old picture
// whole. True when the new file is in place; false, with nothing thrown,
// when it could not be written or the bitmap is no picture a reader would
// take back (IsAcceptableRecord).
bool WritePictureFile(std::string_view path, const Bitmap& bitmap);

// The file's picture as a new bitmap. A run-length picture comes back as a
// raw picture of the record's full size (stride rounded up to 4, zero where
// the image does not reach) with the image placed at the record's position.
// None when the file does not open or its record is refused; a position or
// length that cannot be had throws EX_FileIOFailure.
std::unique_ptr<MemoryBitmap> ReadPictureFile(std::string_view path);

}  // namespace vardo
