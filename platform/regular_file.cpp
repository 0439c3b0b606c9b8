/*
 * Opens first and checks the type on the descriptor itself, so the file checked is the file
 * returned even if the path is replaced meanwhile.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vardo::platform {

int OpenRegularFile(const std::string& host_path, int flags, mode_t create_mode) {
    const bool cut = (flags & O_TRUNC) != 0;
    // O_NONBLOCK stops a FIFO from blocking the open; it is cleared again for ordinary files.
    const int fd = ::open(host_path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, create_mode);
    if (fd < 0) return -1;
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        error = ENXIO;
    } else {
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 || (cut && ::ftruncate(fd, 0) != 0)) {
            error = errno;
        }
    }
    if (error != 0) {
        ::close(fd);
        // close may overwrite errno, so the saved error is put back after it.
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace vardo::platform
