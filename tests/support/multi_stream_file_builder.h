#pragma once
// Builds a file that holds several streams one after another, as the stream
// directory describes them: each stream lies at a byte offset in the file, and
// every position inside a stream counts from that offset. Filler bytes that
// belong to no stream may stand before or between streams.
//
//   MultiStreamFileBuilder file;
//   const uint32_t first = file.AddStream(a);   // 0
//   file.Filler(10);
//   const uint32_t second = file.AddStream(b);  // a's size + 10

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/stream_file_builder.h"

namespace vardo {

class MultiStreamFileBuilder {
public:
    // Appends the built stream and answers its offset in the file.
    uint32_t AddStream(const StreamFileBuilder& stream);
    // Appends bytes that belong to no stream.
    MultiStreamFileBuilder& Filler(size_t count, uint8_t value = 0);

    // The offsets of the streams, in the order they were added.
    const std::vector<uint32_t>& StreamOffsets() const { return offsets_; }

    std::vector<uint8_t> Build() const { return bytes_; }
    void WriteTo(const std::filesystem::path& path) const;

private:
    std::vector<uint8_t> bytes_;
    std::vector<uint32_t> offsets_;
};

}  // namespace vardo
