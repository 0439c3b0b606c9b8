#pragma once
// The title's compressed sound: IMA ADPCM, 4 bits a sample, mono, with no
// block header. Every block is decoded from predictor 0 and step index 0,
// and each byte holds two samples, the high nibble first. The predictor is
// kept within the 16-bit range, as the published decoder does.

#include <cstdint>

namespace vardo {

// Decodes sample_count / 2 source bytes (so an even count of samples): to
// signed 16-bit little-endian samples, or, with `eight_bit`, to unsigned
// 8-bit samples (the high byte of each sample plus 0x80). The destination
// holds sample_count samples.
void DecodeAdpcm(const uint8_t* source, uint8_t* destination, uint32_t sample_count, bool eight_bit);

}  // namespace vardo
