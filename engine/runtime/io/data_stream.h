#pragma once
// Byte streams under the typed fields: a position inside a known size, a
// byte-order code, and an error flag that, once set, stays set for the life
// of the stream. Failures are never thrown; the owner tests the flag after a
// group of fields.
//
// RangeStream reads (and writes) a block of memory the caller owns, such as
// a chunk's body; FileStream reads and writes a file through FileIO.

#include <cstdint>
#include <vector>

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/io/file_io.h"

namespace vardo {

// Byte-order codes. "II" stores multi-byte values least significant byte
// first; every other code (the stream files use "MM") most significant first.
inline constexpr uint16_t kOrderLittleEndian = 0x4949;  // "II"
inline constexpr uint16_t kOrderBigEndian = 0x4D4D;     // "MM"

class DataStream {
public:
    DataStream(uint32_t size, uint16_t order_code);
    virtual ~DataStream() = default;
    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;

    // Moves to an absolute offset; an offset past the size sets the error flag
    // and leaves the position. Seeking to exactly the size is allowed.
    virtual void Seek(uint32_t offset);
    // Moves forward when CanRead(count); otherwise sets the error flag.
    virtual void Skip(uint32_t count);
    // Copies `count` bytes out of the stream; true when they all came. A
    // failure sets the error flag.
    virtual bool Read(void* buffer, uint32_t count) = 0;
    // Copies `count` bytes into the stream; true when they all went. A
    // failure sets the error flag.
    virtual bool Write(const void* buffer, uint32_t count) = 0;

    // True when the error flag is clear and `count` more bytes lie within the size.
    bool CanRead(uint64_t count) const;
    // Reads a 16-bit tag in the stream's order and sets the error flag when it
    // is not `tag`. Nothing else happens on a mismatch: the caller still reads
    // the field's value.
    void ExpectTag(uint16_t tag);
    // Writes a 16-bit tag in the stream's order.
    void WriteTag(uint16_t tag);

    uint32_t Size() const { return size_; }
    uint32_t Position() const { return position_; }
    // The bytes between the position and the size (0 past the size).
    uint32_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }
    uint16_t OrderCode() const { return order_code_; }
    // True when multi-byte values are stored most significant byte first.
    bool Swaps() const { return swap_; }
    bool HasError() const { return error_; }
    // Sets the error flag for good; field readers use it to refuse bad data.
    void SetError() { error_ = true; }

    // The next `count` bytes, straight from memory, when the stream reads a
    // block of memory, its error flag is clear and `count` bytes remain;
    // null otherwise. The fast path of the typed fields: it reads what Read
    // would, with the same bound, but without the copy.
    const uint8_t* PeekMemory(uint32_t count) const {
        return memory_ != nullptr && !error_ && count <= Remaining() ? memory_ + position_ : nullptr;
    }
    // Moves past `count` bytes that PeekMemory has just answered.
    void SkipPeeked(uint32_t count) { position_ += count; }

protected:
    // The block a memory stream reads, for PeekMemory.
    void SetMemory(const uint8_t* memory) { memory_ = memory; }
    void SetSize(uint32_t size) { size_ = size; }
    void SetPosition(uint32_t position) { position_ = position; }
    void Advance(uint32_t count);

private:
    const uint8_t* memory_ = nullptr;
    uint32_t size_;
    uint32_t position_ = 0;
    uint16_t order_code_;
    bool swap_;
    bool error_ = false;
};

// A stream over a block of memory that the caller owns and keeps alive for
// the stream's life. Reads and writes stay within the block; a block never
// grows. A stream built over a read-only block refuses every write.
class RangeStream : public DataStream {
public:
    RangeStream(const void* block, uint32_t size, uint16_t order_code);
    RangeStream(void* block, uint32_t size, uint16_t order_code);

    bool Read(void* buffer, uint32_t count) override;
    bool Write(const void* buffer, uint32_t count) override;

private:
    const uint8_t* data_;
    uint8_t* writable_;
};

// A stream over a buffer of its own, which grows as it is written: a whole
// file is put together here before it is written out in one piece. The size
// is the end of what was written; it never passes 4 GiB - 1 (a write that
// would sets the error flag).
class BufferStream : public DataStream {
public:
    explicit BufferStream(uint16_t order_code);

    bool Read(void* buffer, uint32_t count) override;
    bool Write(const void* buffer, uint32_t count) override;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// A stream over a file, opened by a Windows or host path: read-write when it
// can be (a missing file is created empty), read-only otherwise. A file that
// opens neither way leaves the stream with its error flag set, and every read
// fails. The size is the file's length when it was opened; reads are not
// bounded by it (a short read sets the error flag) and writes do not grow it.
class FileStream : public DataStream {
public:
    // Throws EX_FileIOFailure when the length of the opened file cannot be read.
    FileStream(const String& path, uint16_t order_code);
    ~FileStream() override;

    void Seek(uint32_t offset) override;
    void Skip(uint32_t count) override;
    // A count of 0 does nothing. Otherwise the position advances by `count`
    // whether or not the bytes came.
    bool Read(void* buffer, uint32_t count) override;
    // Refused (error flag) on a file opened read-only. A count of 0 does
    // nothing; otherwise the position advances by `count`.
    bool Write(const void* buffer, uint32_t count) override;

    bool IsWritable() const;

private:
    FileIO file_;
};

}  // namespace vardo
