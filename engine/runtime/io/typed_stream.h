#pragma once
// Typed fields: the format of everything the engine reads from a chunk's body
// and writes into its own value files. Each field is a 16-bit type tag in the
// stream's byte order, followed by the value's bytes:
//
//   tag  field         bytes after the tag
//    2   byte          1
//    3   int16         2
//    4   int32         4
//    6   uint16        2
//    7   uint32        4
//    9   double        8 (IEEE 754)
//   10   text          a tag-4 length n, then n bytes (no terminator)
//   13   rectangle     a tag-14 point, then a tag-15 size
//   14   point         two tag-16 coordinates: x, y
//   15   size          two tag-16 coordinates: width, height
//   16   coordinate    2 (signed 16-bit)
//   17   time          8 (seconds, IEEE 754 double)
//   18   string        a tag-4 length n, then n bytes (no terminator)
//   19   version       three tag-3 fields: major, minor, patch
//   27   four-char id  4, never reordered
//
// Values are assembled in the stream's order (AssembleFieldBytes), so the
// host's own byte order never matters.
//
// A TypedStream owns one byte stream, over a memory block or a file. Every
// operation answers the stream, so fields chain:
//
//   reader.ReadInt16(kind).ReadRect(bounds).ReadString(name);
//   if (reader.HasError()) ...refuse the record...
//
// Failures are never thrown (only opening a file's length can throw, see
// FileStream). A wrong tag or data that runs out sets the stream's error
// flag, which stays set; a value whose bytes did not come keeps what it held.
//
// IMPORTANT for every reader of title data: a loop of the form "read a tag
// (or a code) until it is 0" must also stop when HasError() is set. On
// truncated or damaged data the failed read leaves the variable as it was,
// and a loop testing the value alone never ends.

#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/runtime/io/data_stream.h"
#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/core/four_cc.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

// The type tags of the typed fields.
enum class FieldTag : uint16_t {
    kByte = 2,
    kInt16 = 3,
    kInt32 = 4,
    kUInt16 = 6,
    kUInt32 = 7,
    kDouble = 9,
    kCString = 10,
    kRect = 13,
    kPoint = 14,
    kSize = 15,
    kCoordinate = 16,
    kTime = 17,
    kString = 18,
    kVersion = 19,
    kFourCC = 27,
};

// A three-part version number as the title header stores it.
struct Version {
    int16_t major = 0;
    int16_t minor = 0;
    int16_t patch = 0;

    constexpr bool operator==(const Version&) const = default;
};

// `count` value bytes of a field (1 to 8) as an unsigned number: most
// significant first when the stream swaps, least significant first otherwise.
inline uint64_t AssembleFieldBytes(const uint8_t* bytes, unsigned count, bool swaps) {
    if constexpr (std::endian::native == std::endian::little) {
        // One load, and a byte reversal for the other order.
        uint64_t value = 0;
        std::memcpy(&value, bytes, count);
        return swaps ? __builtin_bswap64(value) >> (64 - 8 * count) : value;
    } else {
        uint64_t assembled = 0;
        if (swaps) {
            for (unsigned i = 0; i < count; ++i) assembled = (assembled << 8) | bytes[i];
        } else {
            for (unsigned i = count; i > 0; --i) assembled = (assembled << 8) | bytes[i - 1];
        }
        return assembled;
    }
}

// Whether the two bytes at `bytes` are the type tag `tag` in the stream's
// order (the tag's bytes are compared, so no value is assembled).
inline bool IsFieldTag(const uint8_t* bytes, FieldTag tag, bool swaps) {
    const uint16_t value = static_cast<uint16_t>(tag);
    // The tag's two bytes as they lie in memory, read as the host reads them.
    const uint8_t in_order[2] = {static_cast<uint8_t>(swaps ? value >> 8 : value & 0xFF),
                                 static_cast<uint8_t>(swaps ? value & 0xFF : value >> 8)};
    uint16_t expected = 0;
    std::memcpy(&expected, in_order, 2);
    uint16_t found = 0;
    std::memcpy(&found, bytes, 2);
    return found == expected;
}

// An assembled field value as the reader's type: integers keep their low
// bytes (signed ones as two's complement), doubles their bits.
template <typename Value>
Value FieldValue(uint64_t raw) {
    if constexpr (std::is_same_v<Value, double>) {
        return std::bit_cast<double>(raw);
    } else {
        return static_cast<Value>(static_cast<std::make_unsigned_t<Value>>(raw));
    }
}

