/*
 * Answers how much room drive C: has by asking statvfs about the host folder that stands for it.
 * SpaceOf looks the folder up and makes it before the question, since statvfs fails on a path that
 * does not exist, then lets FromClusters derive the byte counts. A step that fails gives nullopt,
 * not a space of zeros.
 */
#include "setup/install/drive_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <string>

#include "platform/paths.h"

namespace vardo::setup {
namespace {

bool IsDriveC(std::string_view root) { return !root.empty() && (root[0] == 'C' || root[0] == 'c'); }

// Makes the folder and its missing parents, private to the user.
bool MakeFolders(const std::string& folder) {
    // For "/a/b" this makes "/a", then "/a/b". The search starts at 1 to step over the root's
    // slash, and on the last round npos makes substr take the whole path.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // A plain file in the way also gives EEXIST above, so only this check tells that the path
    // really is a folder.
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DriveKind DriveKindOf(std::string_view root) { return IsDriveC(root) ? DriveKind::kFixed : DriveKind::kNoRoot; }

DriveSpace DriveSpace::FromClusters(DriveKind kind, uint64_t sectors_per_cluster, uint64_t bytes_per_sector,
                                    uint64_t free_clusters, uint64_t total_clusters) {
    DriveSpace space;
    space.kind = kind;
    space.sectors_per_cluster = sectors_per_cluster;
    space.bytes_per_sector = bytes_per_sector;
    space.free_clusters = free_clusters;
    space.total_clusters = total_clusters;
    space.free_bytes = free_clusters * space.ClusterSize();
    space.total_bytes = total_clusters * space.ClusterSize();
    return space;
}

std::optional<DriveSpace> SystemDriveSpaces::SpaceOf(std::string_view root) {
    if (!IsDriveC(root)) return std::nullopt;
    const std::optional<std::string> folder = platform::Paths().DriveFolder('C');
    if (!folder || folder->empty() || !MakeFolders(*folder)) return std::nullopt;
    struct statvfs info {};
    if (::statvfs(folder->c_str(), &info) != 0) return std::nullopt;
    return DriveSpace::FromClusters(DriveKind::kFixed, 1, info.f_frsize, info.f_bavail, info.f_blocks);
}

DriveSpaces& SystemSpaces() {
    static SystemDriveSpaces spaces;
    return spaces;
}

}  // namespace vardo::setup
