#pragma once
// Bitmaps over given bytes, for the tests: each owns a copy of exactly those bytes.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/devices/pictures/bitmap.h"

namespace vardo {

inline std::unique_ptr<PixelBuffer> BufferOf(const std::vector<uint8_t>& bytes) {
    auto buffer = std::make_unique<PixelBuffer>(bytes.size());
    if (!bytes.empty()) std::memcpy(buffer->Data(), bytes.data(), bytes.size());
    return buffer;
}

inline std::unique_ptr<MemoryBitmap> BitmapOver(const BitmapInfo& info, const std::vector<uint8_t>& bytes) {
    return std::make_unique<MemoryBitmap>(info, BufferOf(bytes));
}

}  // namespace vardo