class TypedStream {
public:
    // Over a memory block the caller owns and keeps alive; a read-only block
    // refuses writes.
    TypedStream(const void* block, uint32_t size, uint16_t order_code);
    TypedStream(void* block, uint32_t size, uint16_t order_code);
    // Over a file (see FileStream: created when missing, read-only when it
    // cannot be written). Throws EX_FileIOFailure only when the opened file's
    // length cannot be read.
    TypedStream(const String& path, uint16_t order_code);
    // Over a stream of the caller's making.
    explicit TypedStream(std::unique_ptr<DataStream> stream);
    virtual ~TypedStream();
    TypedStream(const TypedStream&) = delete;
    TypedStream& operator=(const TypedStream&) = delete;

    DataStream& Stream() { return *stream_; }
    const DataStream& Stream() const { return *stream_; }
    bool HasError() const { return stream_->HasError(); }

    // ---- Readers: each expects its tag, then reads the value. ----
    TypedStream& ReadByte(uint8_t& value) { return ReadNumber(FieldTag::kByte, value); }
    TypedStream& ReadInt16(int16_t& value) { return ReadNumber(FieldTag::kInt16, value); }
    TypedStream& ReadInt32(int32_t& value) { return ReadNumber(FieldTag::kInt32, value); }
    TypedStream& ReadUInt16(uint16_t& value) { return ReadNumber(FieldTag::kUInt16, value); }
    TypedStream& ReadUInt32(uint32_t& value) { return ReadNumber(FieldTag::kUInt32, value); }
    TypedStream& ReadDouble(double& value) { return ReadNumber(FieldTag::kDouble, value); }
    // Tag 10 into a character buffer of `capacity` bytes, terminated with a 0
    // byte. A text that does not fit with its terminator, or a negative
    // length, is refused: the error flag is set and the buffer is left as it
    // was (a text that fits in the data but not the buffer is skipped).
    TypedStream& ReadCString(char* buffer, size_t capacity);
    template <size_t N>
    TypedStream& ReadCString(char (&buffer)[N]) {
        return ReadCString(buffer, N);
    }
    // The signed 16-bit value widened to a Coordinate.
    TypedStream& ReadCoordinate(Coordinate& value);
    TypedStream& ReadPoint(Point& value);
    TypedStream& ReadSize(Size& value);
    // Origin, then size; the rectangle is normalised after each, so a
    // negative extent moves the origin (x 50, width -10 reads as x 40, width 10).
    TypedStream& ReadRect(Rect& value);
    TypedStream& ReadTime(Time& value) {
        double seconds = value.seconds;
        ReadNumber(FieldTag::kTime, seconds);
        value = Time(seconds);
        return *this;
    }
    // On success the target holds the n bytes read; n = 0 leaves it without
    // text (not a present empty text). The length is checked against the
    // bytes remaining before anything is allocated.
    TypedStream& ReadString(String& value);
    TypedStream& ReadVersion(Version& value);
    TypedStream& ReadFourCC(FourCC& value);

    // ---- Writers (these are all there are). ----
    TypedStream& WriteByte(uint8_t value);
    TypedStream& WriteInt16(int16_t value);
    TypedStream& WriteInt32(int32_t value);
    TypedStream& WriteDouble(double value);
    TypedStream& WriteTime(const Time& value);
    // Tag 18, the length as a tag-4 field, then the bytes (nothing more for an
    // empty or missing text).
    TypedStream& WriteString(const String& value);

private:
    // A field of a tag and `count` value bytes. Scripts and records are read
    // field by field, so a field that lies whole in memory with the right tag
    // is taken straight from there; everything else (files, a wrong tag, too
    // few bytes, an error before) goes the general way, which fails as it
    // always does. False when the value did not come.
    bool ReadFixed(FieldTag tag, unsigned count, uint64_t& value) {
        if (const uint8_t* bytes = stream_->PeekMemory(2 + count)) {
            const bool swaps = stream_->Swaps();
            if (IsFieldTag(bytes, tag, swaps)) {
                value = AssembleFieldBytes(bytes + 2, count, swaps);
                stream_->SkipPeeked(2 + count);
                return true;
            }
        }
        return ReadFixedInGeneral(tag, count, value);
    }
    // ExpectTag, then the value bytes through the stream's Read.
    bool ReadFixedInGeneral(FieldTag tag, unsigned count, uint64_t& value);
    // A field of a number as wide as the value; a value whose bytes did not
    // come keeps what it held.
    template <typename Value>
    TypedStream& ReadNumber(FieldTag tag, Value& value) {
        uint64_t raw = 0;
        if (ReadFixed(tag, sizeof(Value), raw)) value = FieldValue<Value>(raw);
        return *this;
    }
    // Reads `count` value bytes in stream order into an unsigned number.
    bool ReadUnsigned(unsigned count, uint64_t& value);
    void WriteUnsigned(unsigned count, uint64_t value);
    // Reads a tag-4 length and checks it against the bytes remaining.
    bool ReadLength(int32_t& length);

