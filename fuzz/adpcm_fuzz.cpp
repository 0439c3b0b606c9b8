// ADPCM blocks of any bytes and any length, decoded to 16 and to 8 bits into
// buffers of exactly the size the decoder is given.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/devices/sound/adpcm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto samples = static_cast<uint32_t>(size * 2);
    std::vector<uint8_t> wide(samples * 2);
    std::vector<uint8_t> narrow(samples);
    vardo::DecodeAdpcm(data, wide.data(), samples, false);
    vardo::DecodeAdpcm(data, narrow.data(), samples, true);
    // Both widths carry the same high bytes.
    for (uint32_t i = 0; i < samples; ++i) {
        if (static_cast<uint8_t>(wide[2 * i + 1] + 0x80) != narrow[i]) __builtin_trap();
    }
    return 0;
}
