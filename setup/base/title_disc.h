#pragma once
// Where the title's disc is: a mounted disc with the title's volume label,
// or the folder the command line names (a disc copied to a folder, as the
// player may also be pointed at one). The answer is the disc's root folder,
// which stands where the original had a drive letter.

#include <optional>
#include <string>
#include <string_view>

#include "platform/mounted_volumes.h"

namespace vardo::setup {

// How much of a volume label takes part in the comparison.
inline constexpr size_t kComparedLabelLength = 14;

class TitleDiscSearch {
public:
    // `mounts` and `labels` must outlive the search; `named_folder` is the
    // command line's (command_line.h). Optical drives are the "sr<n>"
    // devices of `device_folder`.
    TitleDiscSearch(const platform::MountTable& mounts, const platform::VolumeLabels& labels,
                    std::optional<std::string> named_folder, std::string device_folder = "/dev")
        : mounts_(mounts), labels_(labels), named_folder_(std::move(named_folder)),
          device_folder_(std::move(device_folder)) {}

    // The command line's folder when it exists; else the first optical
    // volume, in mount order, whose label equals `volume_label` byte for
    // byte over the first 14 characters. Nothing when neither is there.
    std::optional<std::string> FindTitleCd(std::string_view volume_label) const;

    // Whether there is an optical drive at all: a drive device, a mounted
    // optical volume, or the command line's folder.
    bool HasCdRomDrive() const;

    // The command line's folder, when it exists now.
    std::optional<std::string> ExistingNamedFolder() const;

    const platform::MountTable& Mounts() const { return mounts_; }
    const platform::VolumeLabels& Labels() const { return labels_; }

private:
    const platform::MountTable& mounts_;
    const platform::VolumeLabels& labels_;
    std::optional<std::string> named_folder_;
    std::string device_folder_;
};

// Whether a file is there: a Windows path or a host path, resolved as the
// path mapper resolves it (names without regard to case), naming a regular
// file.
bool ProbeFile(std::string_view path);

}  // namespace vardo::setup
