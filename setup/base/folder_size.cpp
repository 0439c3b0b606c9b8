/*
 * Adds up the sizes of the regular files under a folder by walking it through open descriptors.
 * FolderSize opens the top folder, and SizeUnder then calls itself for each sub-folder. An entry
 * that cannot be examined or opened adds nothing, so the result can be lower than the true size.
 */
#include "setup/base/folder_size.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <string>

namespace vardo::setup {
namespace {

// Comparing before adding avoids signed overflow; this needs b to be 0 or more.
int64_t Saturated(int64_t a, int64_t b) {
    return a > std::numeric_limits<int64_t>::max() - b ? std::numeric_limits<int64_t>::max() : a + b;
}

// The bytes under an open folder, which it closes; `levels` counts this one.
int64_t SizeUnder(int folder_fd, int levels) {
    // On success the stream owns the descriptor and closedir closes it; on failure it must be
    // closed by hand.
    DIR* folder = ::fdopendir(folder_fd);
    if (folder == nullptr) {
        ::close(folder_fd);
        return 0;
    }
    int64_t total = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode)) {
            total = Saturated(total, info.st_size);
        } else if (S_ISDIR(info.st_mode) && levels < kFolderSizeLevels) {
            // O_NOFOLLOW makes the open fail if the entry became a link after fstatat looked at
            // it.
            const int child = ::openat(::dirfd(folder), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) total = Saturated(total, SizeUnder(child, levels + 1));
        }
    }
    ::closedir(folder);
    return total;
}

}  // namespace

int64_t FolderSize(std::string_view host_folder) {
    if (host_folder.empty()) return -1;
    const std::string path(host_folder);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    return SizeUnder(fd, 1);
}

}  // namespace vardo::setup
