/*
 * Draws pictures onto an in-memory canvas one pixel at a time, as a yardstick for other drawing
 * routines. Raw rows go through ForRawPixels and run-length data through DecodeStream, while the
 * block codings walk their own data. Clip and canvas are tested after a pixel is decoded, so a
 * clip never changes how the data is read. Merges first map the overlay onto the canvas, then
 * choose overlay, base or destination for each pixel. DrawPicture sits on top and runs one routine
 * for each rectangle that EachClip hands it. Pixel positions are summed in 64 bits, so a picture
 * placed far away can't wrap back onto the canvas.
 */
#pragma once
// Plain per-pixel references of the pixel routines, written from the
// formats, for the differential tests: each decodes its picture into a list
// of pixels first and then plots those inside the clip and the canvas.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/dither.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/runtime/core/geometry.h"

namespace vardo::reference {

// A destination of packed rows.
struct Canvas {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    // The width is widened to size_t before the multiplication, so the product isn't taken in 32
    // bits. Neither size may be negative, since it would turn into a huge count.
    Canvas(int32_t w, int32_t h, uint8_t fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    // There is no bounds check, so callers test the position first. Rows have no padding: on a
    // canvas 8 wide, (3, 2) is byte 2 * 8 + 3 = 19.
    uint8_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    PixelTarget Target() { return PixelTarget::Over(width, height, width, pixels); }
    // The sizes are compared along with the bytes, so a 2 x 4 canvas never equals a 4 x 2 one.
    bool operator==(const Canvas&) const = default;
};

// Failing comparisons show the canvas row by row, in hexadecimal.
inline void PrintTo(const Canvas& canvas, std::ostream* os) {
    // GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the
    // namespace of Canvas.
    static const char kDigits[] = "0123456789ABCDEF";
    for (int32_t y = 0; y < canvas.height; ++y) {
        *os << "\n";
        for (int32_t x = 0; x < canvas.width; ++x) {
            *os << kDigits[canvas.At(x, y) >> 4] << kDigits[canvas.At(x, y) & 15] << ' ';
        }
    }
}

// A picture's record and bytes; raw rows start at the first byte.
struct Picture {
    BitmapInfo info;
    std::vector<uint8_t> bytes;

