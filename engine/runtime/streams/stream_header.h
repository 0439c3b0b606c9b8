#pragma once
// The first 36 bytes of every stream: a RIFF file of form "YLMS" holding a
// "rate" chunk and a LIST of type "data" with the chunks.
//
//   offset  0  "RIFF" (little-endian numbers) or "RIFX" (big-endian numbers)
//           4  RIFF size (not used)
//           8  "YLMS"
//          12  "rate", 16: its size (not used), 20: bytes per second, 0 = as fast as possible
//          24  "LIST", 28: LIST size: bytes from offset 32 to the list's end
//          32  "data"
//          36  the chunks, up to 36 + LIST size - 4
//
// Positions count from the stream's first byte, which may lie anywhere in
// its file.

#include <array>
#include <cstdint>

#include "engine/runtime/core/four_cc.h"

namespace vardo {

class StreamHeader {
public:
    static constexpr uint32_t kSize = 36;

    static constexpr FourCC kRiff{"RIFF"};
    static constexpr FourCC kRifx{"RIFX"};
    static constexpr FourCC kFormType{"YLMS"};
    static constexpr FourCC kRateChunk{"rate"};
    static constexpr FourCC kList{"LIST"};
    static constexpr FourCC kDataList{"data"};

    // The 36 bytes as read; all zero until then.
    uint8_t* Bytes() { return bytes_.data(); }
    const uint8_t* Bytes() const { return bytes_.data(); }

    // 0x4949 for a "RIFF" stream, 0x4D4D otherwise.
    uint16_t OrderCode() const;
    // Bytes per second; in the header's byte order.
    uint32_t Rate() const;
    uint32_t ListSize() const;
    // Writes the LIST size in the header's byte order.
    void SetListSize(uint32_t size);
    // Where the stream data ends, counted from the stream's first byte. Only
    // meaningful for a header that passed the check.
    uint32_t DataEnd() const { return kSize + ListSize() - 4; }

    // All five ids in place, and a LIST size that holds at least its type
    // and keeps the data end within 32 bits.
    bool IsValid() const;
    // Throws EX_StreamHeaderInvalidHeader when the header is not valid.
    void Check() const;

private:
    FourCC IdAt(uint32_t offset) const;
    uint32_t NumberAt(uint32_t offset) const;

    std::array<uint8_t, kSize> bytes_{};
};

}  // namespace vardo
