#pragma once
// The mounted file systems and their volume labels, where the title's CD is
// looked for. The mounts come from a MountTable and the labels from a
// VolumeLabels reader, so tests can put a fake table and fake labels in the
// place of the system's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::platform {

struct MountedVolume {
    std::string mount_point;  // the host folder the volume is mounted on
    std::string source;       // what is mounted: "/dev/sr0", "/dev/loop3", ...
    std::string file_system;  // "iso9660", "udf", "ext4", ...

    // A disc, or a disc image: an ISO 9660 or UDF file system, or anything
    // mounted from an optical drive.
    bool IsOptical() const;
};

// The mounts of a /proc/<pid>/mountinfo text, in mount order. Lines that do
// not have the expected fields are skipped; the octal escapes the kernel puts
// in names ("\040" for a blank) are undone.
std::vector<MountedVolume> ParseMountInfo(std::string_view text);

class MountTable {
public:
    virtual ~MountTable() = default;
    virtual std::vector<MountedVolume> Volumes() const = 0;
};

// The mounts this process sees.
class SystemMountTable final : public MountTable {
public:
    explicit SystemMountTable(std::string mountinfo_path = "/proc/self/mountinfo")
        : mountinfo_path_(std::move(mountinfo_path)) {}
    // Empty when the table cannot be read.
    std::vector<MountedVolume> Volumes() const override;

private:
    std::string mountinfo_path_;
};

class VolumeLabels {
public:
    virtual ~VolumeLabels() = default;
    // The volume's label, or nothing when it cannot be told.
    virtual std::optional<std::string> LabelOf(const MountedVolume& volume) const = 0;
};

// Labels as the system has them: the ISO 9660 label read from the mounted
// device or image when it can be read, else the name under which the system
// lists the device among its labelled disks.
class SystemVolumeLabels final : public VolumeLabels {
public:
    explicit SystemVolumeLabels(std::string by_label_folder = "/dev/disk/by-label")
        : by_label_folder_(std::move(by_label_folder)) {}
    std::optional<std::string> LabelOf(const MountedVolume& volume) const override;

private:
    std::optional<std::string> LabelFromSystemNames(const std::string& device) const;

    std::string by_label_folder_;
};

// Undoes the escapes of the system's by-label names ("\x20" for a blank).
std::string DecodeLabelName(std::string_view name);

// The title's disc: the first optical volume, in mount order, whose label
// equals `label` byte for byte and on which `folder`/`file_name` opens for
// reading (each name found without regard to case, as on the disc's own file
// system) and whose real path stays on the volume (a link on the disc does
// not lead it elsewhere). Answers the host path of that folder with a
// trailing slash.
std::optional<std::string> FindFolderOnLabelledVolume(const MountTable& mounts, const VolumeLabels& labels,
                                                      std::string_view label, std::string_view folder,
                                                      std::string_view file_name);

}  // namespace vardo::platform
