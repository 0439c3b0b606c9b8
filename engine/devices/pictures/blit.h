#pragma once
// Drawing pictures into 8-bit bitmaps, in software. DrawBitmap is the one way
// an actor draws a picture; DrawBitmapMasked draws a picture through a
// run-length overlay. Both pick a pixel routine by the picture's coding and
// opacity and run it under the clip-list rule.
//
// Every routine works in destination pixels: the picture's top-left pixel
// lands at the position, x grows to the right and y downwards. A routine
// writes only inside its clip rectangle and the destination, and reads only
// the picture's own bytes: a picture cut short draws what it holds.

#include <cstdint>
#include <span>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/dither.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class DrawContext;

// The selector DrawBitmap builds: coding bits, opacity bits and the clip-list bit.
namespace draw_flags {
inline constexpr uint32_t kRunLength = 1;
inline constexpr uint32_t kClipList = 4;  // always set
inline constexpr uint32_t kKeyed = 8;
inline constexpr uint32_t kPartial = 16;
inline constexpr uint32_t kZero = 32;
inline constexpr uint32_t kBlocks = 64;
inline constexpr uint32_t kSparseBlocks = 128;
inline constexpr uint32_t kAddRaw = 1024;
inline constexpr uint32_t kAddRunLength = 1025;
}  // namespace draw_flags

uint32_t CodingFlags(BitmapType type);
uint32_t DrawFlagsFor(BitmapType type, double opacity);

// Draws the picture with its top-left pixel at the position. With a context:
// into its target, at the position moved by its origin, clipped by its
// current clip level (nothing without an open level or a target). Without
// one: into the destination, clipped to its bounds. With neither, nothing.
void DrawBitmap(Point position, const Bitmap& source, double opacity, DrawContext* context, Bitmap* destination);

// Draws a base picture (raw, keyed or run-length) and a run-length overlay
// in one pass; any other pairing draws nothing. The overlay lies at the
// position and the base at the position moved by the offset. Where the
// overlay has runs and literals it is drawn; where it skips with code 3 the
// destination stays; elsewhere the base shows, with two exceptions for a raw
// or keyed base: only the overlay's code-2 skips show it, and a keyed base's
// colour 0 keeps the destination. A base pixel outside the base picture
// keeps the destination. A skip that moves down passes the rest of its row
// only to the overlay's width, and the clip rule's rectangle holds both
// pictures, so every clip shows its part of the same picture. The opacity
// plays no part.
void DrawBitmapMasked(Point position, Point offset, const Bitmap& base, const Bitmap& overlay, double opacity,
                      DrawContext* context, Bitmap* destination);

// DrawBitmap's choice of routine, with the clip list given.
void DrawPicture(Point position, const PictureSource& source, double opacity, const PixelTarget& target,
                 std::span<const Rect> clips);

// The clip-list rule: when a clip rectangle wholly holds the picture's
// rectangle, the routine runs once, clipped to the picture's rectangle (the
// common case decodes a picture once); otherwise once for every clip
// rectangle, in list order.
template <typename Routine>
void ForEachClip(const Rect& picture, std::span<const Rect> clips, Routine&& routine) {
    for (const Rect& clip : clips) {
        if (clip.Contains(picture)) {
            routine(picture);
            return;
        }
    }
    for (const Rect& clip : clips) routine(clip);
}

// ---- Raw rows: each destination pixel of the area covered takes the source
// pixel under it. Rows past the end of the source data are not drawn. ----

void CopyRaw(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip);
// Colours through the source's remap table; nothing without one.
void CopyRawRemapped(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip);
// Source pixels equal to the key keep the destination.
void CopyKeyed(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip,
               uint8_t key);
// Pixels whose colour or remapped colour is 0 keep the destination; nothing without a remap table.
void CopyKeyedRemapped(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip);
// Non-zero source pixels where the dither entry allows.
void DitherRaw(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip,
               const DitherEntry& entry);
// destination + source, modulo 256.
void AddRawPixels(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip);

// The clipped forms of CopyRaw and CopyKeyed, for callers that draw raw
// pictures without DrawBitmap.
void CopyRawClipped(const PixelTarget& target, Point position, const PictureSource& source,
                    std::span<const Rect> clips);
void CopyKeyedClipped(const PixelTarget& target, Point position, const PictureSource& source,
                      std::span<const Rect> clips, uint8_t key);

// ---- Blocks ----

// Two-colour 4 x 4 blocks, every block present: bytes A, B, then the mask
// (high byte first); pixel (c, r) of a block is B where bit 15 - (4r + c) is
// set. Pixels past the picture's right and bottom edges are not drawn.
void DrawBlocks(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip);
// The same blocks in runs of 4-byte words: FF 00 00 00 ends the picture,
// FE k sets the key colour (0 at the start), any other word b0 b1 b2 b3
// heads a run of b0 x 256 + b1 blocks after moving the block position (down
// 4 x b2 rows to column 4 x b3 when b2 is not 0, else right 4 x b3). A block
// whose A is the key draws only its B pixels.
void DrawSparseBlocks(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip);

}  // namespace vardo
