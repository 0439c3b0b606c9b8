#pragma once
// A car's frame set as files, for the race's tests and the sample: each
// file is "<base><suffix>", its pictures written by the picture-file
// builder and its masks by the hit-mask file builder.
//
//   steering frame f (12 to 20), variant v (0 to 2)  ".<16 + 3 (f - 12) + v>" (three digits)
//   its mask, from variant 0's solid pixels           ".b<16 + 3 (f - 12)>"
//   jump pose p (0 to 4)                              ".<55 + p>"
//   crash frame c (25 to 40)                          ".<60 + c - 25>"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/picture_builder.h"

namespace vardo::test_support {

struct CarFrameSet {
    std::function<vardo::PixelGrid(int frame, int variant)> steering;
    std::function<vardo::PixelGrid(int pose)> jump;
    std::function<vardo::PixelGrid(int frame)> crash;
    // Without, no mask file is written.
    bool masks = true;
    // The pictures' colour 0 see-through (keyed rows), as a transparent
    // canvas saves them, rather than opaque raw rows.
    bool keyed = false;
};

// Each file's suffix and bytes, in the order they are written.
using CarFrameFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
CarFrameFiles CarFrameSetFiles(const CarFrameSet& set);

// Writes the files, making the folder when missing. Throws
// std::runtime_error when a file cannot be written.
void WriteCarFrameSet(const std::filesystem::path& base, const CarFrameSet& set);
void WriteCarFrameFiles(const std::filesystem::path& base, const CarFrameFiles& files);

// The mask file of a picture's solid (non-zero) pixels, at (0, 0).
std::vector<uint8_t> MaskFileOf(const PixelGrid& picture);

}  // namespace vardo::test_support
