#pragma once
// Mixing one voice's samples into an output buffer: every sample is added on
// its own and the sum saturates at the ends of the range. Output and voice
// may differ in width: an 8-bit voice is widened into 16-bit output, a
// 16-bit voice narrowed into 8-bit output. 16-bit samples are signed
// little-endian; 8-bit samples are unsigned around 0x80.

#include <cstddef>
#include <cstdint>

namespace vardo {

void MixSamples(uint8_t* output, uint16_t output_bits, const uint8_t* voice, uint16_t voice_bits, size_t samples);

}  // namespace vardo
