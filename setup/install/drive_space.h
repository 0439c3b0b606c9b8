#pragma once
// The drives the install may go to, and their space.
//
// The install goes into drive C:, the folder of ours that stands for it
// (platform/paths.h). No other drive of ours is a disk to install on: A: is
// the floppy's folder and the title's disc is read-only, so every other
// letter counts as a drive without a root.
//
// Space comes in clusters as the system counts them; the byte counts are
// kept in 64 bits, so that a drive over 4 GB neither wraps to too little
// room nor to too much.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vardo::setup {

enum class DriveKind { kUnknown, kNoRoot, kRemovable, kFixed, kRemote, kCdRom, kRamDisk };

// The kind of the drive of a root ("C:\"), by its first character.
DriveKind DriveKindOf(std::string_view root);

struct DriveSpace {
    DriveKind kind = DriveKind::kUnknown;
    bool compressed = false;
    uint64_t sectors_per_cluster = 0;
    uint64_t bytes_per_sector = 0;
    uint64_t free_clusters = 0;
    uint64_t total_clusters = 0;
    uint64_t free_bytes = 0;
    uint64_t total_bytes = 0;

    uint64_t ClusterSize() const { return sectors_per_cluster * bytes_per_sector; }
    // The byte counts from the cluster counts.
    static DriveSpace FromClusters(DriveKind kind, uint64_t sectors_per_cluster, uint64_t bytes_per_sector,
                                   uint64_t free_clusters, uint64_t total_clusters);
};

// Where the space of a drive comes from: the system's, or a fake in tests.
class DriveSpaces {
public:
    virtual ~DriveSpaces() = default;
    // The space of the drive of a root ("C:\"); none when it cannot be had.
    virtual std::optional<DriveSpace> SpaceOf(std::string_view root) = 0;
};

// statvfs on drive C:'s folder, which is made (with its parents) when
// missing: the cluster is the fragment size, the free clusters are the
// blocks the user may take, the total the blocks; never compressed. Every
// other drive has none.
class SystemDriveSpaces final : public DriveSpaces {
public:
    std::optional<DriveSpace> SpaceOf(std::string_view root) override;
};

// The system's drives, one for the process.
DriveSpaces& SystemSpaces();

}  // namespace vardo::setup
