/*
 * Carries out the install run's file operations with system calls and answers each with 0 or an
 * error number. The operations clear errno before the call, so LastError reports what that call
 * set and falls back to EIO when nothing was set. A copy takes three steps: CreateNewFile reserves
 * an empty file beside the target, CopyInto fills it block by block, and the caller puts it in
 * place with Rename. WriteFile runs a like sequence by itself, with a sync before the rename. A
 * small owner class closes the descriptors on early returns.
 */
#include "setup/install_run/install_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/profile.h"
#include "platform/regular_file.h"

namespace vardo::setup {
namespace {

constexpr mode_t kOwnerFolder = S_IRWXU;

// The error number of a call that failed, never 0.
int LastError() { return errno != 0 ? errno : EIO; }

// The umask, read once: reading it means setting it.
mode_t CurrentUmask() {
    // The static makes the set-and-restore pair run once per process; a umask changed after that
    // is not seen here.
    static const mode_t mask = [] {
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return mask;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes it, answering the close's error.
    int Close() {
        const int fd = fd_;
        // Cleared before the close, so the destructor does not close the same number again, which
        // by then may belong to another file.
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : LastError();
    }

private:
    int fd_;
};

// Loops because write may take fewer bytes than asked: of 1000 bytes with 600 taken, the next call
// starts at byte 600 with 400 left. A return of 0 counts as a failure, so the loop cannot spin
// without progress.
bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One block from `from` to `to`: the bytes moved (0 at the end), or -1.
// The kernel's copy first; plain reads and writes where it cannot copy
// between these files.
ssize_t CopyBlock(int from, int to, std::vector<char>& buffer, bool& kernel_copy) {
    if (kernel_copy) {
        for (;;) {
            // Null offsets make the call use and advance both files' own positions, so the next
            // call, or the read and write below, carries on where this one stopped.
            const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, SystemInstallFiles::kCopyBlockBytes, 0);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            // These four errors mean the kernel cannot copy between this pair, such as EXDEV
            // across file systems. Another error, such as a full disk, ends the copy.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return -1;
            // The flag is the caller's, so the remaining blocks of this file go straight to read
            // and write.
            kernel_copy = false;
            break;
        }
    }
    buffer.resize(SystemInstallFiles::kCopyBlockBytes);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n;
        if (!WriteAll(to, buffer.data(), static_cast<size_t>(n))) return -1;
        return n;
    }
}

}  // namespace

int SystemInstallFiles::MakeFolder(const std::string& host_path, bool& made) {
    made = false;
    errno = 0;
    if (::mkdir(host_path.c_str(), 0777) == 0) {
        made = true;
        return 0;
    }
    if (errno != EEXIST) return LastError();
    struct stat info {};
    // lstat, because stat would follow a link and report the folder behind it as a real one.
    if (::lstat(host_path.c_str(), &info) != 0) return LastError();
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    // A folder copied read-only by an earlier install takes the new files.
    if ((info.st_mode & kOwnerFolder) != kOwnerFolder && info.st_uid == ::geteuid()) {
        ::chmod(host_path.c_str(), (info.st_mode & 07777) | kOwnerFolder);
    }
    return 0;
}

int SystemInstallFiles::CreateNewFile(const std::string& host_folder, std::string_view stem, std::string& host_path) {
    std::string name = host_folder + "/" + std::string(stem) + ".XXXXXX";
    errno = 0;
    // mkostemp writes the chosen characters over the X's in place, so `name` holds the real path
    // only after the call.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return LastError();
    Descriptor file(fd);
    host_path = name;
    return file.Close();
}

int SystemInstallFiles::CopyInto(const std::string& source, const std::string& target, bool program,
                                 const CopiedBlock& copied) {
    errno = 0;
    Descriptor from(platform::OpenRegularFile(source, O_RDONLY | O_NOFOLLOW));
    if (from.Get() < 0) return LastError();
    // The target is a new file of CreateNewFile's, empty.
    Descriptor to(platform::OpenRegularFile(target, O_WRONLY | O_NOFOLLOW));
    if (to.Get() < 0) return LastError();
    struct stat info {};
    if (::fstat(from.Get(), &info) != 0) return LastError();

    std::vector<char> buffer;
    bool kernel_copy = true;
    for (;;) {
        errno = 0;
        const ssize_t n = CopyBlock(from.Get(), to.Get(), buffer, kernel_copy);
        if (n < 0) return LastError();
        if (n == 0) break;
        // Asked after the block is written; a cancel leaves a partial target behind, which the
        // caller has to remove.
        if (copied && !copied(static_cast<uint64_t>(n))) return ECANCELED;
    }
    // A disc file of mode 0444 gives 0644 here, or 0744 for a program; a umask of 022 then leaves
    // both as they are.
    mode_t mode = (info.st_mode & 0777) | S_IRUSR | S_IWUSR;
    if (program) mode |= S_IXUSR;
    // fchmod does not apply the umask by itself, so it is taken off here.
    if (::fchmod(to.Get(), mode & ~CurrentUmask()) != 0) return LastError();
    // Closed by hand, since a file system may report a failed write as late as the close.
    return to.Close();
}

int SystemInstallFiles::Rename(const std::string& from, const std::string& to) {
    errno = 0;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError();
}

int SystemInstallFiles::WriteFile(const std::string& host_path, std::string_view bytes) {
    // As a copy: a new file beside it, renamed over it once it is on the
    // disk, so a link or a read-only file there is replaced.
    const size_t slash = host_path.rfind('/');
    if (slash == std::string::npos) return EINVAL;
    std::string written;
    if (const int error = CreateNewFile(host_path.substr(0, slash), host_path.substr(slash + 1), written)) return error;
    errno = 0;
    Descriptor file(::open(written.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    int error = file.Get() < 0 ? LastError() : 0;
    if (error == 0 && !WriteAll(file.Get(), bytes.data(), bytes.size())) error = LastError();
    if (error == 0 && ::fchmod(file.Get(), 0666 & ~CurrentUmask()) != 0) error = LastError();
    if (error == 0 && ::fsync(file.Get()) != 0) error = LastError();
    if (error == 0) error = file.Close();
    if (error == 0) error = Rename(written, host_path);
    // The checks above skip the steps after the first failure, so the new file goes and the old
    // one at `host_path` keeps its contents.
    if (error != 0) ::unlink(written.c_str());
    return error;
}

int SystemInstallFiles::WriteProfileValue(std::string_view file, std::string_view section, std::string_view key,
                                          std::optional<std::string_view> value) {
    errno = 0;
    return platform::WriteProfileString(file, section, key, value) ? 0 : LastError();
}

int SystemInstallFiles::Sync(const std::string& host_folder) {
    errno = 0;
    Descriptor folder(::open(host_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) return LastError();
    // syncfs writes out the whole file system that holds the folder, so files copied earlier need
    // no fsync of their own.
    if (::syncfs(folder.Get()) != 0) return LastError();
    return folder.Close();
}

int SystemInstallFiles::RemoveFile(const std::string& host_path) {
    errno = 0;
    return ::unlink(host_path.c_str()) == 0 ? 0 : LastError();
}

int SystemInstallFiles::RemoveFolder(const std::string& host_path) {
    errno = 0;
    return ::rmdir(host_path.c_str()) == 0 ? 0 : LastError();
}

InstallFiles& SystemFiles() {
    static SystemInstallFiles files;
    return files;
}

}  // namespace vardo::setup
