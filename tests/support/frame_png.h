#pragma once
// A recorded stage frame written as a PNG picture (8-bit RGB, 640 × 480, in
// the frame's palette), an 8-bit picture of any size in its palette, or a
// true-colour picture at its own size, so a frame that did not match can be
// looked at.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/headless_stage_screen.h"
#include "platform/true_colour_picture.h"

namespace vardo::test_support {

// An 8-bit picture of any size (a printed page, say) and its colours.
struct IndexedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> indices;  // width × height, top-down, packed
    platform::DevicePalette palette{};

    uint8_t IndexAt(int32_t x, int32_t y) const { return indices[static_cast<size_t>(y) * width + x]; }
    platform::DeviceColour ColourAt(int32_t x, int32_t y) const { return palette[IndexAt(x, y)]; }
};

// FNV-1a over the width and the height (32 bits each, low byte first), the
// indices row by row, then the 256 palette entries as red, green, blue.
uint64_t IndexedPictureHash(const IndexedPicture& picture);

// False when the file cannot be written.
bool WriteFramePng(const platform::RecordedFrame& frame, const std::filesystem::path& path);
bool WriteFramePng(const IndexedPicture& picture, const std::filesystem::path& path);
bool WriteFramePng(const platform::TrueColourPicture& picture, const std::filesystem::path& path);

}  // namespace vardo::test_support
