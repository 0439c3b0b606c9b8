#pragma once
// The optical drives the machine has, as the launcher's machine check and
// its search for the title's disc see them. Nothing here touches a drive.

#include <optional>
#include <string>
#include <string_view>

namespace vardo::platform {

// The first optical drive: the device "sr<n>" of the folder with the lowest
// number n. Answers its path, or nothing when the folder has none.
std::optional<std::string> FirstOpticalDrive(std::string_view device_folder = "/dev");

}  // namespace vardo::platform
