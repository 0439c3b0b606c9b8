/*
 * Allocates a clear buffer from sides floored at zero, and counts the bytes equal to 1, the value
 * Set stores.
 */
#include "platform/fonts/one_bit_image.h"

#include <algorithm>

namespace vardo::platform {

OneBitImage::OneBitImage(int32_t width, int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bits_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

int64_t OneBitImage::CountSet() const { return std::count(bits_.begin(), bits_.end(), uint8_t{1}); }

}  // namespace vardo::platform