    PictureSource Source() const { return PictureSource::Over(info, bytes); }
};

// Positions count from the picture's top left corner and may lie beyond its width or height,
// because the stream decoder doesn't cut runs.
struct Pixel {
    int64_t x;
    int64_t y;
    uint8_t colour;
};

// What an overlay stream does at a pixel.
enum class Cover { kNone, kColour, kSkip2, kSkip3 };

// Right and bottom edges are exclusive, and a rectangle of zero or negative size holds nothing.
// Widening x and y before adding keeps the edge from overflowing for rectangles near the 32-bit
// limit.
inline bool Inside(const Rect& r, int64_t x, int64_t y) {
    return x >= r.x && x < int64_t{r.x} + r.width && y >= r.y && y < int64_t{r.y} + r.height;
}

// Both tests are needed, as a clip may reach past the canvas. A position that passes is never
// negative, so it can index the canvas and take part in the dither remainder.
inline bool OnCanvas(const Canvas& canvas, const Rect& clip, int64_t x, int64_t y) {
    return Inside(clip, x, y) && x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}

// Raw rows: a row is there when its width of bytes is.
inline bool RawRowThere(const Picture& picture, int64_t row) {
    // The last row needs no padding after it: with width 2 and stride 4, 6 bytes hold two rows,
    // since 1 * 4 + 2 = 6. A row with fewer bytes than its width counts as missing altogether.
    return (row * picture.info.stride + picture.info.width) <= static_cast<int64_t>(picture.bytes.size());
}

// Nothing is returned outside the picture or in a missing row, which keeps "no pixel" apart from a
// pixel of colour 0. The merge relies on this when it asks for base pixels at arbitrary positions.
inline std::optional<uint8_t> RawPixel(const Picture& picture, int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= picture.info.width || y >= picture.info.height || !RawRowThere(picture, y)) {
        return std::nullopt;
    }
    return picture.bytes[static_cast<size_t>(y * picture.info.stride + x)];
}

// Every pixel of a raw picture at the position, with its colour; the plot
// decides what to do with it.
inline void ForRawPixels(Canvas& canvas, Point at, const Picture& picture, const Rect& clip,
                         const std::function<void(uint8_t& destination, uint8_t source, int64_t x, int64_t y)>& plot) {
    for (int64_t y = 0; y < picture.info.height; ++y) {
        for (int64_t x = 0; x < picture.info.width; ++x) {
            const std::optional<uint8_t> colour = RawPixel(picture, x, y);
            // The plot receives canvas coordinates, not picture ones, because the dither pattern
            // is anchored to the canvas.
            const int64_t dx = at.x + x;
            const int64_t dy = at.y + y;
            if (colour && OnCanvas(canvas, clip, dx, dy)) {
                plot(canvas.At(static_cast<int32_t>(dx), static_cast<int32_t>(dy)), *colour, dx, dy);
            }
        }
    }
}

// The covered pixels of a run-length stream, in picture coordinates, and,
// for an overlay, what each skip passes over (rest of its row from the
// column, the rows between, its last row up to where it lands); rows end at
// the overlay's width.
struct DecodedStream {
    // Kept in stream order and without any cut at the picture's sides.
    std::vector<Pixel> pixels;
    struct Passed {
        int64_t y;
        int64_t from;  // columns [from, to)
        int64_t to;
        uint8_t code;
    };
    std::vector<Passed> skips;
};

// A row width matters only to the skips; plain draws leave it at 0 and read just the pixels. Every
// pass of the loop consumes at least two bytes, so the walk ends on any input, and whatever was
// decoded before the data ran out is kept.
inline DecodedStream DecodeStream(std::span<const uint8_t> bytes, int64_t row_width = 0) {
    // A negative width counts as 0. Where the column is already past the row's end, the range
    // noted for a skip down is empty, as from isn't below to.
    const int64_t row_end = std::max<int64_t>(row_width, 0);
    DecodedStream out;
    size_t i = 0;
    int64_t x = 0;
    int64_t y = 0;
    auto byte = [&](size_t at) -> std::optional<uint8_t> {
        if (at >= bytes.size()) return std::nullopt;
        return bytes[at];
    };
    for (;;) {
        const auto first = byte(i);
        const auto second = byte(i + 1);
        // Codes come in pairs, so a single byte left at the end is ignored.
        if (!first || !second) return out;
        i += 2;
        if (*first != 0) {
            // A nonzero first byte is a run: 4, 17 gives four pixels of colour 17. The run may
            // pass the row's width, and only an end-of-row code or a skip down changes the row.
            for (int n = 0; n < *first; ++n) out.pixels.push_back({x + n, y, *second});
            x += *first;
        } else if (*second == 0) {
            x = 0;
            ++y;
        } else if (*second == 1) {
            return out;
        } else if (*second == 2 || *second == 3) {
            const auto dx = byte(i);
            const auto dy = byte(i + 1);
            if (!dx || !dy) return out;
            i += 2;
            if (*dy == 0) {
                out.skips.push_back({y, x, x + *dx, *second});
            } else {
                // With a row width of 4, a skip of 2 across and 1 down from column 0 passes
                // columns 0 to 3 of its first row and 0 to 1 of the next.
                out.skips.push_back({y, x, row_end, *second});
                for (int64_t row = y + 1; row < y + *dy; ++row) out.skips.push_back({row, 0, row_end, *second});
                out.skips.push_back({y + *dy, 0, x + *dx, *second});
            }
            // The column carries over to the new row, unlike at an end of row, where it returns to
            // 0.
            x += *dx;
            y += *dy;
        } else {
            const int n = *second;
            for (int k = 0; k < n; ++k) {
                const auto colour = byte(i + k);
                // A literal cut short keeps the pixels that were there: 0, 250, 9, 9, 9 yields
                // three pixels of colour 9 and ends the stream.
                if (!colour) return out;
                out.pixels.push_back({x + k, y, *colour});
            }
            // Literals fill an even number of bytes, so five colours take six and the pad byte is
            // stepped over without being drawn.
            i += n + (n & 1);
            x += n;
        }
    }
}

inline void CopyRaw(Canvas& c, Point at, const Picture& p, const Rect& clip) {
    ForRawPixels(c, at, p, clip, [](uint8_t& d, uint8_t s, int64_t, int64_t) { d = s; });
}
inline void CopyRawRemapped(Canvas& c, Point at, const Picture& p, const Rect& clip) {
    // Without a table nothing is drawn; there is no fallback to the plain copy.
    if (p.info.remap == nullptr) return;
    ForRawPixels(c, at, p, clip, [&](uint8_t& d, uint8_t s, int64_t, int64_t) { d = p.info.remap[s] & 0xFF; });
}
inline void CopyKeyed(Canvas& c, Point at, const Picture& p, const Rect& clip, uint8_t key) {
    ForRawPixels(c, at, p, clip, [key](uint8_t& d, uint8_t s, int64_t, int64_t) {
        // The destination stays as it is wherever the source equals the key.
        if (s != key) d = s;
    });
}
inline void CopyKeyedRemapped(Canvas& c, Point at, const Picture& p, const Rect& clip) {
    if (p.info.remap == nullptr) return;
    ForRawPixels(c, at, p, clip, [&](uint8_t& d, uint8_t s, int64_t, int64_t) {
        const uint8_t remapped = p.info.remap[s] & 0xFF;
        // Zero is transparent both before and after the table, so a colour that the table maps to
        // 0 leaves the destination alone.
        if (s != 0 && remapped != 0) d = remapped;
    });
}
inline void DitherRaw(Canvas& c, Point at, const Picture& p, const Rect& clip, const DitherEntry& entry) {
    ForRawPixels(c, at, p, clip, [&](uint8_t& d, uint8_t s, int64_t x, int64_t y) {
        // A pixel is drawn where the mask entry equals the level, and source 0 stays transparent.
        // The mask repeats over the canvas: with a period of 4, canvas pixel (5, 2) reads entry 2
        // * 4 + 1 = 9.
        if (s != 0 && entry.mask[(y % entry.period) * entry.period + x % entry.period] == entry.level) d = s;
    });
}
inline void AddRaw(Canvas& c, Point at, const Picture& p, const Rect& clip) {
    // The sum wraps instead of stopping at 255: 250 + 10 leaves 4.
    ForRawPixels(c, at, p, clip, [](uint8_t& d, uint8_t s, int64_t, int64_t) { d = static_cast<uint8_t>(d + s); });
}

enum class StreamUse { kCopy, kRemap, kDither, kAdd };

// The entry must be given for kDither, as it is read without a check; the other uses ignore it.
// Colour 0 is an ordinary colour here, since transparency in a stream comes from its skips.
inline void RunLength(Canvas& c, Point at, const Picture& p, const Rect& clip, StreamUse use,
                      const DitherEntry* entry = nullptr) {
    if (use == StreamUse::kRemap && p.info.remap == nullptr) return;
    for (const Pixel& pixel : DecodeStream(p.bytes).pixels) {
        const int64_t x = at.x + pixel.x;
        const int64_t y = at.y + pixel.y;
        if (!OnCanvas(c, clip, x, y)) continue;
        uint8_t& d = c.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
        switch (use) {
        case StreamUse::kCopy: d = pixel.colour; break;
        case StreamUse::kRemap: d = p.info.remap[pixel.colour] & 0xFF; break;
        case StreamUse::kDither:
            if (entry->mask[(y % entry->period) * entry->period + x % entry->period] == entry->level) d = pixel.colour;
            break;
        case StreamUse::kAdd: d = static_cast<uint8_t>(d + pixel.colour); break;
        }
    }
}

// Blocks: pixel (x, y) of the picture is in block (x / 4, y / 4).
inline void Blocks(Canvas& c, Point at, const Picture& p, const Rect& clip) {
    // Rounded up so that a partial block at the right edge counts: a width of 10 takes three
    // blocks per row.
    const int64_t across = (p.info.width + 3) / 4;
    for (int64_t y = 0; y < p.info.height; ++y) {
        for (int64_t x = 0; x < p.info.width; ++x) {
            const size_t block = static_cast<size_t>(((y / 4) * across + x / 4) * 4);
            // The walk goes by pixel row, so a missing block must not end it: the next pixel row
            // comes back to blocks that are there.
            if (block + 4 > p.bytes.size()) continue;
            const unsigned mask = (unsigned{p.bytes[block + 2]} << 8) | p.bytes[block + 3];
            // The mask is read from its top bit, row by row: pixel (5, 2) is column 1, row 2 of
            // its block and takes bit 15 - (4 * 2 + 1) = 6. A set bit picks the second colour.
            const bool is_b = (mask >> (15 - (4 * (y % 4) + x % 4))) & 1;
            if (OnCanvas(c, clip, at.x + x, at.y + y)) {
                c.At(static_cast<int32_t>(at.x + x), static_cast<int32_t>(at.y + y)) =
                    is_b ? p.bytes[block + 1] : p.bytes[block];
            }
        }
    }
}

inline void SparseBlocks(Canvas& c, Point at, const Picture& p, const Rect& clip) {
    const Rect picture(at.x, at.y, p.info.width, p.info.height);
    size_t i = 0;
    int64_t bx = 0;
    int64_t by = 0;
    uint8_t key = 0;
    while (i + 4 <= p.bytes.size()) {
        const uint8_t* w = &p.bytes[i];
        i += 4;
        // This has to come before the count is read, or the end word would be taken as a run of
        // 65280 blocks.
        if (w[0] == 0xFF && w[1] == 0 && w[2] == 0 && w[3] == 0) return;
        if (w[0] == 0xFE) {
            // The new key holds for all blocks that follow until another key word replaces it.
            key = w[1];
            continue;
        }
        const int count = w[0] * 256 + w[1];
        // A nonzero third byte moves down that many block rows and sets the column from the left
        // edge; otherwise the fourth byte is a gap after the last block. From column 0, the word
        // 0, 2, 0, 3 puts two blocks at columns 12 and 16.
        if (w[2] != 0) {
            by += 4 * w[2];
            bx = 4 * w[3];
        } else {
            bx += 4 * w[3];
        }
        for (int n = 0; n < count; ++n, bx += 4) {
            if (i + 4 > p.bytes.size()) return;
            const uint8_t* block = &p.bytes[i];
            i += 4;
            const unsigned mask = (unsigned{block[2]} << 8) | block[3];
            for (int r = 0; r < 4; ++r) {
                for (int col = 0; col < 4; ++col) {
                    const bool is_b = (mask >> (15 - (4 * r + col))) & 1;
                    // The key is compared with the first colour only, so the second colour is
                    // drawn even when it equals the key.
                    if (!is_b && block[0] == key) continue;
                    const int64_t x = at.x + bx + col;
                    const int64_t y = at.y + by + r;
                    // Blocks may stick out over the picture's right and bottom edges, so the
                    // picture's own rectangle cuts them too.
                    if (Inside(picture, x, y) && OnCanvas(c, clip, x, y)) {
                        c.At(static_cast<int32_t>(x), static_cast<int32_t>(y)) = is_b ? block[1] : block[0];
                    }
                }
            }
        }
    }
}

// The overlay's effect on every canvas pixel.
struct OverlayMap {
    // One entry per canvas pixel, in the order of Canvas::pixels; colour has a meaning only where
    // cover is kColour. kNone marks pixels that no code reached, which the two merges treat
    // differently.
    std::vector<Cover> cover;
    std::vector<uint8_t> colour;
};

inline OverlayMap MapOverlay(const Canvas& c, Point at, const Picture& overlay) {
    OverlayMap map{std::vector<Cover>(c.pixels.size(), Cover::kNone), std::vector<uint8_t>(c.pixels.size(), 0)};
    // The overlay's width is passed so that a skip down covers its row to the overlay's edge and
    // no further. No clip is involved, so the map is the same for every clip.
    const DecodedStream stream = DecodeStream(overlay.bytes, overlay.info.width);
    for (const auto& skip : stream.skips) {
        const int64_t y = at.y + skip.y;
        for (int64_t x = std::max<int64_t>(at.x + skip.from, 0); x < std::min<int64_t>(at.x + skip.to, c.width); ++x) {
            if (y >= 0 && y < c.height) {
                map.cover[static_cast<size_t>(y * c.width + x)] = skip.code == 2 ? Cover::kSkip2 : Cover::kSkip3;
            }
        }
    }
    for (const Pixel& pixel : stream.pixels) {
        const int64_t x = at.x + pixel.x;
        const int64_t y = at.y + pixel.y;
        if (x < 0 || y < 0 || x >= c.width || y >= c.height) continue;
        map.cover[static_cast<size_t>(y * c.width + x)] = Cover::kColour;
        map.colour[static_cast<size_t>(y * c.width + x)] = pixel.colour;
    }
    return map;
}

inline void MergeRaw(Canvas& c, Point at, Point offset, const Picture& base, const Picture& overlay,
                     const Rect& clip, bool keyed) {
    const OverlayMap map = MapOverlay(c, at, overlay);
    for (int32_t y = 0; y < c.height; ++y) {
        for (int32_t x = 0; x < c.width; ++x) {
            if (!Inside(clip, x, y)) continue;
            const size_t k = static_cast<size_t>(y) * c.width + x;
            if (map.cover[k] == Cover::kColour) {
                c.At(x, y) = map.colour[k];
            } else if (map.cover[k] == Cover::kSkip2) {
                const std::optional<uint8_t> b =
                    RawPixel(base, int64_t{x} - at.x - offset.x, int64_t{y} - at.y - offset.y);
                // Skips of code 3 and pixels no code reached fall through both branches and keep
                // the destination.
                if (b && !(keyed && *b == 0)) c.At(x, y) = *b;
            }
        }
    }
}

inline void MergeRunLength(Canvas& c, Point at, Point offset, const Picture& base, const Picture& overlay,
                           const Rect& clip) {
    const OverlayMap map = MapOverlay(c, at, overlay);
    // Optional entries keep a base pixel of colour 0 apart from a place the base doesn't cover.
    std::vector<std::optional<uint8_t>> base_map(c.pixels.size());
    for (const Pixel& pixel : DecodeStream(base.bytes).pixels) {
        const int64_t x = int64_t{at.x} + offset.x + pixel.x;
        const int64_t y = int64_t{at.y} + offset.y + pixel.y;
        if (x >= 0 && y >= 0 && x < c.width && y < c.height) base_map[static_cast<size_t>(y * c.width + x)] = pixel.colour;
    }
    for (int32_t y = 0; y < c.height; ++y) {
        for (int32_t x = 0; x < c.width; ++x) {
            if (!Inside(clip, x, y)) continue;
            const size_t k = static_cast<size_t>(y) * c.width + x;
            if (map.cover[k] == Cover::kColour) {
                c.At(x, y) = map.colour[k];
            } else if (map.cover[k] != Cover::kSkip3 && base_map[k]) {
                c.At(x, y) = *base_map[k];
            }
        }
    }
}

// R of a masked draw, written out again: the smallest rectangle that holds
// the overlay at the position and the base at its offset.
inline Rect MaskedRect(Point at, Point offset, const Picture& base, const Picture& overlay) {
    const int64_t bx = int64_t{at.x} + offset.x;
    const int64_t by = int64_t{at.y} + offset.y;
    const int64_t bw = std::max(base.info.width, 0);
    const int64_t bh = std::max(base.info.height, 0);
    const int64_t ow = std::max(overlay.info.width, 0);
    const int64_t oh = std::max(overlay.info.height, 0);
    // An empty picture must not stretch the rectangle to its position, so the other one alone
    // decides. If both are empty the result is empty as well.
    if (bw == 0 || bh == 0) return Rect(at.x, at.y, static_cast<int32_t>(ow), static_cast<int32_t>(oh));
    if (ow == 0 || oh == 0) {
        return Rect(static_cast<int32_t>(bx), static_cast<int32_t>(by), static_cast<int32_t>(bw), static_cast<int32_t>(bh));
    }
    const int64_t left = std::min<int64_t>(at.x, bx);
    const int64_t top = std::min<int64_t>(at.y, by);
    // Overlay 4 x 1 at (0, 0) and base 8 x 2 at offset (4, 0) give a right edge of max(4, 12) and
    // so a rectangle 12 wide and 2 high.
    const int64_t right = std::max(at.x + ow, bx + bw);
    const int64_t bottom = std::max(at.y + oh, by + bh);
    return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                static_cast<int32_t>(bottom - top));
}

