#include "engine/devices/sound/sound_mixing.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vardo {
namespace {

// On a little-endian host the bytes are the samples. The sum is taken in
// 16 bits and an overflow (both samples of one sign, the sum of the other)
// replaced by the end of the range, so the loop vectorises in plain 16-bit
// lanes without widening.
void MixRuns16(uint8_t* output, const uint8_t* voice, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        uint16_t a;
        uint16_t b;
        std::memcpy(&a, output + 2 * i, 2);
        std::memcpy(&b, voice + 2 * i, 2);
        const auto sum = static_cast<uint16_t>(a + b);
        const auto overflow = static_cast<uint16_t>(static_cast<int16_t>((a ^ sum) & (b ^ sum)) >> 15);
        const auto end = static_cast<uint16_t>((a >> 15) + 0x7FFF);
        const auto mixed = static_cast<uint16_t>((sum & ~overflow) | (end & overflow));
        std::memcpy(output + 2 * i, &mixed, 2);
    }
}

inline int32_t Read16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

inline void Write16(uint8_t* p, int32_t value) {
    if (value > 32767) value = 32767;
    if (value < -32768) value = -32768;
    const uint16_t word = static_cast<uint16_t>(value);
    p[0] = static_cast<uint8_t>(word & 0xFF);
    p[1] = static_cast<uint8_t>(word >> 8);
}

inline uint8_t Saturated8(int32_t value) {
    if (value > 255) return 255;
    if (value < 0) return 0;
    return static_cast<uint8_t>(value);
}

}  // namespace

void MixSamples(uint8_t* output, uint16_t output_bits, const uint8_t* voice, uint16_t voice_bits, size_t samples) {
    if (output_bits == 16) {
        if (voice_bits == 16) {
            if constexpr (std::endian::native == std::endian::little) {
                MixRuns16(output, voice, samples);
            } else {
                for (size_t i = 0; i < samples; ++i) {
                    Write16(output + 2 * i, Read16(output + 2 * i) + Read16(voice + 2 * i));
                }
            }
        } else {
            for (size_t i = 0; i < samples; ++i) {
                Write16(output + 2 * i, Read16(output + 2 * i) + (static_cast<int32_t>(voice[i]) - 0x80) * 256);
            }
        }
        return;
    }
    if (voice_bits == 16) {
        for (size_t i = 0; i < samples; ++i) output[i] = Saturated8(output[i] + (Read16(voice + 2 * i) >> 8));
    } else {
        for (size_t i = 0; i < samples; ++i) output[i] = Saturated8(output[i] + voice[i] - 0x80);
    }
}

}  // namespace vardo
