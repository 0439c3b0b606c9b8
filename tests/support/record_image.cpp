/*
 * Builds a byte vector field by field: each call appends at the end and returns the object, so
 * chained calls follow the record's layout. Signed and float values are stored as unsigned
 * integers of the same bits, low byte first.
 */
#include "tests/support/record_image.h"

#include <cstring>

#include "tests/support/byte_order.h"

namespace vardo::test_support {

RecordImage& RecordImage::U8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

RecordImage& RecordImage::I16(int16_t value) {
    AppendUInt16(bytes_, ByteOrder::LittleEndian, static_cast<uint16_t>(value));
    return *this;
}

RecordImage& RecordImage::I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }

RecordImage& RecordImage::U32(uint32_t value) {
    AppendUInt32(bytes_, ByteOrder::LittleEndian, value);
    return *this;
}

// The float's bits are copied, not converted: 1.0f becomes 0x3F800000, stored as 00 00 80 3F.
RecordImage& RecordImage::F32(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

// No length or closing zero is added.
RecordImage& RecordImage::Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

RecordImage& RecordImage::Zeros(size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
}

RecordImage& RecordImage::Append(const RecordImage& other) {
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    return *this;
}

}  // namespace vardo::test_support
