#pragma once
// The drawing file (".esl"): a drawing's fields one after another, every
// number an unsigned 16-bit big-endian word, with no header or version:
//
//   easel class, easel code, ruling, banner text (length, bytes), font name
//   (length, bytes), font size, bold, italic, underline, text colour, banner
//   page count, the faces (count, image records), the kept images (count,
//   image records), the placed art (count, then a record and its x and y
//   each), the second-page flag (1 present) and, when present, its record.
//
// Drawings are the player's own, and a file may come damaged: a file is
// read whole or refused whole, never taken in part. Every field must lie
// within the file; there is at least one face and all faces are of one
// size; an image that is not run-length coded has raw rows at the stride of
// its width rounded up to 4; a count whose top bit is set reads as no
// records, any other may ask for no more records than the bytes left can
// hold; and the images' sizes keep within the picture limits, all of a
// drawing's images together within kLargestDrawingData.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "easel/document/easel_document.h"
#include "easel/picture_files/picture_record.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

// The pixel bytes of all of a drawing's images, as they are held once read.
inline constexpr size_t kLargestDrawingData = kLargestPictureData;

// The drawing in the file; none when the file does not open or is refused.
// A banner text or font name of length 0 keeps the drawing's default (the
// font "Arial"); a style word is on only when it is 1. With a page size,
// faces of any other size are refused as well.
std::optional<DrawingContents> ReadDrawingFile(std::string_view path,
                                               std::optional<Size> page_size = std::nullopt);

// The file's bytes for the drawing as it stands (the overlay not merged),
// with `current_face`, when given, written in place of the current face;
// none when the drawing holds more than its fields can: a text longer than
// 65535 bytes, more than 32767 images in a list, an image a record cannot
// hold, or more image bytes than a reader takes.
std::optional<std::vector<uint8_t>> DrawingFileBytes(const EaselDocument& drawing,
                                                     const Bitmap* current_face = nullptr);

// Replaces the file with the drawing, its current face with the overlay
// merged in so that nothing pending is lost: written beside the old file
// and renamed over it, so that a save that fails leaves the old drawing as
// it was. The drawing itself keeps the overlay, so that the tool at work (a
// text being typed, a floating selection) and undo go on as before the save.
// True when the new file is in place.
bool SaveDrawingFile(const EaselDocument& drawing, std::string_view path);

// The easel code the file stores: its second word. 0 when the file does not
// open or is shorter than 4 bytes.
int32_t EaselOfFile(std::string_view path);

}  // namespace vardo
