#include "engine/devices/sound/adpcm.h"

#include <array>

namespace vardo {
namespace {

// The published step table and index changes (by the nibble's magnitude bits).
constexpr int kAdpcmStepCount = 89;
constexpr int16_t kAdpcmSteps[kAdpcmStepCount] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int8_t kAdpcmIndexChanges[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// The decoder works on the step index times 16, so one table lookup with
// the whole nibble added gives the signed difference.
constexpr int kLastIndex16 = (kAdpcmStepCount - 1) * 16;

struct Tables {
    // [index * 16 + nibble]: the difference of a nibble at that index, its
    // sign bit applied.
    std::array<int32_t, kAdpcmStepCount * 16> differences{};
    // [nibble]: the index change times 16 (the sign bit does not matter).
    std::array<int32_t, 16> changes{};
};

constexpr Tables MakeTables() {
    Tables t;
    for (int index = 0; index < kAdpcmStepCount; ++index) {
        const int step = kAdpcmSteps[index];
        for (int nibble = 0; nibble < 16; ++nibble) {
            int difference = step >> 3;
            if (nibble & 4) difference += step;
            if (nibble & 2) difference += step >> 1;
            if (nibble & 1) difference += step >> 2;
            t.differences[index * 16 + nibble] = (nibble & 8) != 0 ? -difference : difference;
        }
    }
    for (int nibble = 0; nibble < 16; ++nibble) t.changes[nibble] = kAdpcmIndexChanges[nibble & 7] * 16;
    return t;
}

constexpr Tables kTables = MakeTables();

// The index is held in range by comparisons rather than a table, which
// keeps the chain from one nibble to the next short.
inline int32_t Step(int32_t& predictor, int32_t& index16, unsigned nibble) {
    predictor += kTables.differences[index16 + nibble];
    predictor = predictor > 32767 ? 32767 : (predictor < -32768 ? -32768 : predictor);
    const int32_t updated = index16 + kTables.changes[nibble];
    index16 = updated < 0 ? 0 : (updated > kLastIndex16 ? kLastIndex16 : updated);
    return predictor;
}

}  // namespace

void DecodeAdpcm(const uint8_t* source, uint8_t* destination, uint32_t sample_count, bool eight_bit) {
    int32_t predictor = 0;
    int32_t index16 = 0;
    const uint32_t bytes = sample_count / 2;
    if (eight_bit) {
        for (uint32_t i = 0; i < bytes; ++i) {
            const unsigned byte = source[i];
            *destination++ = static_cast<uint8_t>((Step(predictor, index16, byte >> 4) >> 8) + 0x80);
            *destination++ = static_cast<uint8_t>((Step(predictor, index16, byte & 0xF) >> 8) + 0x80);
        }
        return;
    }
    for (uint32_t i = 0; i < bytes; ++i) {
        const unsigned byte = source[i];
        const uint16_t high = static_cast<uint16_t>(Step(predictor, index16, byte >> 4));
        const uint16_t low = static_cast<uint16_t>(Step(predictor, index16, byte & 0xF));
        destination[0] = static_cast<uint8_t>(high & 0xFF);
        destination[1] = static_cast<uint8_t>(high >> 8);
        destination[2] = static_cast<uint8_t>(low & 0xFF);
        destination[3] = static_cast<uint8_t>(low >> 8);
        destination += 4;
    }
}

}  // namespace vardo
