#pragma once
// Drive space as a test sets it, and the roots asked for.

#include <optional>
#include <string>
#include <vector>

#include "setup/install/drive_space.h"

namespace vardo::setup {

class FakeDriveSpaces final : public DriveSpaces {
public:
    std::optional<DriveSpace> SpaceOf(std::string_view root) override {
        asked.emplace_back(root);
        return space;
    }
    // Clusters of 512 × 8 = 4,096 bytes.
    void SetFreeClusters(uint64_t free_clusters, uint64_t sectors_per_cluster = 8) {
        space = DriveSpace::FromClusters(DriveKind::kFixed, sectors_per_cluster, 512, free_clusters, free_clusters * 4);
    }
    void SetFreeBytes(uint64_t free_bytes) {
        space = DriveSpace::FromClusters(DriveKind::kFixed, 1, 1, free_bytes, free_bytes * 2);
    }

    std::optional<DriveSpace> space;
    std::vector<std::string> asked;
};

}  // namespace vardo::setup
