/*
 * Assembles the image in memory by appending whole 2048-byte sectors, then fills fields in the
 * sector just added. Build lays out the sectors in order, and WriteTo writes its result to a file.
 * PrimaryDescriptorOffset works out its answer without building, so it has to follow the same
 * layout as Build.
 */
#include "tests/support/iso9660_image_builder.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace vardo {

namespace {

constexpr size_t kSector = 2048;

void AppendDescriptor(std::vector<uint8_t>& image, uint8_t type) {
    const size_t start = image.size();
    image.resize(start + kSector, 0);
    image[start] = type;
    std::memcpy(&image[start + 1], "CD001", 5);
    image[start + 6] = 1;  // descriptor version
}

}  // namespace

// 16 × 2048 = 32768 without a boot record, 34816 with one.
size_t Iso9660ImageBuilder::PrimaryDescriptorOffset() const {
    return (16 + (boot_record_first_ ? 1 : 0)) * kSector;
}

std::vector<uint8_t> Iso9660ImageBuilder::Build() const {
    std::vector<uint8_t> image(16 * kSector, 0);
    if (boot_record_first_) {
        AppendDescriptor(image, 0);
        // Byte 7 is the first after the type, the identifier and the version.
        std::memcpy(&image[image.size() - kSector + 7], "EL TORITO SPECIFICATION", 23);
    }
    AppendDescriptor(image, 1);
    const size_t primary = image.size() - kSector;
    std::memset(&image[primary + 8], ' ', 32);   // system identifier
    std::memset(&image[primary + 40], ' ', 32);  // volume identifier
    // Copied over the blanks, so an 8-byte label keeps 24 of them behind it; bytes past 32 are
    // dropped.
    std::memcpy(&image[primary + 40], label_.data(), std::min<size_t>(label_.size(), 32));
    AppendDescriptor(image, 255);
    return image;
}

void Iso9660ImageBuilder::WriteTo(const std::filesystem::path& path) const {
    const std::vector<uint8_t> image = Build();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

}  // namespace vardo
