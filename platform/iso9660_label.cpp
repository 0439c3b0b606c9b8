/*
 * Finds a disc's label by stepping through its descriptor sectors with a read function.
 * ReadIso9660Label does the walk and PrimaryVolumeLabel extracts the text, while the memory and
 * file variants just supply the reader. A reader reports how many bytes it filled, and less than a
 * whole sector ends the search without a label.
 */
#include "platform/iso9660_label.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace vardo::platform {

namespace {

constexpr uint8_t kPrimaryDescriptor = 1;
constexpr uint8_t kSetTerminator = 255;
constexpr size_t kLabelOffset = 40;
constexpr size_t kLabelLength = 32;
// Real discs hold a handful of descriptors; a bound keeps garbage from
// making us read a whole device.
constexpr int kMostDescriptors = 64;

bool HasStandardIdentifier(std::span<const uint8_t> sector) {
    // Six bytes cover the type byte and the five characters compared after it.
    return sector.size() >= 6 && std::memcmp(sector.data() + 1, "CD001", 5) == 0;
}

}  // namespace

std::optional<std::string> PrimaryVolumeLabel(std::span<const uint8_t> sector) {
    if (sector.size() < kIsoSectorSize || sector[0] != kPrimaryDescriptor || !HasStandardIdentifier(sector)) {
        return std::nullopt;
    }
    std::string label(reinterpret_cast<const char*>(sector.data() + kLabelOffset), kLabelLength);
    // The explicit length 2 keeps the zero byte in the set; a plain literal would end before it.
    const size_t end = label.find_last_not_of(std::string_view(" \0", 2));
    // A label of nothing but padding becomes an empty string, which differs from no label.
    label.resize(end == std::string::npos ? 0 : end + 1);
    return label;
}

std::optional<std::string> ReadIso9660Label(const ByteReader& read) {
    std::array<uint8_t, kIsoSectorSize> sector;
    for (int i = 0; i < kMostDescriptors; ++i) {
        const uint64_t offset = kIsoDescriptorsOffset + static_cast<uint64_t>(i) * kIsoSectorSize;
        // The count is tested first because the sector starts uninitialised and a short read
        // leaves part of it so.
        if (read(offset, sector) != sector.size() || !HasStandardIdentifier(sector)) {
            return std::nullopt;
        }
        if (sector[0] == kPrimaryDescriptor) {
            return PrimaryVolumeLabel(sector);
        }
        if (sector[0] == kSetTerminator) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Iso9660LabelOfImage(std::span<const uint8_t> image) {
    return ReadIso9660Label([image](uint64_t offset, std::span<uint8_t> into) -> size_t {
        // Keeps the unsigned subtraction below from wrapping round.
        if (offset >= image.size()) {
            return 0;
        }
        const size_t count = std::min<uint64_t>(into.size(), image.size() - offset);
        std::memcpy(into.data(), image.data() + offset, count);
        return count;
    });
}

std::optional<std::string> Iso9660LabelOfFile(const std::string& path) {
    // Non-blocking: opening a drive must not wait for a disc, and a FIFO
    // planted in the path must not hang us.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> label;
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file tested is the file read.
    if (::fstat(fd, &st) == 0 && (S_ISBLK(st.st_mode) || S_ISREG(st.st_mode))) {
        label = ReadIso9660Label([fd](uint64_t offset, std::span<uint8_t> into) -> size_t {
            size_t done = 0;
            while (done < into.size()) {
                // pread may deliver less than asked, so the loop goes on from `done`; end of file
                // or an error leaves a short count.
                const ssize_t n = ::pread(fd, into.data() + done, into.size() - done,
                                          static_cast<off_t>(offset + done));
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    break;
                }
                done += static_cast<size_t>(n);
            }
            return done;
        });
    }
    ::close(fd);
    return label;
}

}  // namespace vardo::platform
