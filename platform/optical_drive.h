#pragma once
// The optical drive's door lock. The player never locks the drive, but a
// program that ended badly while reading the disc may have left the door
// locked; when the player ends it unlocks the door of the first optical
// drive once, as a courtesy, and does nothing else to it.

#include <optional>
#include <string>
#include <string_view>

namespace vardo::platform {

// The first optical drive: the device "sr<n>" of the folder with the lowest
// number n. Answers its path, or nothing when the folder has none.
std::optional<std::string> FirstOpticalDrive(std::string_view device_folder = "/dev");

// Unlocks the door of the first optical drive once. Best effort: answers
// whether the drive took the request; a missing drive, one that cannot be
// opened or one that refuses is simply left as it is.
bool ReleaseOpticalDriveLock(std::string_view device_folder = "/dev");

}  // namespace vardo::platform
