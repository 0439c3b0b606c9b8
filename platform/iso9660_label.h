#pragma once
// The volume label of an ISO 9660 disc or image: the volume identifier of its
// primary volume descriptor. The descriptors are 2048-byte sectors from byte
// 32768 on, ended by a terminator; the primary one has type 1, the standard
// identifier "CD001", and its identifier in bytes 40 to 71, padded with
// blanks. What is read is untrusted: short reads and wrong bytes answer no
// label, never a read past the data.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vardo::platform {

inline constexpr size_t kIsoSectorSize = 2048;
inline constexpr uint64_t kIsoDescriptorsOffset = 16 * kIsoSectorSize;

// The label held by one descriptor sector when it is the primary volume
// descriptor, trailing blanks (and the zero bytes some mastering tools pad
// with) cut off. Nothing for any other or a short sector.
std::optional<std::string> PrimaryVolumeLabel(std::span<const uint8_t> sector);

// Reads up to `into.size()` bytes at an offset; answers how many were read.
using ByteReader = std::function<size_t(uint64_t offset, std::span<uint8_t> into)>;

// Walks the descriptor set (a boot record may come before the primary
// descriptor) until the primary descriptor, the terminator, a short read or
// a bounded number of sectors.
std::optional<std::string> ReadIso9660Label(const ByteReader& read);

// The label of an image held in memory.
std::optional<std::string> Iso9660LabelOfImage(std::span<const uint8_t> image);

// The label of a device or image file. Only block devices and ordinary files
// are read; nothing when it cannot be opened (no permission to read the
// drive, for one).
std::optional<std::string> Iso9660LabelOfFile(const std::string& path);

}  // namespace vardo::platform
