#pragma once
// A destination for the picture harnesses, with guard bytes around it and
// after every row: a routine that writes outside its destination is caught
// at once.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/draw_context.h"

namespace vardo::fuzz {

class GuardedPicture {
public:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 48;

    GuardedPicture() : bytes_(static_cast<size_t>(kStride) * (kHeight + 2 * kGuardRows), kGuard) {
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) bytes_[Offset(x, y)] = static_cast<uint8_t>(x * 7 + y);
        }
        bitmap_ = std::make_unique<MemoryBitmap>(
            BitmapInfo{kWidth, kHeight, BitmapType::kRaw, kStride, nullptr},
            std::make_unique<MemoryBlockView>(bytes_.data() + Offset(0, 0),
                                              static_cast<size_t>(kStride) * (kHeight - 1) + kWidth));
    }

    Bitmap& Target() { return *bitmap_; }

    // Aborts when a byte outside the picture has changed.
    void CheckGuards() const {
        for (int32_t row = 0; row < kHeight + 2 * kGuardRows; ++row) {
            for (int32_t column = 0; column < kStride; ++column) {
                const bool inside = row >= kGuardRows && row < kGuardRows + kHeight && column >= kMargin &&
                                    column < kMargin + kWidth;
                if (!inside && bytes_[static_cast<size_t>(row) * kStride + column] != kGuard) std::abort();
            }
        }
    }

private:
    static constexpr int16_t kStride = kWidth + 16;
    static constexpr int32_t kMargin = 8;
    static constexpr int32_t kGuardRows = 2;
    static constexpr uint8_t kGuard = 0xC3;

    static size_t Offset(int32_t x, int32_t y) {
        return static_cast<size_t>(y + kGuardRows) * kStride + kMargin + x;
    }

    std::vector<uint8_t> bytes_;
    std::unique_ptr<MemoryBitmap> bitmap_;
};

// Runs the drawing with a context whose one level is a fresh guarded
// destination, then checks its guards.
template <typename Drawing>
void DrawGuarded(Drawing&& drawing) {
    GuardedPicture destination;
    DrawContext context;
    context.SetTarget(&destination.Target());
    {
        DrawingLevel level(context, Rect(0, 0, GuardedPicture::kWidth, GuardedPicture::kHeight));
        drawing(context);
    }
    destination.CheckGuards();
}

}  // namespace vardo::fuzz
