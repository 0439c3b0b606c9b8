/*
 * Fills a whole image or a clipped rectangle of it with one colour.
 */
#include "easel/surface/image_pixels.h"

#include <cstring>

namespace vardo {

void FillImage(Bitmap& image, uint8_t colour) {
    uint8_t* const data = image.Data();
    if (data != nullptr) std::memset(data, colour, image.CodedSize());
}

void FillImageRect(Bitmap& image, Rect rect, uint8_t colour) {
    const PixelTarget target = PixelTarget::Of(image);
    // Clipping must come first, as the loop writes each row without checking its limits.
    rect.Intersect(target.Bounds());
    for (int32_t y = rect.y; y < rect.Bottom(); ++y) {
        std::memset(target.Row(y) + rect.x, colour, static_cast<size_t>(rect.width));
    }
}

}  // namespace vardo
