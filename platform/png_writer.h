#pragma once
// Pictures as PNG files, 8-bit RGB: the desktop's icons of the title, and
// the frames a failing golden test leaves to be looked at.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/true_colour_picture.h"

namespace vardo::platform {

// Fills one row of `width` pixels as red, green and blue bytes.
using PngRowFunction = std::function<void(int32_t y, uint8_t* rgb_row)>;

// The PNG file's bytes; empty for a picture without pixels or when the
// encoder fails.
std::vector<uint8_t> EncodeRgbPng(int32_t width, int32_t height, const PngRowFunction& row_of);
std::vector<uint8_t> EncodePng(const TrueColourPicture& picture);

}  // namespace vardo::platform
