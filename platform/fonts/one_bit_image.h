#pragma once
// A picture of one bit a pixel, set or clear, that text is drawn into: the
// caller copies its set pixels in a colour of its own.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vardo::platform {

class OneBitImage {
public:
    OneBitImage() = default;
    // All clear; a negative side counts as 0.
    OneBitImage(int32_t width, int32_t height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Clear outside the picture.
    bool IsSet(int32_t x, int32_t y) const { return Contains(x, y) && bits_[Index(x, y)] != 0; }
    // Nothing outside the picture.
    void Set(int32_t x, int32_t y) {
        if (Contains(x, y)) bits_[Index(x, y)] = 1;
    }
    // How many pixels are set.
    int64_t CountSet() const;
    // Row y's pixels, one byte each (0 clear): for copying a whole picture
    // out quickly. Only for 0 <= y < Height().
    const uint8_t* Row(int32_t y) const { return bits_.data() + Index(0, y); }

    bool operator==(const OneBitImage&) const = default;

private:
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> bits_;
};

}  // namespace vardo::platform
