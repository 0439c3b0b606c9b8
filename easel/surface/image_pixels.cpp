#include "easel/surface/image_pixels.h"

#include <cstring>

namespace vardo {

void FillImage(Bitmap& image, uint8_t colour) {
    uint8_t* const data = image.Data();
    if (data != nullptr) std::memset(data, colour, image.CodedSize());
}

}  // namespace vardo
