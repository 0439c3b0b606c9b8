/*
 * Builds a run of chunks in bytes_ and, beside it, a record in placements_ of where each header
 * was written. The Chunk overloads all end in the span version, which List also uses to wrap
 * another sequence as one body. Every header goes through AppendHeader, so the two vectors stay in
 * step; Raw adds bytes and no placement.
 */
#include "tests/support/chunk_sequence.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace vardo {

namespace {

uint32_t SizeAsUInt32(size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) throw std::length_error("a chunk size holds 32 bits");
    return static_cast<uint32_t>(size);
}

}  // namespace

void RequireFourCharacters(std::string_view id) {
    if (id.size() != 4) {
        throw std::invalid_argument("a four-character id has four characters: \"" + std::string(id) + "\"");
    }
}

// The id is checked before bytes_ changes, so a wrong id leaves the sequence as it was.
void ChunkSequence::AppendHeader(std::string_view id, uint32_t declared_size) {
    RequireFourCharacters(id);
    const uint64_t start = bytes_.size();
    bytes_.insert(bytes_.end(), id.begin(), id.end());
    AppendUInt32(bytes_, order_, declared_size);
    // The 64-bit start widens the whole sum, so a huge declared size does not wrap. At start 0, a
    // size of 5 ends at 0 + 8 + 5 + 1 = 14.
    const uint64_t end = start + 8 + declared_size + (declared_size & 1u);
    placements_.push_back(ChunkPlacement{std::string(id), start, declared_size, end});
}

ChunkSequence& ChunkSequence::Chunk(std::string_view id, std::span<const uint8_t> body) {
    // Copied first: the body may be a view of this sequence's own bytes.
    const std::vector<uint8_t> copy(body.begin(), body.end());
    AppendHeader(id, SizeAsUInt32(copy.size()));
    bytes_.insert(bytes_.end(), copy.begin(), copy.end());
    // Matches the pad that AppendHeader already counted in the placement's end.
    if (copy.size() % 2 != 0) bytes_.push_back(0);
    return *this;
}

ChunkSequence& ChunkSequence::Chunk(std::string_view id, std::initializer_list<uint8_t> body) {
    return Chunk(id, std::span<const uint8_t>(body.begin(), body.size()));
}

ChunkSequence& ChunkSequence::Chunk(std::string_view id, const FieldWriter& body) {
    return Chunk(id, body.Bytes());
}

ChunkSequence& ChunkSequence::List(std::string_view list_type, const ChunkSequence& chunks) {
    RequireFourCharacters(list_type);
    // The inner headers are already encoded and are copied as they stand, so a mixed order could
    // not be put right here.
    if (chunks.order_ != order_) throw std::invalid_argument("a list's chunks are in the order of the list");
    std::vector<uint8_t> body(list_type.begin(), list_type.end());
    // The type counts in the list's size: 12 bytes of chunks make a body of 16. The inner
    // placements are not carried over.
    body.insert(body.end(), chunks.bytes_.begin(), chunks.bytes_.end());
    return Chunk("LIST", body);
}

ChunkSequence& ChunkSequence::Chunks(const ChunkSequence& chunks) {
    if (chunks.order_ != order_) throw std::invalid_argument("appended chunks must be in the same order");
    // Taken before the insert, as the shift for the copied placements: after 14 bytes, a chunk
    // that started at 0 starts at 14.
    const uint64_t base = bytes_.size();
    // Copied first: the other sequence may be this one.
    const std::vector<uint8_t> bytes = chunks.bytes_;
    const std::vector<ChunkPlacement> placements = chunks.placements_;
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    for (ChunkPlacement placement : placements) {
        placement.start += base;
        placement.end += base;
        placements_.push_back(placement);
    }
    return *this;
}

// The placement follows the declared size, not the bytes written: 100 declared with 3 given
// records an end of start + 108, while the next append begins at start + 11.
ChunkSequence& ChunkSequence::ChunkDeclaringSize(std::string_view id, uint32_t declared_size,
                                                 std::span<const uint8_t> body) {
    const std::vector<uint8_t> copy(body.begin(), body.end());
    AppendHeader(id, declared_size);
    bytes_.insert(bytes_.end(), copy.begin(), copy.end());
    return *this;
}

ChunkSequence& ChunkSequence::Raw(std::span<const uint8_t> bytes) {
    const std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    bytes_.insert(bytes_.end(), copy.begin(), copy.end());
    return *this;
}

}  // namespace vardo
