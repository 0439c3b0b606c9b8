/*
 * Finds the user's home folder and makes and opens folders that must belong to the user.
 * HomeFolder prefers the environment and turns to the password database when that gives no
 * absolute path. MakeFolders only sees to it that a path exists as a folder, without judging owner
 * or mode; that judgement is left to OpenOwnFolder, which returns a descriptor the caller must
 * close.
 */
#include "platform/user_folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vardo::platform {

namespace {

void Explain(std::string* why_not, const std::string& path, const std::string& reason) {
    if (why_not != nullptr) *why_not = path + ": " + reason;
}

std::optional<std::string> PasswordDatabaseHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no size to suggest, hence the fallback.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // ERANGE means the buffer was too small. It doubles until it reaches 1 MiB: from 16384 bytes
    // that is six steps.
    while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (size_t{1} << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') return std::nullopt;
    // Copied into a string because pw_dir points into the local buffer.
    return std::string(found->pw_dir);
}

}  // namespace

std::optional<std::string> HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home);
    return PasswordDatabaseHome();
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // Goes from the top down, since mkdir makes one level at a time: "/a/b/c" gives "/a", "/a/b",
    // then the whole path when no slash is left. Starting at 1 skips the root.
    for (size_t cut = path.find('/', 1);; cut = path.find('/', cut + 1)) {
        const std::string level = path.substr(0, cut);
        // A level that ends in a slash comes from a doubled or trailing slash and names a folder
        // already handled.
        if (!level.empty() && level.back() != '/' && mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (cut == std::string::npos) break;
    }
    // EEXIST is also what mkdir reports for an ordinary file, so the end result is checked. stat
    // follows links, so a link to a folder passes.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

int OpenOwnFolder(const std::string& path, mode_t forbidden_mode, std::string* why_not) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved because lstat may overwrite errno. The link is tested first, as open can report it
        // as ENOTDIR, the same as for an ordinary file.
        const int open_error = errno;
        struct stat link_info {};
        if (lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
            Explain(why_not, path, "is a symbolic link");
        } else if (open_error == ENOTDIR) {
            Explain(why_not, path, "is not a folder");
        } else {
            Explain(why_not, path, std::string("cannot be opened: ") + std::strerror(open_error));
        }
        return -1;
    }
    struct stat info {};
    std::string refusal;
    if (fstat(fd, &info) != 0) {
        refusal = std::string("cannot be examined: ") + std::strerror(errno);
    } else if (!S_ISDIR(info.st_mode)) {
        refusal = "is not a folder";
    } else if (info.st_uid != geteuid()) {
        refusal = "belongs to another user";
    } else if ((info.st_mode & forbidden_mode) != 0) {
        // The read bits tell the two kinds of caller apart: 077 contains some of 044 and asks for
        // a private folder, while 022 contains none and only forbids writing.
        refusal = (forbidden_mode & 044) != 0
                      ? "is open to other users (mode must be 0700)"
                      : "may be changed by other users (group and others must not write to it)";
    }
    if (!refusal.empty()) {
        close(fd);
        Explain(why_not, path, refusal);
        return -1;
    }
    return fd;
}

}  // namespace vardo::platform
