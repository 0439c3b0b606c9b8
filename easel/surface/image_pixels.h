#pragma once
// Pixel writes into the easel's raw images that never leave the image,
// whatever point a tool works out.

#include <cstdint>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/pixel_views.h"

namespace vardo {

class ImagePixels {
public:
    // No pixels at all for a bitmap without raw rows in its data.
    explicit ImagePixels(Bitmap& image) : target_(PixelTarget::Of(image)) {}

    int32_t Width() const { return target_.IsEmpty() ? 0 : target_.width; }
    int32_t Height() const { return target_.IsEmpty() ? 0 : target_.height; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < Width() && y >= 0 && y < Height(); }

    // Nothing outside the image.
    void Set(int32_t x, int32_t y, uint8_t colour) const {
        if (Contains(x, y)) target_.Row(y)[x] = colour;
    }
    uint8_t* Row(int32_t y) const { return target_.Row(y); }

private:
    PixelTarget target_;
};

// Every byte of the image's data, padding included.
void FillImage(Bitmap& image, uint8_t colour);
// The rectangle's pixels that lie in the image.
void FillImageRect(Bitmap& image, Rect rect, uint8_t colour);

}  // namespace vardo
