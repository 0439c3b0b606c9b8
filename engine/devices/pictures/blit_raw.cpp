// The routines of raw rows: plain, remapped, keyed, dithered and additive.

#include <cstring>

#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/picture_area.h"

namespace vardo {
namespace {

// Runs row(to, from, count, x, y) for every destination row of the area the
// picture covers inside the clip and the destination, from the top.
template <typename RowRoutine>
void ForEachRawRow(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip,
                   RowRoutine&& row) {
    if (target.IsEmpty()) return;
    // The height comes from the rows the data holds, so a picture whose data ends early draws
    // fewer rows and none is read past them. The rectangle starts at the picture's position, which
    // keeps the column and source row below from going negative.
    Rect area = PictureRect(position, source.info.width, source.RowsInData());
    area.Intersect(ClipInTarget(clip, target));
    if (area.IsEmpty()) return;
    const int64_t column = int64_t{area.x} - position.x;
    for (int32_t y = area.y; y < area.Bottom(); ++y) {
        const int64_t source_row = int64_t{y} - position.y;
        // With the picture at (-10, 5), a left edge clipped to 0 and a stride of 64, destination
        // row 7 reads from 2 * 64 + 10 = byte 138. The row is held in 64 bits, so the product
        // cannot wrap at 32.
        const uint8_t* from = source.pixels + source_row * source.info.stride + column;
        row(target.Row(y) + area.x, from, area.width, area.x, y);
    }
}

// Keeps the low byte of a 16-bit entry: 0x0134 gives 0x34. The colour indexes the table unchecked,
// so the table must cover every colour in the picture.
uint8_t Remapped(const uint16_t* remap, uint8_t colour) { return static_cast<uint8_t>(remap[colour]); }

constexpr int32_t kGroup = 8;

// A row can start at any address once clipped, so the bytes are copied rather than read through a
// wider pointer. The result is only compared with 0, which makes byte order irrelevant.
uint64_t LoadGroup(const uint8_t* bytes) {
    uint64_t group;
    std::memcpy(&group, bytes, sizeof group);
    return group;
}


}  // namespace

void CopyRaw(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip) {
    ForEachRawRow(target, position, source, clip,
                  [](uint8_t* to, const uint8_t* from, int32_t count, int32_t, int32_t) {
                      std::memcpy(to, from, static_cast<size_t>(count));
                  });
}

void CopyRawRemapped(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip) {
    const uint16_t* const remap = source.info.remap;
    // Without a table nothing is drawn; the picture does not fall back to its own colours.
    if (remap == nullptr) return;
    ForEachRawRow(target, position, source, clip,
                  [remap](uint8_t* to, const uint8_t* from, int32_t count, int32_t, int32_t) {
                      for (int32_t i = 0; i < count; ++i) to[i] = Remapped(remap, from[i]);
                  });
}

// The key is compared with the source pixel: with key 0, a row 5 0 7 over 1 2 3 leaves 5 2 7.
void CopyKeyed(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip,
               uint8_t key) {
    ForEachRawRow(target, position, source, clip,
                  [key](uint8_t* to, const uint8_t* from, int32_t count, int32_t, int32_t) {
                      // Every pixel read and written back, the key's as it was:
                      // no branch, so the loop vectorises into whole-register blends.
                      for (int32_t i = 0; i < count; ++i) {
                          const uint8_t colour = from[i];
                          to[i] = colour != key ? colour : to[i];
                      }
                  });
}

void CopyKeyedRemapped(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip) {
    const uint16_t* const remap = source.info.remap;
    if (remap == nullptr) return;
    ForEachRawRow(target, position, source, clip,
                  [remap](uint8_t* to, const uint8_t* from, int32_t count, int32_t, int32_t) {
                      int32_t i = 0;
                      for (; i + kGroup <= count; i += kGroup) {
                          // Eight source zeros draw nothing whatever the table holds, so the
                          // lookups are skipped. A count of 20 takes groups at 0 and 8 and leaves
                          // pixels 16 to 19 to the last loop.
                          if (LoadGroup(from + i) == 0) continue;
                          for (int32_t j = i; j < i + kGroup; ++j) {
                              const uint8_t colour = Remapped(remap, from[j]);
                              // Both tests are needed: source 0 is transparent even if the table
                              // gives it a colour, and a colour whose entry has a low byte of 0 is
                              // left out too.
                              if (from[j] != 0 && colour != 0) to[j] = colour;
                          }
                      }
                      for (; i < count; ++i) {
                          const uint8_t colour = Remapped(remap, from[i]);
                          if (from[i] != 0 && colour != 0) to[i] = colour;
                      }
                  });
}

void DitherRaw(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip,
               const DitherEntry& entry) {
    ForEachRawRow(target, position, source, clip,
                  [&entry](uint8_t* to, const uint8_t* from, int32_t count, int32_t x, int32_t y) {
                      // Rows and cells are picked by destination coordinates, which must not be
                      // negative, and the period must not be 0. With period 4, row 6 uses mask row
                      // 2, starting at cell 8.
                      const uint8_t* const cells = entry.mask + (y % entry.period) * entry.period;
                      int32_t cell = x % entry.period;
                      for (int32_t i = 0; i < count; ++i) {
                          if (from[i] != 0 && cells[cell] == entry.level) to[i] = from[i];
                          // The cell advances for skipped pixels too, or the pattern would slip.
                          // From x = 7 with period 4 it starts at 3 and then wraps to 0.
                          if (++cell == entry.period) cell = 0;
                      }
                  });
}

void AddRawPixels(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip) {
    ForEachRawRow(target, position, source, clip,
                  [](uint8_t* to, const uint8_t* from, int32_t count, int32_t, int32_t) {
                      // The sum wraps at 256 instead of stopping at 255: 200 + 100 stores 44.
                      for (int32_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(to[i] + from[i]);
                  });
}

void CopyRawClipped(const PixelTarget& target, Point position, const PictureSource& source,
                    std::span<const Rect> clips) {
    // The rectangle here uses the stated height; rows the data lacks are dropped later, for each
    // clip, in ForEachRawRow.
    ForEachClip(PictureRect(position, source.info.width, source.info.height), clips,
                [&](const Rect& clip) { CopyRaw(target, position, source, clip); });
}

void CopyKeyedClipped(const PixelTarget& target, Point position, const PictureSource& source,
                      std::span<const Rect> clips, uint8_t key) {
    ForEachClip(PictureRect(position, source.info.width, source.info.height), clips,
                [&](const Rect& clip) { CopyKeyed(target, position, source, clip, key); });
}

}  // namespace vardo
