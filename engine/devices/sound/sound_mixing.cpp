#include "engine/devices/sound/sound_mixing.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vardo {
namespace {

// Whole runs of 16-bit samples through local arrays, so the sums vectorise;
// on a little-endian host the bytes are the samples.
void MixRuns16(uint8_t* output, const uint8_t* voice, size_t samples) {
    constexpr size_t kRun = 256;
    int16_t out[kRun];
    int16_t in[kRun];
    for (size_t done = 0; done < samples; done += kRun) {
        const size_t count = samples - done < kRun ? samples - done : kRun;
        std::memcpy(out, output + 2 * done, count * 2);
        std::memcpy(in, voice + 2 * done, count * 2);
        for (size_t i = 0; i < count; ++i) {
            const int32_t sum = static_cast<int32_t>(out[i]) + in[i];
            out[i] = static_cast<int16_t>(std::min(std::max(sum, -32768), 32767));
        }
        std::memcpy(output + 2 * done, out, count * 2);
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
