#pragma once
// A mask file: the record of one mask, little-endian, in the order
//   int32 x, int32 y, int32 height, int32 width,
//   int16 words per row, int16 widest word,
//   words per row x height words of 32 bits, row after row,
// with no signature and no length, stored as a text file of the old C
// library: each byte 0x0A of the record is written as 0x0D 0x0A, and on
// reading only that pair turns back into 0x0A (a lone 0x0D, or 0x1A, is
// data like any other byte).
//
// The file is untrusted: a record whose sides are negative or above
// kMaxHitMaskSide, whose words per row are not those its width needs, or
// whose words the file does not hold, is refused, before anything of its
// announced size is allocated.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "title/race/collision/hit_mask.h"

namespace vardo {

inline constexpr int32_t kMaxHitMaskSide = 4096;
// The record's fields before its words.
inline constexpr size_t kHitMaskHeaderBytes = 20;

// The mask of the file's bytes as stored; none for a refused record.
// Bytes after the words are not read.
std::optional<HitMask> ParseHitMaskFile(std::span<const uint8_t> stored);
// The bytes of the mask's record as the file stores them; empty for a mask
// without bits.
std::vector<uint8_t> HitMaskFileBytes(const HitMask& mask);

// None when the file does not open or its record is refused.
std::optional<HitMask> ReadHitMaskFile(std::string_view path);
// False for a mask without bits, or when the file was not written whole.
bool WriteHitMaskFile(std::string_view path, const HitMask& mask);

}  // namespace vardo
