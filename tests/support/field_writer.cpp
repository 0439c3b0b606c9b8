/*
 * Builds a byte stream by appending to one buffer, with each typed field writing its tag and then
 * its value through the untagged writers, where the byte order is applied. Compound fields are
 * made of complete smaller fields, so the inner tags are in the stream as well. Text and raw bytes
 * are copied unchanged whatever the order. Checks that can refuse a field run before its tag is
 * written.
 */
#include "tests/support/field_writer.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace vardo {

namespace {

// Checked before anything is written, so a refused field leaves no partial bytes.
void RequireCoordinates(std::initializer_list<int32_t> values) {
    for (int32_t value : values) {
        // The range is that of a signed 16-bit number, so 40000 is refused although it would fit
        // in 16 unsigned bits.
        if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
            throw std::out_of_range("a coordinate field holds 16 bits");
        }
    }
}

}  // namespace

FieldWriter& FieldWriter::Byte(uint8_t value) {
    Tag(field_tag::kByte);
    bytes_.push_back(value);
    return *this;
}

FieldWriter& FieldWriter::Int16(int16_t value) {
    Tag(field_tag::kInt16);
    // The cast keeps the bit pattern: -2 becomes 0xFFFE, so a big-endian writer appends 00 03 FF
    // FE.
    return UntaggedUInt16(static_cast<uint16_t>(value));
}

FieldWriter& FieldWriter::Int32(int32_t value) {
    Tag(field_tag::kInt32);
    return UntaggedUInt32(static_cast<uint32_t>(value));
}

FieldWriter& FieldWriter::UInt16(uint16_t value) {
    Tag(field_tag::kUInt16);
    return UntaggedUInt16(value);
}

FieldWriter& FieldWriter::UInt32(uint32_t value) {
    Tag(field_tag::kUInt32);
    return UntaggedUInt32(value);
}

FieldWriter& FieldWriter::Double(double value) {
    Tag(field_tag::kDouble);
    // The IEEE bits as one integer, so the order of all eight bytes follows the writer's.
    AppendUInt64(bytes_, order_, std::bit_cast<uint64_t>(value));
    return *this;
}

FieldWriter& FieldWriter::CString(std::string_view text) {
    Tag(field_tag::kCString);
    // The length goes through Int32 and so carries its own tag: "abc" in big-endian order is 00
    // 0A, 00 04, 00 00 00 03, then the three characters.
    Int32(static_cast<int32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

FieldWriter& FieldWriter::Coordinate(int32_t value) {
    RequireCoordinates({value});
    Tag(field_tag::kCoordinate);
    return UntaggedUInt16(static_cast<uint16_t>(static_cast<int16_t>(value)));
}

// The type is written as vardo::Point because inside the class the plain name means the method.
FieldWriter& FieldWriter::Point(const vardo::Point& point) { return Point(point.x, point.y); }

FieldWriter& FieldWriter::Point(int32_t x, int32_t y) {
    // Both values are checked together; left to Coordinate, a bad y would throw only after the
    // point's tag and x were in the buffer.
    RequireCoordinates({x, y});
    Tag(field_tag::kPoint);
    return Coordinate(x).Coordinate(y);
}

FieldWriter& FieldWriter::Size(const vardo::Size& size) { return Size(size.width, size.height); }

FieldWriter& FieldWriter::Size(int32_t width, int32_t height) {
    RequireCoordinates({width, height});
    Tag(field_tag::kSize);
    return Coordinate(width).Coordinate(height);
}

FieldWriter& FieldWriter::Rect(const vardo::Rect& rect) { return Rect(rect.x, rect.y, rect.width, rect.height); }

FieldWriter& FieldWriter::Rect(int32_t x, int32_t y, int32_t width, int32_t height) {
    // All four are checked up front for the same reason: a height of 70000 would otherwise leave
    // the tag and a whole point behind. A finished rectangle takes 22 bytes, 2 for its tag and 10
    // each for the point and the size.
    RequireCoordinates({x, y, width, height});
    Tag(field_tag::kRect);
    return Point(x, y).Size(width, height);
}

FieldWriter& FieldWriter::Time(vardo::Time time) {
    Tag(field_tag::kTime);
    // The bit cast compiles only while seconds is eight bytes wide, so changing that type breaks
    // the build here rather than the stream.
    AppendUInt64(bytes_, order_, std::bit_cast<uint64_t>(time.seconds));
    return *this;
}

FieldWriter& FieldWriter::String(std::string_view text) {
    Tag(field_tag::kString);
    Int32(static_cast<int32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

FieldWriter& FieldWriter::Version(int16_t major, int16_t minor, int16_t patch) {
    Tag(field_tag::kVersion);
    // Each part is a full int16 field, which makes 14 bytes with the outer tag.
    return Int16(major).Int16(minor).Int16(patch);
}

FieldWriter& FieldWriter::FourCC(std::string_view four_characters) {
    if (four_characters.size() != 4) throw std::invalid_argument("a four-character tag has four characters");
    Tag(field_tag::kFourCC);
    bytes_.insert(bytes_.end(), four_characters.begin(), four_characters.end());
    return *this;
}

FieldWriter& FieldWriter::Tag(uint16_t tag) { return UntaggedUInt16(tag); }

FieldWriter& FieldWriter::UntaggedUInt16(uint16_t value) {
    AppendUInt16(bytes_, order_, value);
    return *this;
}

FieldWriter& FieldWriter::UntaggedUInt32(uint32_t value) {
    AppendUInt32(bytes_, order_, value);
    return *this;
}

FieldWriter& FieldWriter::Raw(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

FieldWriter& FieldWriter::Raw(std::initializer_list<uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

FieldWriter& FieldWriter::Append(const FieldWriter& other) {
    // Inserting a vector's own range into itself is not allowed, since growth can move the bytes
    // being read. The bytes keep the order the other writer gave them, even if this one uses
    // another.
    const std::vector<uint8_t> copy = other.bytes_;  // the other writer may be this one
    return Raw(copy);
}

}  // namespace vardo
