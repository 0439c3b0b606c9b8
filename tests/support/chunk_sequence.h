#pragma once
// A run of chunks as they lie in a stream's data list: each chunk is its
// four-character id, its body size in the sequence's byte order, the body,
// and one pad byte after a body of odd size (the pad is not counted in the
// size). Zero is written as the pad byte.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/byte_order.h"
#include "tests/support/field_writer.h"

namespace vardo {

// Where one chunk lies, from the header's own numbers.
struct ChunkPlacement {
    std::string id;
    // 64 bits, so a header that declares a huge size still gives its true end.
    uint64_t start = 0;      // first byte of the chunk's header
    uint32_t body_size = 0;  // the size its header declares
    uint64_t end = 0;        // just after the declared body and its pad byte: where the next chunk starts

    bool operator==(const ChunkPlacement&) const = default;
};

class ChunkSequence {
public:
    explicit ChunkSequence(ByteOrder order) : order_(order) {}

    ByteOrder Order() const { return order_; }

    // Ids must have exactly four characters (any bytes); anything else throws
    // std::invalid_argument.
    ChunkSequence& Chunk(std::string_view id, std::span<const uint8_t> body);
    ChunkSequence& Chunk(std::string_view id, std::initializer_list<uint8_t> body);
    ChunkSequence& Chunk(std::string_view id, const FieldWriter& body);
    // A chunk "LIST" whose body is the list type followed by the given chunks.
    // The chunks must be in this sequence's byte order.
    ChunkSequence& List(std::string_view list_type, const ChunkSequence& chunks);
    // Appends every chunk of another sequence of the same byte order.
    ChunkSequence& Chunks(const ChunkSequence& chunks);

    // For malformed data: a header that declares `declared_size` followed by
    // exactly the given bytes and no pad byte, whatever the sizes.
    ChunkSequence& ChunkDeclaringSize(std::string_view id, uint32_t declared_size, std::span<const uint8_t> body);
    // Bytes copied as they stand, such as a cut-off chunk header.
    ChunkSequence& Raw(std::span<const uint8_t> bytes);

    // The chunks written so far, counted from the sequence's first byte.
    const std::vector<ChunkPlacement>& Placements() const { return placements_; }
    size_t ByteCount() const { return bytes_.size(); }
    std::vector<uint8_t> Bytes() const { return bytes_; }

private:
    void AppendHeader(std::string_view id, uint32_t declared_size);

    ByteOrder order_;
    std::vector<uint8_t> bytes_;
    std::vector<ChunkPlacement> placements_;
};

// Checks that id has four characters; throws std::invalid_argument otherwise.
void RequireFourCharacters(std::string_view id);

}  // namespace vardo
