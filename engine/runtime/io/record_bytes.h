#pragma once
// The title's binary records (car files, upgrade records, the player's INFO)
// are little-endian, whatever the host. A record is put together in memory
// and written whole; it is read back through a reader that knows how many
// bytes the file still holds, so that no count taken from the file can ask
// for more than is there.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/runtime/io/binary_file.h"

namespace vardo {

class RecordWriter {
public:
    RecordWriter& Int16(int16_t value);
    RecordWriter& Int32(int32_t value);
    RecordWriter& UInt32(uint32_t value);
    RecordWriter& Float32(float value);
    RecordWriter& Bytes(const void* data, size_t size);
    RecordWriter& Text(std::string_view text) { return Bytes(text.data(), text.size()); }

    const std::vector<uint8_t>& Data() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Reads a file just opened for reading, from its start. Every read
// answers false, and every later one too, once the file holds too few bytes.
class RecordReader {
public:
    explicit RecordReader(BinaryFile& file);

    // The bytes between the position and the end; 0 once a read failed.
    uint64_t Remaining() const { return failed_ ? 0 : remaining_; }
    bool Failed() const { return failed_; }

    bool Bytes(void* out, size_t size);
    bool Int16(int16_t& value);
    bool Int32(int32_t& value);
    bool UInt32(uint32_t& value);
    bool Float32(float& value);

private:
    BinaryFile& file_;
    uint64_t remaining_ = 0;
    bool failed_ = false;
};

}  // namespace vardo
