#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vardo::platform {

namespace {

// Has the system record a folder's entries (the rename) on the disk. A folder
// that cannot be opened or synced changes nothing: the rename has happened.
void SyncFolderOf(const std::string& host_file) {
    const size_t cut = host_file.rfind('/');
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : host_file.substr(0, cut);
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return;
    ::fsync(folder_fd);
    ::close(folder_fd);
}

}  // namespace

FileReplacement::FileReplacement(std::string host_path)
    : path_(std::move(host_path)), replacement_path_(path_ + std::string(kReplacementSuffix)) {
    if (path_.empty()) return;
    mode_t mode = 0600;
    struct stat old {};
    if (::lstat(path_.c_str(), &old) == 0) {
        // Only a file or a link is replaced: never a folder, a device or a FIFO.
        if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) return;
        if (S_ISREG(old.st_mode)) {
            if ((old.st_mode & S_IWUSR) == 0) return;  // made read-only by its owner: kept
            mode = old.st_mode & 0777;
        }
    }
    // Whatever a failed replacement left under the name goes first.
    ::unlink(replacement_path_.c_str());
    fd_ = ::open(replacement_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The creation mode passes through the umask; the old file's mode is set as it was.
    if (fd_ >= 0 && mode != 0600) ::fchmod(fd_, mode);
}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(replacement_path_.c_str());
}

bool FileReplacement::Write(const void* data, size_t size) {
    if (fd_ < 0 || failed_) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool FileReplacement::Commit() {
    if (fd_ < 0 || failed_) {
        Abandon();
        return false;
    }
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed || std::rename(replacement_path_.c_str(), path_.c_str()) != 0) {
        ::unlink(replacement_path_.c_str());
        return false;
    }
    SyncFolderOf(path_);
    return true;
}

bool ReplaceFile(const std::string& host_path, const void* data, size_t size) {
    if (size > 0 && data == nullptr) return false;
    FileReplacement replacement(host_path);
    return replacement.Write(data, size) && replacement.Commit();
}

}  // namespace vardo::platform
