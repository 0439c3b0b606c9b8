#pragma once
// Byte order of the bytes the builders write. Every multi-byte value is put
// together byte by byte, so what is written never depends on the host.

#include <cstdint>
#include <vector>

namespace vardo {

// The two orders of title data, by their order codes: "II" stores the least
// significant byte first, "MM" the most significant byte first.
enum class ByteOrder : uint16_t {
    LittleEndian = 0x4949,  // "II"; the order of "RIFF" stream files
    BigEndian = 0x4D4D,     // "MM"; the order of "RIFX" stream files
};

constexpr uint16_t OrderCode(ByteOrder order) { return static_cast<uint16_t>(order); }

void AppendUInt16(std::vector<uint8_t>& out, ByteOrder order, uint16_t value);
void AppendUInt32(std::vector<uint8_t>& out, ByteOrder order, uint32_t value);
void AppendUInt64(std::vector<uint8_t>& out, ByteOrder order, uint64_t value);

}  // namespace vardo
