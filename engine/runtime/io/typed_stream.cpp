/*
 * Reads and writes typed fields over a DataStream that the object owns, built here from a memory
 * block or a path, or handed in. A field is a tag followed by its value, and compound fields nest
 * whole fields: a point is its own tag and then two coordinates, each tagged again. Reader and
 * writer must therefore agree on the exact order. Errors are kept in the stream rather than
 * returned, which is what lets the calls chain.
 */
#include "engine/runtime/io/typed_stream.h"

#include <bit>
#include <cstring>
#include <string>

namespace vardo {

namespace {

constexpr uint16_t Tag(FieldTag tag) { return static_cast<uint16_t>(tag); }

}  // namespace

TypedStream::TypedStream(const void* block, uint32_t size, uint16_t order_code)
    : stream_(std::make_unique<RangeStream>(block, size, order_code)) {}

TypedStream::TypedStream(void* block, uint32_t size, uint16_t order_code)
    : stream_(std::make_unique<RangeStream>(block, size, order_code)) {}

TypedStream::TypedStream(const String& path, uint16_t order_code)
    : stream_(std::make_unique<FileStream>(path, order_code)) {}

// The stream must not be null: the readers and writers use it without a test.
TypedStream::TypedStream(std::unique_ptr<DataStream> stream) : stream_(std::move(stream)) {}

TypedStream::~TypedStream() = default;

// ---- Value bytes ----

bool TypedStream::ReadUnsigned(unsigned count, uint64_t& value) {
    // `count` is at most 8, the size of the buffer. On a short read `value` is left as it was.
    uint8_t bytes[8] = {};
    if (!stream_->Read(bytes, count)) return false;
    value = AssembleFieldBytes(bytes, count, stream_->Swaps());
    return true;
}

bool TypedStream::ReadFixedInGeneral(FieldTag tag, unsigned count, uint64_t& value) {
    stream_->ExpectTag(Tag(tag));
    return ReadUnsigned(count, value);
}

void TypedStream::WriteUnsigned(unsigned count, uint64_t value) {
    uint8_t bytes[8] = {};
    for (unsigned i = 0; i < count; ++i) {
        // Picks which byte of the value goes out at place i. For 0x1234 in 2 bytes, the plain
        // order shifts by 0 then 8 and gives 34 12; the swapped order shifts by 8 then 0 and gives
        // 12 34.
        const unsigned shift = stream_->Swaps() ? 8 * (count - 1 - i) : 8 * i;
        bytes[i] = static_cast<uint8_t>(value >> shift);
    }
    stream_->Write(bytes, count);
}

bool TypedStream::ReadLength(int32_t& length) {
    int32_t n = 0;
    // ReadInt32 answers the stream object, not success, so the error flag is the only sign of
    // failure. A stream already in error is refused too, and `length` is set only on success.
    const bool clean_before = !stream_->HasError();
    ReadInt32(n);
    if (!clean_before || stream_->HasError()) return false;
    // A length from the data is trusted only as far as the data goes.
    if (n < 0 || !stream_->CanRead(static_cast<uint64_t>(n))) {
        stream_->SetError();
        return false;
    }
    length = n;
    return true;
}

// ---- Readers ----

TypedStream& TypedStream::ReadCString(char* buffer, size_t capacity) {
    stream_->ExpectTag(Tag(FieldTag::kCString));
    int32_t length = 0;
    if (!ReadLength(length)) return *this;
    const size_t n = static_cast<size_t>(length);
    // The terminator needs a byte of its own, so a capacity of 8 takes at most 7 characters.
    if (buffer == nullptr || n >= capacity) {
        // Too long for the caller's buffer: skip the text so the reader stays
        // in step, and refuse the field.
        stream_->Skip(static_cast<uint32_t>(length));
        stream_->SetError();
        return *this;
    }
    // Read into a temporary first, so that a failed read leaves the caller's buffer untouched.
    std::string text(n, '\0');
    if (!stream_->Read(text.data(), static_cast<uint32_t>(n))) return *this;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return *this;
}

TypedStream& TypedStream::ReadCoordinate(Coordinate& value) {
    uint64_t raw = 0;
    // The 16 raw bits are taken as signed: 0xFFFE becomes -2.
    if (ReadFixed(FieldTag::kCoordinate, 2, raw)) value = Coordinate(static_cast<int16_t>(static_cast<uint16_t>(raw)));
    return *this;
}

TypedStream& TypedStream::ReadPoint(Point& value) {
    stream_->ExpectTag(Tag(FieldTag::kPoint));
    // Starting from the present values means a coordinate that cannot be read keeps its old value
    // when the point is put together again.
    Coordinate x = value.x;
    Coordinate y = value.y;
    ReadCoordinate(x).ReadCoordinate(y);
    value = Point(x, y);
    return *this;
}

TypedStream& TypedStream::ReadSize(Size& value) {
    stream_->ExpectTag(Tag(FieldTag::kSize));
    Coordinate width = value.width;
    Coordinate height = value.height;
    ReadCoordinate(width).ReadCoordinate(height);
    value = Size(width, height);
    return *this;
}

TypedStream& TypedStream::ReadRect(Rect& value) {
    stream_->ExpectTag(Tag(FieldTag::kRect));
    Point origin = value.Origin();
    ReadPoint(origin);
    value.x = origin.x;
    value.y = origin.y;
    value.Normalise();
    // Taken only after the new origin is stored and normalised. It is the fallback: a width or
    // height that cannot be read keeps the value found here.
    Size extent = value.Extent();
    ReadSize(extent);
    value.width = extent.width;
    value.height = extent.height;
    value.Normalise();
    return *this;
}

TypedStream& TypedStream::ReadString(String& value) {
    stream_->ExpectTag(Tag(FieldTag::kString));
    int32_t length = 0;
    if (!ReadLength(length)) return *this;
    if (length == 0) {
        // The old text is released and no new one is made: an empty field
        // reads as a string without text, not as a present empty text.
        value = String();
        return *this;
    }
    // ReadLength has already held the length against what the stream can still give, so a damaged
    // length cannot cause a huge allocation here.
    std::string text(static_cast<size_t>(length), '\0');
    if (!stream_->Read(text.data(), static_cast<uint32_t>(length))) return *this;
    value = String(std::string_view(text));
    return *this;
}

TypedStream& TypedStream::ReadVersion(Version& value) {
    stream_->ExpectTag(Tag(FieldTag::kVersion));
    // The parts are read straight into the value, in this order, so a stream that ends after the
    // first has already replaced the major number.
    ReadInt16(value.major).ReadInt16(value.minor).ReadInt16(value.patch);
    return *this;
}

TypedStream& TypedStream::ReadFourCC(FourCC& value) {
    stream_->ExpectTag(Tag(FieldTag::kFourCC));
    uint8_t bytes[4] = {};
    // Stream order, never swapped: the first character comes first.
    if (stream_->Read(bytes, 4)) {
        value = FourCC(static_cast<char>(bytes[0]), static_cast<char>(bytes[1]), static_cast<char>(bytes[2]),
                       static_cast<char>(bytes[3]));
    }
    return *this;
}

// ---- Writers ----

TypedStream& TypedStream::WriteByte(uint8_t value) {
    stream_->WriteTag(Tag(FieldTag::kByte));
    WriteUnsigned(1, value);
    return *this;
}

TypedStream& TypedStream::WriteInt16(int16_t value) {
    stream_->WriteTag(Tag(FieldTag::kInt16));
    WriteUnsigned(2, static_cast<uint16_t>(value));
    return *this;
}

TypedStream& TypedStream::WriteInt32(int32_t value) {
    stream_->WriteTag(Tag(FieldTag::kInt32));
    WriteUnsigned(4, static_cast<uint32_t>(value));
    return *this;
}

TypedStream& TypedStream::WriteDouble(double value) {
    stream_->WriteTag(Tag(FieldTag::kDouble));
    // The bits are stored unchanged, so the exact value survives; 1.0 goes out as
    // 0x3FF0000000000000 in the stream's byte order.
    WriteUnsigned(8, std::bit_cast<uint64_t>(value));
    return *this;
}

TypedStream& TypedStream::WriteTime(const Time& value) {
    stream_->WriteTag(Tag(FieldTag::kTime));
    WriteUnsigned(8, std::bit_cast<uint64_t>(value.seconds));
    return *this;
}

TypedStream& TypedStream::WriteString(const String& value) {
    stream_->WriteTag(Tag(FieldTag::kString));
    const std::string_view text = value.View();
    // The length is a complete Int32 field with its own tag, as ReadLength expects, and the
    // characters follow without a terminator. "ab" is the string tag, an Int32 field of 2, then
    // the two characters. An empty text ends after the length 0, and ReadString gives it back as a
    // string without text.
    WriteInt32(static_cast<int32_t>(text.size()));
    if (!text.empty()) stream_->Write(text.data(), static_cast<uint32_t>(text.size()));
    return *this;
}

}  // namespace vardo
