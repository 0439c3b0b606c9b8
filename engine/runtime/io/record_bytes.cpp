/*
 * Turns numbers into little-endian bytes and back by shifting, so the host's own byte order plays
 * no part. The writer's calls append to one growing vector and can be chained. The reader's number
 * calls go through Bytes, which holds every request against the count of bytes left, measured once
 * in the constructor. When one fails, the caller's number keeps its old value.
 */
#include "engine/runtime/io/record_bytes.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vardo {

namespace {

// Lowest byte first: 0x1234 in 2 bytes appends 34 12. `bytes` is at most 4, since a shift by 32 is
// undefined for a 32-bit value.
void AppendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t LittleEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

}  // namespace

RecordWriter& RecordWriter::Int16(int16_t value) {
    AppendLittleEndian(bytes_, static_cast<uint16_t>(value), 2);
    return *this;
}

RecordWriter& RecordWriter::Int32(int32_t value) { return UInt32(static_cast<uint32_t>(value)); }

RecordWriter& RecordWriter::UInt32(uint32_t value) {
    AppendLittleEndian(bytes_, value, 4);
    return *this;
}

RecordWriter& RecordWriter::Float32(float value) {
    uint32_t bits = 0;
    // Copies the bit pattern, not the number: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    return UInt32(bits);
}

RecordWriter& RecordWriter::Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
    return *this;
}

RecordReader::RecordReader(BinaryFile& file) : file_(file) {
    // A file whose length cannot be had (not a plain file) reads nothing.
    file.Seek(0, BinaryFile::kSeekEnd);
    const int64_t end = file.SeekFailed() ? -1 : file.Tell();
    file.Seek(0, BinaryFile::kSeekStart);
    if (end < 0 || file.SeekFailed()) {
        failed_ = true;
        return;
    }
    remaining_ = static_cast<uint64_t>(end);
}

bool RecordReader::Bytes(void* out, size_t size) {
    // The whole request is checked first: with 3 bytes left, asking for 4 reads nothing and fails
    // the reader for good.
    if (failed_ || size > remaining_) {
        failed_ = true;
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(out);
    while (size > 0) {
        // Read counts in int32_t, so a larger request goes in pieces.
        const size_t piece = std::min<size_t>(size, std::numeric_limits<int32_t>::max());
        if (file_.Read(bytes, 1, static_cast<int32_t>(piece)) != static_cast<int32_t>(piece)) {
            failed_ = true;
            return false;
        }
        bytes += piece;
        size -= piece;
        remaining_ -= piece;
    }
    return true;
}

bool RecordReader::Int16(int16_t& value) {
    uint8_t bytes[2];
    if (!Bytes(bytes, 2)) return false;
    // FE FF assembles to 65534, which the cast turns back into -2.
    value = static_cast<int16_t>(LittleEndian(bytes, 2));
    return true;
}

bool RecordReader::Int32(int32_t& value) {
    uint32_t bits = 0;
    if (!UInt32(bits)) return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool RecordReader::UInt32(uint32_t& value) {
    uint8_t bytes[4];
    if (!Bytes(bytes, 4)) return false;
    value = LittleEndian(bytes, 4);
    return true;
}

bool RecordReader::Float32(float& value) {
    uint32_t bits = 0;
    if (!UInt32(bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

}  // namespace vardo
