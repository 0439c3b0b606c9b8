#pragma once
// Builds the start of an ISO 9660 image, as far as the volume descriptors: 16
// empty system sectors, then the descriptor set (optionally a boot record
// first), the primary volume descriptor with the given volume identifier, and
// the set terminator. Enough for anything that reads a disc's label.
//
//   std::vector<uint8_t> image = Iso9660ImageBuilder().Label("VARDO_SL").Build();

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vardo {

class Iso9660ImageBuilder {
public:
    // Up to 32 bytes; the rest of the field is padded with blanks.
    Iso9660ImageBuilder& Label(std::string label) {
        label_ = std::move(label);
        return *this;
    }
    // Puts an El Torito boot record before the primary descriptor.
    Iso9660ImageBuilder& BootRecordFirst() {
        boot_record_first_ = true;
        return *this;
    }

    std::vector<uint8_t> Build() const;
    void WriteTo(const std::filesystem::path& path) const;

    // Byte offset of the primary descriptor in what Build answers.
    size_t PrimaryDescriptorOffset() const;

private:
    std::string label_;
    bool boot_record_first_ = false;
};

}  // namespace vardo
