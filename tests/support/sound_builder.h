#pragma once
// Sounds as a title's data holds them, made from sample values: PCM of 8 or
// 16 bits, or this title's IMA ADPCM (4 bits a sample, the high nibble of
// each byte first, every block encoded from predictor 0 and step index 0),
// cut into blocks that each become one chunk; the format record a sound
// actor reads (parameter 51), and the sound actor's other parameters.
//
//   const SoundData sound = AdpcmSound(SineWave(440, 0.5, 2.0), 22050);  // one-second blocks
//   FieldWriter parameters(ByteOrder::BigEndian);
//   WriteSoundFormatParameter(parameters, sound);
//   stream.Chunks(SoundChunks(ByteOrder::BigEndian, "snd1", sound));

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tests/support/byte_order.h"
#include "tests/support/chunk_sequence.h"
#include "tests/support/field_writer.h"

namespace vardo::test_support {

inline constexpr int32_t kSoundRate = 22050;
// The format record's bits for IMA ADPCM.
inline constexpr int16_t kAdpcmBits = 4;

// The published IMA ADPCM tables: the 89 steps, and the index change by a
// nibble's three magnitude bits.
extern const int kImaSteps[89];
extern const int kImaIndexChanges[8];

// Signed 16-bit samples of a sine of `amplitude` (0 to 1 of full scale).
std::vector<int16_t> SineWave(double frequency, double amplitude, double seconds, int32_t rate = kSoundRate);

// IMA ADPCM of an even number of samples (an odd last sample is dropped),
// from predictor 0 and step index 0: the high nibble first.
std::vector<uint8_t> EncodeAdpcm(std::span<const int16_t> samples);

// Little- or big-endian 16-bit samples.
std::vector<uint8_t> Pcm16Bytes(std::span<const int16_t> samples, ByteOrder order);
// Unsigned 8-bit samples: each sample's high byte plus 0x80.
std::vector<uint8_t> Pcm8Bytes(std::span<const int16_t> samples);

struct SoundData {
    int16_t format_bits = 16;  // 4 for ADPCM, 8 or 16
    int32_t rate = kSoundRate;
    int16_t channels = 1;
    std::vector<std::vector<uint8_t>> blocks;  // one chunk body each
    uint32_t samples = 0;                      // of the whole sound

    int16_t BlockCount() const { return static_cast<int16_t>(blocks.size()); }
    double Seconds() const { return static_cast<double>(samples) / rate; }
};

// Cut into blocks of `samples_per_block` (even, for ADPCM), each encoded on
// its own.
SoundData AdpcmSound(std::span<const int16_t> samples, uint32_t samples_per_block);
SoundData Pcm16Sound(std::span<const int16_t> samples, uint32_t samples_per_block, ByteOrder order);
SoundData Pcm8Sound(std::span<const int16_t> samples, uint32_t samples_per_block);

// The format record's fields: block count (int16), rate (int32), channels
// and bits (int16).
void WriteSoundFormat(FieldWriter& out, int16_t block_count, int32_t rate, int16_t channels, int16_t bits);

// Sound actor parameters, each with its id.
void WriteSoundFormatParameter(FieldWriter& out, const SoundData& sound);  // 51
void WriteSoundStreamParameter(FieldWriter& out, int16_t stream_id);       // 26
void WriteSoundChunkIdParameter(FieldWriter& out, std::string_view id);    // 27
void WriteKeepDataParameter(FieldWriter& out, uint8_t flag);               // 33 (0 keeps the blocks)
void WriteCacheParameter(FieldWriter& out, uint8_t flag);                  // 52
void WriteInstallParameter(FieldWriter& out, uint8_t mode);                // 55

// The sound's blocks as chunks of one id.
ChunkSequence SoundChunks(ByteOrder order, std::string_view chunk_id, const SoundData& sound);

}  // namespace vardo::test_support
