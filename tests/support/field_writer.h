#pragma once
// Writes chunk bodies made of typed fields: each field is its 16-bit type tag
// followed by the value, in the writer's byte order. Besides the well-formed
// fields it writes bare tags, bare values and raw bytes, so tests can make
// wrong tags, truncated fields and other malformed data on purpose.
//
//   const std::vector<uint8_t> body =
//       FieldWriter(ByteOrder::BigEndian).Int16(-2).String("abc").Rect(vardo::Rect(1, 2, 3, 4)).Bytes();

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "tests/support/byte_order.h"

namespace vardo {

// The type tags of the typed fields.
namespace field_tag {
inline constexpr uint16_t kByte = 2;
inline constexpr uint16_t kInt16 = 3;
inline constexpr uint16_t kInt32 = 4;
inline constexpr uint16_t kUInt16 = 6;
inline constexpr uint16_t kUInt32 = 7;
inline constexpr uint16_t kDouble = 9;
inline constexpr uint16_t kCString = 10;  // text read into a caller's buffer
inline constexpr uint16_t kRect = 13;
inline constexpr uint16_t kPoint = 14;
inline constexpr uint16_t kSize = 15;
inline constexpr uint16_t kCoordinate = 16;
inline constexpr uint16_t kTime = 17;
inline constexpr uint16_t kString = 18;
inline constexpr uint16_t kVersion = 19;
inline constexpr uint16_t kFourCC = 27;
}  // namespace field_tag

class FieldWriter {
public:
    explicit FieldWriter(ByteOrder order) : order_(order) {}

    ByteOrder Order() const { return order_; }

    // One field per type tag. Each answers the writer, so fields chain.
    FieldWriter& Byte(uint8_t value);
    FieldWriter& Int16(int16_t value);
    FieldWriter& Int32(int32_t value);
    FieldWriter& UInt16(uint16_t value);
    FieldWriter& UInt32(uint32_t value);
    FieldWriter& Double(double value);
    // Tag 10, then the length as a complete int32 field, then the bytes; no terminator.
    FieldWriter& CString(std::string_view text);
    // Coordinates are 16 bits in the stream; a value that does not fit throws
    // std::out_of_range rather than being cut silently, and nothing of the
    // field is written (the same for points, sizes and rectangles).
    FieldWriter& Coordinate(int32_t value);
    // Tag 14, then x and y as coordinate fields.
    FieldWriter& Point(const vardo::Point& point);
    FieldWriter& Point(int32_t x, int32_t y);
    // Tag 15, then width and height as coordinate fields.
    FieldWriter& Size(const vardo::Size& size);
    FieldWriter& Size(int32_t width, int32_t height);
    // Tag 13, then a point field and a size field. The four-value form writes
    // the values as given, a negative size included, which a vardo::Rect
    // cannot hold.
    FieldWriter& Rect(const vardo::Rect& rect);
    FieldWriter& Rect(int32_t x, int32_t y, int32_t width, int32_t height);
    FieldWriter& Time(vardo::Time time);
    // Tag 18, then the length as a complete int32 field, then the bytes; no terminator.
    FieldWriter& String(std::string_view text);
    // Tag 19, then major, minor and patch as int16 fields.
    FieldWriter& Version(int16_t major, int16_t minor, int16_t patch);
    // Tag 27, then the four characters as they stand (never reordered).
    // Anything but exactly four characters throws std::invalid_argument.
    FieldWriter& FourCC(std::string_view four_characters);

    // Pieces for malformed data: a bare type tag, values without a tag (in the
    // writer's order), and bytes copied as they stand.
    FieldWriter& Tag(uint16_t tag);
    FieldWriter& UntaggedUInt16(uint16_t value);
    FieldWriter& UntaggedUInt32(uint32_t value);
    FieldWriter& Raw(std::span<const uint8_t> bytes);
    FieldWriter& Raw(std::initializer_list<uint8_t> bytes);
    // Another writer's fields, for bodies assembled from parts.
    FieldWriter& Append(const FieldWriter& other);

    size_t ByteCount() const { return bytes_.size(); }
    std::vector<uint8_t> Bytes() const { return bytes_; }

private:
    ByteOrder order_;
    std::vector<uint8_t> bytes_;
};

}  // namespace vardo
