#include "engine/runtime/streams/cd_rom_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/streams/stream_directory.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace vardo {

void CdRomStreamBase::OpenStream(uint16_t stream_id) {
    uint32_t offset = 0;
    uint16_t file_id = 0;
    std::string name;
    if (directory_.Lookup(stream_id, offset, file_id, name) != 0) throw EX_CdRomStreamFailure();
    stream_offset_ = offset;
    if (file_open_ && file_id_ == file_id) {
        Seek(offset, kFromStart);
        return;
    }
    if (file_open_) CloseFile();
    OpenFile(name);
    Seek(offset, kFromStart);
    file_id_ = file_id;
}

void CdRomStreamBase::CloseStream() {
    if (file_open_) CloseFile();
}

void CdRomStreamBase::SeekRelative(int64_t count) { Seek(count, kFromCurrent); }

CdRomStream::CdRomStream(const StreamDirectory& directory, uint32_t buffer_size)
    : CdRomStreamBase(directory), buffer_(std::max<uint32_t>(buffer_size, 1)) {}

CdRomStream::~CdRomStream() {
    if (fd_ >= 0) ::close(fd_);
}

void CdRomStream::OpenFile(const std::string& name) {
    if (fd_ >= 0) CloseFile();
    const std::optional<std::string> host = platform::Paths().ToHost(name);
    if (!host) throw EX_CdRomStreamFailure();
    // A stream file may be a FIFO on a disc image: its open must not wait.
    const int fd = platform::OpenRegularFile(*host, O_RDONLY);
    if (fd < 0) throw EX_CdRomStreamFailure();
    fd_ = fd;
    SetFileOpen(true);
    position_ = 0;
    buffered_ = taken_ = 0;
}

uint64_t CdRomStream::BytesInFile() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    return size > StreamOffset() ? size - StreamOffset() : 0;
}

void CdRomStream::Seek(int64_t offset, int32_t origin) {
    if (fd_ < 0) throw EX_CdRomStreamFailure();
    int64_t base = 0;
    if (origin == kFromStart) {
        base = 0;
    } else if (origin == kFromEnd) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw EX_CdRomStreamFailure();
        base = st.st_size;
    } else {
        base = static_cast<int64_t>(position_);
    }
    // Both terms are far from the limits: file sizes and 32-bit counts.
    const int64_t target = base + offset;
    if (target < 0) throw EX_CdRomStreamFailure();
    position_ = static_cast<uint64_t>(target);
    buffered_ = taken_ = 0;  // the buffer held bytes of the old position
}

void CdRomStream::CloseFile() {
    if (fd_ < 0) throw EX_CdRomStreamFailure();
    ::close(fd_);
    fd_ = -1;
    SetFileOpen(false);
    position_ = 0;
    buffered_ = taken_ = 0;
}

uint32_t CdRomStream::Position() const {
    if (fd_ < 0 || position_ < StreamOffset()) throw EX_CdRomStreamFailure();
    const uint64_t inside = position_ - StreamOffset();
    if (inside > UINT32_MAX) throw EX_CdRomStreamFailure();
    return static_cast<uint32_t>(inside);
}

// Reads at most `limit` bytes at the present position, so nothing is fetched
// beyond what the caller may use: a file still being written is read again
// at the right place once more of it exists.
void CdRomStream::Refill(uint32_t limit) {
    const size_t want = std::min<size_t>(buffer_.size(), limit);
    ssize_t got = 0;
    do {
        got = ::pread(fd_, buffer_.data(), want, static_cast<off_t>(position_));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) throw EX_CdRomStreamFailure();
    buffered_ = static_cast<uint32_t>(got);
    taken_ = 0;
}

void CdRomStream::Read(uint8_t* buffer, uint32_t offset, uint32_t count, uint32_t limit) {
    if (fd_ < 0) throw EX_CdRomStreamFailure();
    const uint32_t window = std::max(count, limit);
    uint32_t done = 0;
    while (done < count) {
        // What is left of a large read goes from the file straight to the
        // caller: a second copy through our buffer would cost as much again.
        if (taken_ == buffered_ && buffer != nullptr && count - done >= buffer_.size()) {
            ssize_t got = 0;
            do {
                got = ::pread(fd_, buffer + offset + done, count - done, static_cast<off_t>(position_));
            } while (got < 0 && errno == EINTR);
            if (got <= 0) throw EX_CdRomStreamFailure();
            done += static_cast<uint32_t>(got);
            position_ += static_cast<uint64_t>(got);
            continue;
        }
        if (taken_ == buffered_) Refill(window - done);
        const uint32_t n = std::min(count - done, buffered_ - taken_);
        if (buffer != nullptr) std::memcpy(buffer + offset + done, buffer_.data() + taken_, n);
        taken_ += n;
        done += n;
        position_ += n;
    }
}

}  // namespace vardo
