/*
 * Keeps a stream header as its raw bytes and decodes fields from them on request, so nothing has
 * to be kept in step. The leading file id selects the byte order for every number read or written,
 * and the validity check compares the ids before it judges the list size.
 */
#include "engine/runtime/streams/stream_header.h"

#include "engine/runtime/io/data_stream.h"
#include "engine/runtime/core/exceptions.h"

namespace vardo {

namespace {

constexpr uint32_t kFileIdOffset = 0;
constexpr uint32_t kFormTypeOffset = 8;
constexpr uint32_t kRateChunkOffset = 12;
constexpr uint32_t kRateOffset = 20;
constexpr uint32_t kListOffset = 24;
constexpr uint32_t kListSizeOffset = 28;
constexpr uint32_t kListTypeOffset = 32;

}  // namespace

FourCC StreamHeader::IdAt(uint32_t offset) const {
    return FourCC(static_cast<char>(bytes_[offset]), static_cast<char>(bytes_[offset + 1]),
                  static_cast<char>(bytes_[offset + 2]), static_cast<char>(bytes_[offset + 3]));
}

// The id fields skip this step, being compared byte by byte in file order. In little-endian order
// the bytes 00 58 02 00 give 0x00025800, or 153600.
uint32_t StreamHeader::NumberAt(uint32_t offset) const {
    uint32_t value = 0;
    const bool little = OrderCode() == kOrderLittleEndian;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t shift = little ? 8 * i : 8 * (3 - i);
        value |= static_cast<uint32_t>(bytes_[offset + i]) << shift;
    }
    return value;
}

// The file id must already be in place, since it decides the order of the bytes written here.
void StreamHeader::SetListSize(uint32_t size) {
    const bool little = OrderCode() == kOrderLittleEndian;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t shift = little ? 8 * i : 8 * (3 - i);
        bytes_[kListSizeOffset + i] = static_cast<uint8_t>(size >> shift);
    }
}

// Any id other than kRiff counts as big-endian, even an invalid one, so a number means something
// only once IsValid holds.
uint16_t StreamHeader::OrderCode() const {
    return IdAt(kFileIdOffset) == kRiff ? kOrderLittleEndian : kOrderBigEndian;
}

uint32_t StreamHeader::Rate() const { return NumberAt(kRateOffset); }

uint32_t StreamHeader::ListSize() const { return NumberAt(kListSizeOffset); }

bool StreamHeader::IsValid() const {
    const FourCC file_id = IdAt(kFileIdOffset);
    if (file_id != kRiff && file_id != kRifx) return false;
    if (IdAt(kFormTypeOffset) != kFormType || IdAt(kRateChunkOffset) != kRateChunk) return false;
    if (IdAt(kListOffset) != kList || IdAt(kListTypeOffset) != kDataList) return false;
    // The list holds at least its own type; a smaller size would put the
    // data's end before its start. And the end must be a 32-bit position.
    const uint32_t list_size = ListSize();
    // The size counts from offset 32, so the data ends at 32 + list_size: a size of 4 ends at 36,
    // an empty stream.
    return list_size >= 4 && list_size <= UINT32_MAX - (kSize - 4);
}

void StreamHeader::Check() const {
    if (!IsValid()) throw EX_StreamHeaderInvalidHeader();
}

}  // namespace vardo
