/*
 * Concatenates built streams and filler into one byte vector and notes where each stream began, so
 * a stream's offset depends on everything appended before it.
 */
#include "tests/support/multi_stream_file_builder.h"

#include <limits>
#include <stdexcept>

namespace vardo {

uint32_t MultiStreamFileBuilder::AddStream(const StreamFileBuilder& stream) {
    const std::vector<uint8_t> bytes = stream.Build();
    // Checked before anything is appended, so a throw leaves the bytes and offsets as they were.
    if (bytes_.size() + bytes.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("stream offsets hold 32 bits");
    }
    const auto offset = static_cast<uint32_t>(bytes_.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    offsets_.push_back(offset);
    return offset;
}

MultiStreamFileBuilder& MultiStreamFileBuilder::Filler(size_t count, uint8_t value) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
}

void MultiStreamFileBuilder::WriteTo(const std::filesystem::path& path) const { WriteBytesToFile(path, bytes_); }

}  // namespace vardo
