#pragma once
// A recorded stage frame written as a PNG picture (8-bit RGB, 640 × 480, in
// the frame's palette), so a frame that did not match can be looked at.

#include <filesystem>

#include "platform/headless_stage_screen.h"

namespace vardo::test_support {

// False when the file cannot be written.
bool WriteFramePng(const platform::RecordedFrame& frame, const std::filesystem::path& path);

}  // namespace vardo::test_support
