#pragma once
// A recorded stage frame written as a PNG picture (8-bit RGB, 640 × 480, in
// the frame's palette), or a true-colour picture at its own size, so a
// frame that did not match can be looked at.

#include <filesystem>

#include "platform/headless_stage_screen.h"
#include "platform/true_colour_picture.h"

namespace vardo::test_support {

// False when the file cannot be written.
bool WriteFramePng(const platform::RecordedFrame& frame, const std::filesystem::path& path);
bool WriteFramePng(const platform::TrueColourPicture& picture, const std::filesystem::path& path);

}  // namespace vardo::test_support
