#include "apps/player/floppy_drive.h"

#include <optional>
#include <string>

#include "engine/runtime/shell/sdl/sdl_player_host.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/user_folders.h"

namespace vardo {

void SetUpFloppyDrive() {
    platform::PathMapper& paths = platform::Paths();
    const std::string named =
        platform::ReadProfileString(SdlPlayerHost::kSettingsFile, SdlPlayerHost::kSettingsSection, kFloppyFolderKey, "");
    if (!named.empty()) {
        // A path that maps nowhere leaves the drive without a folder: no disk.
        paths.MapDrive('A', paths.ToHost(named).value_or(std::string()));
        return;
    }
    if (const std::optional<std::string> drive = paths.DriveFolder('A')) platform::MakeFolders(*drive);
}

}  // namespace vardo