    std::unique_ptr<DataStream> stream_;
};

// A TypedStream for reading, over a memory block or a file.
class DataReader : public TypedStream {
public:
    DataReader(const void* block, uint32_t size, uint16_t order_code) : TypedStream(block, size, order_code) {}
    DataReader(const String& path, uint16_t order_code) : TypedStream(path, order_code) {}
};

// A TypedStream for writing, over a file. An existing file is written from its
// start and not cut.
class DataWriter : public TypedStream {
public:
    DataWriter(const String& path, uint16_t order_code) : TypedStream(path, order_code) {}
};

// The fixed-size typed fields read straight from a block of memory, for a
// reader that takes a great many small fields and keeps its own place (the
// script interpreter walks its bytecode so). Bounds and tags are checked as
// TypedStream checks them; a read that fails answers false and leaves the
// position where it was. Nothing is ever thrown, and there is no error flag:
// the caller refuses the data at the first false.
class MemoryFieldReader {
public:
    MemoryFieldReader() = default;
    // The block of `size` bytes, read from `position` on, in the byte order of `order_code`.
    MemoryFieldReader(const uint8_t* block, uint32_t size, uint32_t position, uint16_t order_code)
        : block_(block),
          at_(block != nullptr && position <= size ? block + position : block),
          end_(block != nullptr ? block + size : block),
          swaps_(order_code != kOrderLittleEndian) {}

    bool ReadByte(uint8_t& value) { return ReadFixed(FieldTag::kByte, value); }
    bool ReadInt16(int16_t& value) { return ReadFixed(FieldTag::kInt16, value); }
    bool ReadInt32(int32_t& value) { return ReadFixed(FieldTag::kInt32, value); }
    bool ReadUInt32(uint32_t& value) { return ReadFixed(FieldTag::kUInt32, value); }
    bool ReadDouble(double& value) { return ReadFixed(FieldTag::kDouble, value); }
    bool ReadTime(Time& value) {
        double seconds = 0.0;
        if (!ReadFixed(FieldTag::kTime, seconds)) return false;
        value = Time(seconds);
        return true;
    }
    // The next `count` int16 fields, all of them or none: true, with their
    // values, when they lie whole in the block with their tags. The
    // position stays; SkipInt16s moves past them.
    bool PeekInt16s(unsigned count, int16_t* values) const {
        if (Remaining() < 4 * count) return false;
        const uint8_t* bytes = at_;
        for (unsigned i = 0; i < count; ++i, bytes += 4) {
            if (!IsFieldTag(bytes, FieldTag::kInt16, swaps_)) return false;
            values[i] = static_cast<int16_t>(static_cast<uint16_t>(AssembleFieldBytes(bytes + 2, 2, swaps_)));
        }
        return true;
    }
    void SkipInt16s(unsigned count) { at_ += 4 * count; }
    // `count` raw bytes (a text's), or null when fewer remain; the position moves past them.
    const uint8_t* TakeBytes(uint32_t count) {
        if (Remaining() < count) return nullptr;
        const uint8_t* bytes = at_;
        at_ += count;
        return bytes;
    }

    uint32_t Position() const { return static_cast<uint32_t>(at_ - block_); }
    uint32_t Remaining() const { return static_cast<uint32_t>(end_ - at_); }
    // False, and the position stays, past the end; the end itself is allowed.
    bool Seek(uint32_t position) {
        if (position > static_cast<uint32_t>(end_ - block_)) return false;
        at_ = block_ + position;
        return true;
    }
    bool Skip(uint32_t count) {
        if (Remaining() < count) return false;
        at_ += count;
        return true;
    }

private:
    // A field of a number as wide as the value.
    template <typename Value>
    bool ReadFixed(FieldTag tag, Value& value) {
        constexpr unsigned count = sizeof(Value);
        if (Remaining() < 2 + count || !IsFieldTag(at_, tag, swaps_)) {
            return false;
        }
        value = FieldValue<Value>(AssembleFieldBytes(at_ + 2, count, swaps_));
        at_ += 2 + count;
        return true;
    }

    const uint8_t* block_ = nullptr;
    const uint8_t* at_ = nullptr;   // the next byte
    const uint8_t* end_ = nullptr;  // one past the block
    bool swaps_ = false;
};

}  // namespace vardo
