/*
 * Turns sample values into encoded sound blocks and writes the parameter records that describe
 * them. AdpcmSound, Pcm16Sound and Pcm8Sound each hand their encoder to Cut, which splits the
 * samples and encodes every piece separately. The resulting SoundData feeds both SoundChunks and
 * WriteSoundFormatParameter, so the chunks and the declared block count agree when both are given
 * the same sound.
 */
#include "tests/support/sound_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vardo::test_support {

// Neighbouring steps grow by roughly a tenth, so moving the index changes the step by a ratio
// rather than by a fixed amount.
const int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Magnitudes 0 to 3 lower the index by one, for finer steps; 4 to 7 raise it by 2 to 8, to catch
// up with a fast signal.
const int kImaIndexChanges[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

namespace {

// Mirrors the state a decoder would have after the same nibbles. The predictor is the decoded
// value, not the true sample, so each difference also corrects the error left by the one before.
struct Encoder {
    int predictor = 0;
    int index = 0;

    // Tries the step, its half and its quarter against the difference, setting bits 4, 2 and 1. A
    // fresh encoder given 100 has step 7: all three fit, the nibble is 7, the predictor becomes 0
    // + 7 + 3 + 1 = 11 and the index 8, where the step is 16.
    unsigned Encode(int sample) {
        int step = kImaSteps[index];
        int difference = sample - predictor;
        unsigned nibble = 0;
        if (difference < 0) {
            nibble = 8;
            difference = -difference;
        }
        // An eighth of the step is added whatever the bits are, as a decoder does; the sum must
        // match the decoder's or the two drift apart.
        int reconstructed = step >> 3;
        if (difference >= step) {
            nibble |= 4;
            difference -= step;
            reconstructed += step;
        }
        step >>= 1;
        if (difference >= step) {
            nibble |= 2;
            difference -= step;
            reconstructed += step;
        }
        step >>= 1;
        if (difference >= step) {
            nibble |= 1;
            reconstructed += step;
        }
        predictor += (nibble & 8) != 0 ? -reconstructed : reconstructed;
        // Both clamps belong to the shared state: the predictor stays a 16-bit value and the index
        // stays inside the 89 steps.
        predictor = std::clamp(predictor, -32768, 32767);
        index = std::clamp(index + kImaIndexChanges[nibble & 7], 0, 88);
        return nibble;
    }
};

// Rate and channels keep SoundData's defaults. Empty input gives a sound without blocks.
template <typename Encode>
SoundData Cut(std::span<const int16_t> samples, uint32_t samples_per_block, int16_t format_bits, Encode encode) {
    SoundData sound;
    sound.format_bits = format_bits;
    sound.samples = static_cast<uint32_t>(samples.size());
    // A block size of 0 counts as 1, because the loop below would otherwise never advance.
    const size_t per_block = std::max<uint32_t>(samples_per_block, 1);
    for (size_t start = 0; start < samples.size(); start += per_block) {
        // The last block takes what is left: 50000 samples in blocks of 22050 give 22050, 22050
        // and 5900.
        sound.blocks.push_back(encode(samples.subspan(start, std::min(per_block, samples.size() - start))));
    }
    return sound;
}

}  // namespace

std::vector<int16_t> SineWave(double frequency, double amplitude, double seconds, int32_t rate) {
    const auto count = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // The amplitude must stay within 1, or the peaks no longer fit the 16-bit cast below.
        const double value = amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        samples[i] = static_cast<int16_t>(std::lround(value));
    }
    return samples;
}

std::vector<uint8_t> EncodeAdpcm(std::span<const int16_t> samples) {
    Encoder encoder;
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() / 2);
    // Testing i + 1 skips an unpaired last sample and also copes with empty input.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        const unsigned high = encoder.Encode(samples[i]);
        const unsigned low = encoder.Encode(samples[i + 1]);
        bytes.push_back(static_cast<uint8_t>((high << 4) | low));
    }
    return bytes;
}

std::vector<uint8_t> Pcm16Bytes(std::span<const int16_t> samples, ByteOrder order) {
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (const int16_t sample : samples) {
        // Going through the unsigned type keeps the bit pattern: -2 becomes 0xFFFE, stored as FE
        // FF in little-endian order.
        const auto word = static_cast<uint16_t>(sample);
        const auto low = static_cast<uint8_t>(word & 0xFF);
        const auto high = static_cast<uint8_t>(word >> 8);
        if (order == ByteOrder::LittleEndian) {
            bytes.push_back(low);
            bytes.push_back(high);
        } else {
            bytes.push_back(high);
            bytes.push_back(low);
        }
    }
    return bytes;
}

std::vector<uint8_t> Pcm8Bytes(std::span<const int16_t> samples) {
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size());
    // Moves the signed range to the unsigned one: -32768 gives 0, 0 gives 0x80 and 32767 gives
    // 0xFF.
    for (const int16_t sample : samples) bytes.push_back(static_cast<uint8_t>((sample >> 8) + 0x80));
    return bytes;
}

// Each block gets a fresh Encoder through EncodeAdpcm, so a block can be decoded without the ones
// before it.
SoundData AdpcmSound(std::span<const int16_t> samples, uint32_t samples_per_block) {
    return Cut(samples, samples_per_block, kAdpcmBits, [](std::span<const int16_t> block) { return EncodeAdpcm(block); });
}

SoundData Pcm16Sound(std::span<const int16_t> samples, uint32_t samples_per_block, ByteOrder order) {
    return Cut(samples, samples_per_block, 16,
               [order](std::span<const int16_t> block) { return Pcm16Bytes(block, order); });
}

SoundData Pcm8Sound(std::span<const int16_t> samples, uint32_t samples_per_block) {
    return Cut(samples, samples_per_block, 8, [](std::span<const int16_t> block) { return Pcm8Bytes(block); });
}

void WriteSoundFormat(FieldWriter& out, int16_t block_count, int32_t rate, int16_t channels, int16_t bits) {
    out.Int16(block_count).Int32(rate).Int16(channels).Int16(bits);
}

void WriteSoundFormatParameter(FieldWriter& out, const SoundData& sound) {
    out.Int16(51);
    WriteSoundFormat(out, sound.BlockCount(), sound.rate, sound.channels, sound.format_bits);
}

void WriteSoundStreamParameter(FieldWriter& out, int16_t stream_id) { out.Int16(26).Int16(stream_id); }

void WriteSoundChunkIdParameter(FieldWriter& out, std::string_view id) { out.Int16(27).FourCC(id); }

void WriteKeepDataParameter(FieldWriter& out, uint8_t flag) { out.Int16(33).Byte(flag); }

void WriteCacheParameter(FieldWriter& out, uint8_t flag) { out.Int16(52).Byte(flag); }

void WriteInstallParameter(FieldWriter& out, uint8_t mode) { out.Int16(55).Byte(mode); }

ChunkSequence SoundChunks(ByteOrder order, std::string_view chunk_id, const SoundData& sound) {
    ChunkSequence chunks(order);
    for (const auto& block : sound.blocks) chunks.Chunk(chunk_id, block);
    return chunks;
}

}  // namespace vardo::test_support