// The clip-list rule, written out again.
inline void EachClip(const Rect& picture, const std::vector<Rect>& clips, const std::function<void(const Rect&)>& run) {
    for (const Rect& clip : clips) {
        // One clip that holds the whole picture is enough, wherever it stands in the list.
        // Otherwise each clip gets its own pass, and additive pictures add twice where two clips
        // overlap.
        if (clip.Contains(picture)) return run(picture);
    }
    for (const Rect& clip : clips) run(clip);
}

// DrawBitmap's choice of routine, per coding and opacity percentage.
inline void DrawPicture(Canvas& c, Point at, const Picture& p, int percent, const std::vector<Rect>& clips) {
    const Rect picture(at.x, at.y, std::max(p.info.width, 0), std::max(p.info.height, 0));
    const bool remapped = p.info.remap != nullptr;
    if (percent == 0) return;
    // Any percentage but 0 and 100 dithers. The remap table is then ignored, and the block and
    // additive codings draw nothing.
    const bool partial = percent != 100;
    // The entry comes from the engine's own table, so this reference checks how the mask is
    // applied, not the table's contents.
    const DitherEntry& entry = GetDitherEntry(DitherEntryNumber(static_cast<int16_t>(percent)));
    EachClip(picture, clips, [&](const Rect& clip) {
        switch (p.info.type) {
        case BitmapType::kRunLength:
            if (partial) return RunLength(c, at, p, clip, StreamUse::kDither, &entry);
            return RunLength(c, at, p, clip, remapped ? StreamUse::kRemap : StreamUse::kCopy);
        case BitmapType::kKeyed:
            if (partial) return DitherRaw(c, at, p, clip, entry);
            return remapped ? CopyKeyedRemapped(c, at, p, clip) : CopyKeyed(c, at, p, clip, 0);
        case BitmapType::kBlocks:
            if (!partial) Blocks(c, at, p, clip);
            return;
        case BitmapType::kSparseBlocks:
            if (!partial) SparseBlocks(c, at, p, clip);
            return;
        case BitmapType::kAddRaw:
            if (!partial) AddRaw(c, at, p, clip);
            return;
        case BitmapType::kAddRunLength:
            if (!partial) RunLength(c, at, p, clip, StreamUse::kAdd);
            return;
        default:
            if (partial) return DitherRaw(c, at, p, clip, entry);
            return remapped ? CopyRawRemapped(c, at, p, clip) : CopyRaw(c, at, p, clip);
        }
    });
}

}  // namespace vardo::reference
