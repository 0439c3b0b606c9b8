#pragma once
// Bitmaps made from pixel grids, and the bytes of a bitmap's rows, for the
// tests of the picture files.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "tests/support/picture_builder.h"

namespace vardo::test_support {

// The grid's rows at the stride, each row's padding `pad`.
inline std::unique_ptr<MemoryBitmap> BitmapOf(const PixelGrid& grid, int32_t stride,
                                              BitmapType type = BitmapType::kRaw, uint8_t pad = 0) {
    const std::vector<uint8_t> rows = EncodeRawRows(grid, stride, pad);
    auto buffer = std::make_unique<PixelBuffer>(rows.size());
    std::copy(rows.begin(), rows.end(), buffer->Data());
    const BitmapInfo info{grid.width, grid.height, type, static_cast<int16_t>(stride), nullptr};
    return std::make_unique<MemoryBitmap>(info, std::move(buffer));
}

// The pixels of a raw bitmap, without the rows' padding.
inline PixelGrid GridOf(const Bitmap& bitmap) {
    PixelGrid grid(bitmap.Width(), bitmap.Height());
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) grid.At(x, y) = bitmap.Pixels()[y * bitmap.Info().stride + x];
    }
    return grid;
}

// Every byte of the bitmap's data.
inline std::vector<uint8_t> DataOf(const Bitmap& bitmap) {
    if (bitmap.Data() == nullptr) return {};
    return std::vector<uint8_t>(bitmap.Data(), bitmap.Data() + bitmap.CodedSize());
}

}  // namespace vardo::test_support
