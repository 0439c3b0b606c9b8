#pragma once
// A picture of 32 bits a pixel, each 0x00RRGGBB, top-down: what the
// launcher's dialogs draw into and their windows show.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vardo::platform {

inline constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}
inline constexpr uint8_t RedOf(uint32_t colour) { return static_cast<uint8_t>(colour >> 16); }
inline constexpr uint8_t GreenOf(uint32_t colour) { return static_cast<uint8_t>(colour >> 8); }
inline constexpr uint8_t BlueOf(uint32_t colour) { return static_cast<uint8_t>(colour); }

// A rectangle of pixels; right and bottom edges exclusive.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(int32_t px, int32_t py) const { return px >= x && py >= y && px - x < width && py - y < height; }
    int32_t CentreX() const { return x + width / 2; }
    int32_t CentreY() const { return y + height / 2; }
    // The part inside both; empty when they do not meet.
    PixelRect Intersection(const PixelRect& other) const;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class TrueColourPicture {
public:
    TrueColourPicture() = default;
    // A negative side counts as 0.
    TrueColourPicture(int32_t width, int32_t height, uint32_t fill = 0);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    PixelRect Bounds() const { return PixelRect{0, 0, width_, height_}; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // 0 outside the picture.
    uint32_t At(int32_t x, int32_t y) const { return Contains(x, y) ? pixels_[Index(x, y)] : 0; }
    // Nothing outside the picture.
    void Set(int32_t x, int32_t y, uint32_t colour) {
        if (Contains(x, y)) pixels_[Index(x, y)] = colour;
    }
    // The part of the rectangle inside the picture.
    void Fill(const PixelRect& rect, uint32_t colour);
    // The part of `source_rect` of the other picture that lies inside it,
    // with its top left corner at (x, y); what falls outside this one is
    // left out.
    void Copy(const TrueColourPicture& from, const PixelRect& source_rect, int32_t x, int32_t y);

    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    // Bytes from one row to the next.
    int32_t Pitch() const { return width_ * 4; }

    friend bool operator==(const TrueColourPicture&, const TrueColourPicture&) = default;

private:
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
};

// FNV-1a over the width and height (4 bytes each, little-endian), then each
// pixel as red, green and blue bytes, row by row.
uint64_t PictureHash(const TrueColourPicture& picture);

}  // namespace vardo::platform
