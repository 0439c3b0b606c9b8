#pragma once
// What the pixel routines read and write: a picture's record with its bytes,
// and a destination's raw rows. Both are plain views over a bitmap's memory.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

// A picture to draw. Every read stays inside [data, data + size): for raw
// codings the raw view starts at `pixels` (the top-left pixel, which may lie
// anywhere in the data for bottom-up rows); for the other codings `pixels`
// is the first code.
struct PictureSource {
    BitmapInfo info;
    const uint8_t* pixels = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;

    static PictureSource Of(const Bitmap& bitmap);
    // Raw rows or codes held in `bytes`, with the record's width, height, stride and type.
    static PictureSource Over(const BitmapInfo& info, std::span<const uint8_t> bytes);

    std::span<const uint8_t> Codes() const { return {data, size}; }
    // Rows of the raw view, from the top, that lie wholly (width bytes) in the
    // data: the height, or fewer when the data is cut short.
    int32_t RowsInData() const;
    // The raw pixel at (x, y) of the picture, or 0 outside it or its data.
    uint8_t RawPixelAt(int32_t x, int32_t y) const;
};

// A destination: rows of `stride` bytes from `pixels`, row 0 first.
struct PixelTarget {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint8_t* pixels = nullptr;

    // An empty target (nothing is drawn) when the bitmap has no raw view or
    // its rows do not all lie in its data.
    static PixelTarget Of(Bitmap& bitmap);
    static PixelTarget Over(int32_t width, int32_t height, int32_t stride, std::span<uint8_t> bytes);

    bool IsEmpty() const { return pixels == nullptr || width <= 0 || height <= 0; }
    Rect Bounds() const { return IsEmpty() ? Rect() : Rect(0, 0, width, height); }
    uint8_t* Row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
};

}  // namespace vardo
