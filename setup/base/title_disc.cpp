/*
 * Answers where the disc is by trying the named folder first and then the mounted optical volumes,
 * whose labels are read only after the drive type is known. Nothing is remembered between calls,
 * so the named folder is tested again each time and may come or go while the launcher runs.
 */
#include "setup/base/title_disc.h"

#include <sys/stat.h>

#include "platform/optical_drive.h"
#include "platform/paths.h"

namespace vardo::setup {

std::optional<std::string> TitleDiscSearch::ExistingNamedFolder() const {
    struct stat info {};
    if (!named_folder_ || ::stat(named_folder_->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return named_folder_;
}

std::optional<std::string> TitleDiscSearch::FindTitleCd(std::string_view volume_label) const {
    if (std::optional<std::string> folder = ExistingNamedFolder()) return folder;
    // Both labels are cut to 14 characters: a 16-character label matches when its first 14 do,
    // while a shorter one must match whole.
    const std::string_view wanted = volume_label.substr(0, kComparedLabelLength);
    for (const platform::MountedVolume& volume : mounts_.Volumes()) {
        if (!volume.IsOptical()) continue;
        const std::optional<std::string> label = labels_.LabelOf(volume);
        if (label && std::string_view(*label).substr(0, kComparedLabelLength) == wanted) return volume.mount_point;
    }
    return std::nullopt;
}

bool TitleDiscSearch::HasCdRomDrive() const {
    if (platform::FirstOpticalDrive(device_folder_)) return true;
    for (const platform::MountedVolume& volume : mounts_.Volumes()) {
        if (volume.IsOptical()) return true;
    }
    return ExistingNamedFolder().has_value();
}

bool ProbeFile(std::string_view path) {
    const std::optional<std::string> host = platform::Paths().ToHost(path);
    struct stat info {};
    return host && ::stat(host->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace vardo::setup
