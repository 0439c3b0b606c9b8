/*
 * Splits an integer into bytes by shifting, so the public appenders differ just in the byte count
 * they hand to one shared loop.
 */
#include "tests/support/byte_order.h"

namespace vardo {

namespace {

// Appends the low `count` bytes of value in the given order.
void AppendBytesOf(std::vector<uint8_t>& out, ByteOrder order, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
        // Big-endian 0x1234 with count 2 shifts by 8, then by 0, giving 12 34; little-endian gives
        // 34 12.
        const int shift = order == ByteOrder::LittleEndian ? 8 * i : 8 * (count - 1 - i);
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

}  // namespace

void AppendUInt16(std::vector<uint8_t>& out, ByteOrder order, uint16_t value) {
    AppendBytesOf(out, order, value, 2);
}

void AppendUInt32(std::vector<uint8_t>& out, ByteOrder order, uint32_t value) {
    AppendBytesOf(out, order, value, 4);
}

void AppendUInt64(std::vector<uint8_t>& out, ByteOrder order, uint64_t value) {
    AppendBytesOf(out, order, value, 8);
}

}  // namespace vardo
