/*
 * Implements the position, bounds and error-flag rules of the streams, and the byte copies of each
 * kind. The base class moves only a number, so FileStream repeats a successful seek or skip on its
 * file. Tags go through the virtual Read and Write, so one piece of byte-order code serves every
 * kind of stream. Memory streams check first and move only on success, while a file stream
 * advances by the requested count even when the transfer falls short.
 */
#include "engine/runtime/io/data_stream.h"

#include <cstring>
#include <limits>

#include "engine/runtime/core/exceptions.h"

namespace vardo {

// ---- DataStream ----

DataStream::DataStream(uint32_t size, uint16_t order_code)
    : size_(size), order_code_(order_code), swap_(order_code != kOrderLittleEndian) {}

// The sum is taken in 64 bits: position 4294967290 plus 10 would wrap to 4 in 32 bits and pass the
// check.
bool DataStream::CanRead(uint64_t count) const {
    return !error_ && static_cast<uint64_t>(position_) + count <= size_;
}

void DataStream::Seek(uint32_t offset) {
    if (offset > size_) {
        error_ = true;
        return;
    }
    position_ = offset;
}

void DataStream::Skip(uint32_t count) {
    if (!CanRead(count)) {
        error_ = true;
        return;
    }
    position_ += count;
}

void DataStream::Advance(uint32_t count) {
    const uint64_t next = static_cast<uint64_t>(position_) + count;
    // Stops at the 32-bit maximum instead of wrapping, since a failed file transfer can advance by
    // a huge count.
    position_ = next > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                            : static_cast<uint32_t>(next);
}

void DataStream::ExpectTag(uint16_t tag) {
    uint8_t bytes[2] = {0, 0};
    if (!Read(bytes, 2)) {
        error_ = true;
        return;
    }
    // Bytes 12 34 (hex) give 0x1234 when swapping and 0x3412 otherwise.
    const uint16_t found = swap_ ? static_cast<uint16_t>((bytes[0] << 8) | bytes[1])
                                 : static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    if (found != tag) error_ = true;
}

void DataStream::WriteTag(uint16_t tag) {
    const uint8_t high = static_cast<uint8_t>(tag >> 8);
    const uint8_t low = static_cast<uint8_t>(tag & 0xFF);
    const uint8_t bytes[2] = {swap_ ? high : low, swap_ ? low : high};
    Write(bytes, 2);
}

// ---- BufferStream ----

BufferStream::BufferStream(uint16_t order_code) : DataStream(0, order_code) {}

bool BufferStream::Read(void* buffer, uint32_t count) {
    if (!CanRead(count) || (count > 0 && buffer == nullptr)) {
        SetError();
        return false;
    }
    if (count > 0) std::memcpy(buffer, bytes_.data() + Position(), count);
    Advance(count);
    return true;
}

bool BufferStream::Write(const void* buffer, uint32_t count) {
    if (HasError() || (count > 0 && buffer == nullptr) ||
        static_cast<uint64_t>(Position()) + count > std::numeric_limits<uint32_t>::max()) {
        SetError();
        return false;
    }
    const uint32_t end = Position() + count;
    // Grows only when the write ends past the buffer, so overwriting earlier bytes keeps the tail:
    // 4 bytes at position 2 of a 10-byte buffer leave the size at 10.
    if (end > bytes_.size()) bytes_.resize(end);
    if (count > 0) std::memcpy(bytes_.data() + Position(), buffer, count);
    Advance(count);
    if (end > Size()) SetSize(end);
    return true;
}

// ---- RangeStream ----

RangeStream::RangeStream(const void* block, uint32_t size, uint16_t order_code)
    : DataStream(block != nullptr ? size : 0, order_code),
      data_(static_cast<const uint8_t*>(block)),
      writable_(nullptr) {
    // Enables PeekMemory; a null block leaves it disabled, and the size passed to the base is then
    // 0.
    SetMemory(data_);
}

RangeStream::RangeStream(void* block, uint32_t size, uint16_t order_code)
    : DataStream(block != nullptr ? size : 0, order_code),
      data_(static_cast<const uint8_t*>(block)),
      writable_(static_cast<uint8_t*>(block)) {
    SetMemory(data_);
}

bool RangeStream::Read(void* buffer, uint32_t count) {
    if (!CanRead(count) || (count > 0 && buffer == nullptr)) {
        SetError();
        return false;
    }
    if (count > 0) std::memcpy(buffer, data_ + Position(), count);
    Advance(count);
    return true;
}

bool RangeStream::Write(const void* buffer, uint32_t count) {
    // CanRead bounds writes too, because the block cannot grow.
    if (!CanRead(count) || (count > 0 && (buffer == nullptr || writable_ == nullptr))) {
        SetError();
        return false;
    }
    if (count > 0) std::memcpy(writable_ + Position(), buffer, count);
    Advance(count);
    return true;
}

// ---- FileStream ----

FileStream::FileStream(const String& path, uint16_t order_code) : DataStream(0, order_code) {
    // Read-write comes first because that mode creates a missing file; the read-only attempt then
    // serves a file that exists but may not be written.
    if (file_.Open(path.View(), FileIO::kReadWrite) != 0 && file_.Open(path.View(), FileIO::kRead) != 0) {
        SetError();
        return;
    }
    file_.Seek(0, FileIO::kFromEnd);
    const int64_t length = file_.Tell();  // throws when the length cannot be read
    SetSize(length > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                          : static_cast<uint32_t>(length));
    // Measuring the length left the file at its end, while the stream's position is 0.
    file_.Seek(0, FileIO::kFromStart);
}

FileStream::~FileStream() { file_.Close(); }

bool FileStream::IsWritable() const {
    return file_.Mode() == FileIO::kReadWrite || file_.Mode() == FileIO::kWrite;
}

void FileStream::Seek(uint32_t offset) {
    DataStream::Seek(offset);
    // Only a seek within the size moved the position; the file follows it.
    if (offset > Size()) return;
    file_.Seek(offset, FileIO::kFromStart);
}

void FileStream::Skip(uint32_t count) {
    // Asked before the base call, which moves the position; afterwards CanRead would test the
    // bytes beyond the skipped ones.
    const bool allowed = CanRead(count);
    DataStream::Skip(count);
    if (!allowed) return;
    // Absolute, so a short read earlier cannot leave the file out of step.
    file_.Seek(Position(), FileIO::kFromStart);
}

bool FileStream::Read(void* buffer, uint32_t count) {
    if (count == 0) return !HasError();
    // FileIO takes a signed 32-bit count, so a larger request fails without touching the file.
    // With an item size of 1 the result is a byte count, and anything below the request is a short
    // read.
    const bool whole = count <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) &&
                       file_.Read(buffer, 1, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
    Advance(count);
    if (!whole) SetError();
    return whole;
}

bool FileStream::Write(const void* buffer, uint32_t count) {
    if (!IsWritable()) {
        SetError();
        return false;
    }
    if (count == 0) return !HasError();
    const bool whole = count <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) &&
                       file_.Write(buffer, 1, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
    Advance(count);
    if (!whole) SetError();
    return whole;
}

}  // namespace vardo
