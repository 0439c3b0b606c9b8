#pragma once
// The run-length image format and its decoders. The format is also what the
// easel writes when it stores drawings and stamps.
//
// A stream of two-byte codes (first byte, second byte), each on an even
// offset, decoded from column 0, row 0 of the picture, rows from the top:
//
//   n = 1..255, c     run: n pixels of colour c
//   0, 0              end of row: back to column 0 of the next row
//   0, 1              end of picture
//   0, 2, dx, dy      skip: column + dx, row + dy (the column is not reset)
//   0, 3, dx, dy      skip as well; in an overlay of DrawBitmapMasked it
//                     keeps the destination where code 2 shows the base
//   0, n = 4..255     literal: n pixel bytes, then a pad byte when n is odd
//
// Pixels that no run or literal covers are transparent. The decoder takes
// no size from the picture: it stops at the end code, at the bottom of its
// clip, or where the data ends (a literal or skip cut short draws what is
// there and ends the picture).

#include <cstdint>

#include "engine/devices/pictures/dither.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

namespace run_length {
inline constexpr uint8_t kEndOfRow = 0;
inline constexpr uint8_t kEndOfPicture = 1;
inline constexpr uint8_t kSkip = 2;
inline constexpr uint8_t kSkipKeepingDestination = 3;
inline constexpr uint8_t kShortestLiteral = 4;
}  // namespace run_length

// Draws the stream with its top-left corner at the position, clipped to the
// rectangle (and the destination).
void DecodeRunLength(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip);
// Runs and literals through the source's remap table; nothing without one.
void DecodeRunLengthRemapped(const PixelTarget& target, Point position, const PictureSource& source,
                             const Rect& clip);
// Run and literal pixels where the dither entry allows.
void DitherRunLength(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip,
                     const DitherEntry& entry);
// destination + run colour or literal byte, modulo 256.
void AddRunLengthPixels(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip);

// The merges of DrawBitmapMasked (see there): the overlay at the position,
// the base at the position moved by the offset.
void MergeRunLength(const PixelTarget& target, Point position, Point offset, const PictureSource& base,
                    const PictureSource& overlay, const Rect& clip);
void MergeRaw(const PixelTarget& target, Point position, Point offset, const PictureSource& base,
              const PictureSource& overlay, const Rect& clip);
void MergeKeyed(const PixelTarget& target, Point position, Point offset, const PictureSource& base,
                const PictureSource& overlay, const Rect& clip);

}  // namespace vardo
