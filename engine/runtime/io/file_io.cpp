#include "engine/runtime/io/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "engine/runtime/core/exceptions.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace vardo {

namespace {

// How a mode opens a file.
struct OpenWay {
    int flags;          // for platform::OpenRegularFile
    const char* stdio;  // for fdopen, which never cuts or creates
};
constexpr OpenWay kReadOnly{O_RDONLY, "rb"};
constexpr OpenWay kUpdate{O_RDWR, "rb+"};
constexpr OpenWay kCreateOrEmpty{O_RDWR | O_CREAT | O_TRUNC, "wb+"};

// Opens an ordinary file: never a folder, which the C library would open for
// reading on this host but the title's file system never does, nor a FIFO or
// device, whose open or read could wait for ever. The open itself never
// waits. A file its owner may not write is not opened for writing, even
// where the system would let the process do so: a read-only file is kept.
std::FILE* OpenFile(const std::optional<std::string>& host, const OpenWay& way) {
    if (!host) return nullptr;
    if ((way.flags & O_ACCMODE) != O_RDONLY) {
        struct stat st {};
        if (::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
            errno = EACCES;
            return nullptr;
        }
    }
    const int fd = platform::OpenRegularFile(*host, way.flags);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, way.stdio);
    if (file == nullptr) ::close(fd);
    return file;
}

// The bytes of a transfer. Two negative factors give a positive product; such
// a transfer moves nothing.
int64_t TransferBytes(int32_t size, int32_t count) {
    const int64_t bytes = static_cast<int64_t>(size) * count;
    if (bytes < 0) throw EX_FileIOFailure();
    return bytes;
}

}  // namespace

FileIO::~FileIO() { Close(); }

int FileIO::Open(std::string_view path, int32_t mode) {
    Close();
    const std::optional<std::string> host = platform::Paths().ToHost(path);
    std::FILE* file = nullptr;
    switch (mode) {
        case kRead:
            file = OpenFile(host, kReadOnly);
            break;
        case kReadWrite:
            file = OpenFile(host, kUpdate);
            if (file == nullptr && host && errno == ENOENT) file = OpenFile(host, kCreateOrEmpty);
            break;
        case kWrite:
            file = OpenFile(host, kCreateOrEmpty);
            break;
        default:
            throw EX_FileIOFailure();
    }
    if (file == nullptr) return 1;
    file_ = file;
    mode_ = mode;
    return 0;
}

int FileIO::OpenTemporary() {
    Close();
    file_ = std::tmpfile();
    if (file_ == nullptr) return 1;
    mode_ = kReadWrite;
    return 0;
}

int FileIO::Close() {
    seek_failed_ = false;
    last_ = LastTransfer::kNone;
    mode_ = kClosed;
    if (file_ == nullptr) return 1;
    const int result = std::fclose(file_);
    file_ = nullptr;
    return result == 0 ? 0 : 1;
}

int FileIO::Seek(int64_t offset, int32_t origin) {
    int whence = SEEK_SET;
    switch (origin) {
        case kFromStart:
            whence = SEEK_SET;
            break;
        case kFromCurrent:
            whence = SEEK_CUR;
            break;
        case kFromEnd:
            whence = SEEK_END;
            break;
        default:
            throw EX_FileIOFailure();
    }
    if (file_ == nullptr || fseeko(file_, static_cast<off_t>(offset), whence) != 0) {
        seek_failed_ = true;
    } else {
        last_ = LastTransfer::kNone;
    }
    return 0;
}

void FileIO::SwitchTransfer(LastTransfer next) {
    if (last_ != LastTransfer::kNone && last_ != next) fseeko(file_, 0, SEEK_CUR);
    last_ = next;
}

int32_t FileIO::Write(const void* buffer, int32_t size, int32_t count) {
    const int64_t bytes = TransferBytes(size, count);
    if (file_ == nullptr || bytes == 0 || size < 0 || buffer == nullptr) return 0;
    SwitchTransfer(LastTransfer::kWrite);
    return static_cast<int32_t>(std::fwrite(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file_));
}

int32_t FileIO::Read(void* buffer, int32_t size, int32_t count) {
    const int64_t bytes = TransferBytes(size, count);
    if (file_ == nullptr || bytes == 0 || size < 0 || buffer == nullptr) return 0;
    SwitchTransfer(LastTransfer::kRead);
    return static_cast<int32_t>(std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file_));
}

int64_t FileIO::Tell() {
    const int64_t position = file_ != nullptr ? static_cast<int64_t>(ftello(file_)) : -1;
    if (position < 0) throw EX_FileIOFailure();
    return position;
}

bool FileIO::IsAtEnd() const { return file_ == nullptr || std::feof(file_) != 0; }

int FileIO::Flush() { return file_ != nullptr && std::fflush(file_) == 0 ? 0 : 1; }

int FileIO::Sync() {
    if (file_ == nullptr || std::fflush(file_) != 0) return 1;
    return fsync(fileno(file_)) == 0 ? 0 : 1;
}

int FileIO::Truncate(int64_t length) {
    if (file_ == nullptr || length < 0 || std::fflush(file_) != 0) return 1;
    return ftruncate(fileno(file_), static_cast<off_t>(length)) == 0 ? 0 : 1;
}

int FileIO::FileOpensAs(std::string_view path, int32_t mode) {
    const OpenWay* how = nullptr;
    switch (mode) {
        case kRead:
            how = &kReadOnly;
            break;
        case kReadWrite:
        case kWrite:
            how = &kUpdate;
            break;
        default:
            return 0;
    }
    std::FILE* file = OpenFile(platform::Paths().ToHost(path), *how);
    if (file == nullptr) return 0;
    std::fclose(file);
    return 1;
}

int FileIO::RemoveFile(std::string_view path) {
    const std::optional<std::string> host = platform::Paths().ToHost(path);
    return host && unlink(host->c_str()) == 0 ? 1 : 0;
}

}  // namespace vardo
