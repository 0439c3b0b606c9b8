#pragma once
// Builds one stream file: a "RIFF" (little-endian) or "RIFX" (big-endian)
// file of form "YLMS" with a "rate" chunk holding the data rate and a LIST of
// type "data" holding the chunks:
//
//   offset  0  "RIFF" or "RIFX"
//           4  RIFF size: every byte after this field up to the list's end
//           8  "YLMS"
//          12  "rate", 16: its size (4), 20: the rate in bytes per second
//          24  "LIST", 28: LIST size: bytes from offset 32 to the list's end
//          32  "data"
//          36  the chunks
//
// Every header field can be overridden for tests of bad headers.
//
//   StreamFileBuilder(ByteOrder::BigEndian).Rate(153600).Chunk("ABCD", {1, 2, 3}).WriteTo(path);

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/byte_order.h"
#include "tests/support/chunk_sequence.h"
#include "tests/support/field_writer.h"

namespace vardo {

// Offsets of the stream header's fields, from the stream's first byte.
namespace stream_header {
inline constexpr size_t kFileIdOffset = 0;
inline constexpr size_t kRiffSizeOffset = 4;
inline constexpr size_t kFormTypeOffset = 8;
inline constexpr size_t kRateChunkIdOffset = 12;
inline constexpr size_t kRateChunkSizeOffset = 16;
inline constexpr size_t kRateOffset = 20;
inline constexpr size_t kListIdOffset = 24;
inline constexpr size_t kListSizeOffset = 28;
inline constexpr size_t kListTypeOffset = 32;
inline constexpr size_t kSize = 36;  // the first chunk starts here
}  // namespace stream_header

class StreamFileBuilder {
public:
    explicit StreamFileBuilder(ByteOrder order) : order_(order), chunks_(order) {}

    ByteOrder Order() const { return order_; }

    // Bytes per second at which the stream is fed; 0 (the default) means as fast as possible.
    StreamFileBuilder& Rate(uint32_t bytes_per_second);

    // Chunks of the data list, as ChunkSequence writes them.
    StreamFileBuilder& Chunk(std::string_view id, std::span<const uint8_t> body);
    StreamFileBuilder& Chunk(std::string_view id, std::initializer_list<uint8_t> body);
    StreamFileBuilder& Chunk(std::string_view id, const FieldWriter& body);
    StreamFileBuilder& List(std::string_view list_type, const ChunkSequence& chunks);
    StreamFileBuilder& Chunks(const ChunkSequence& chunks);
    StreamFileBuilder& ChunkDeclaringSize(std::string_view id, uint32_t declared_size, std::span<const uint8_t> body);
    StreamFileBuilder& RawData(std::span<const uint8_t> bytes);

    // Bytes after the list's end: the file goes on, the stream does not.
    StreamFileBuilder& TrailingBytes(std::span<const uint8_t> bytes);

    // Header fields written in place of the right ones, for tests of bad headers.
    // The four-character ones take exactly four characters.
    StreamFileBuilder& OverrideFileId(std::string_view id);  // "RIFF" / "RIFX"
    StreamFileBuilder& OverrideFormType(std::string_view id);
    StreamFileBuilder& OverrideRateChunkId(std::string_view id);
    StreamFileBuilder& OverrideListId(std::string_view id);
    StreamFileBuilder& OverrideListType(std::string_view id);
    StreamFileBuilder& OverrideRiffSize(uint32_t size);
    StreamFileBuilder& OverrideRateChunkSize(uint32_t size);
    StreamFileBuilder& OverrideListSize(uint32_t size);

    // The LIST size the header will hold (an override, if one was given).
    uint32_t ListSize() const;
    // Where the stream's data ends, counted from its first byte: 36 plus the
    // chunk bytes, pad bytes included.
    uint32_t DataEnd() const;
    // The chunks written so far, at their positions in the stream.
    std::vector<ChunkPlacement> Placements() const;

    std::vector<uint8_t> Build() const;
    void WriteTo(const std::filesystem::path& path) const;

private:
    ByteOrder order_;
    uint32_t rate_ = 0;
    ChunkSequence chunks_;
    std::vector<uint8_t> trailing_;
    std::optional<std::string> file_id_, form_type_, rate_chunk_id_, list_id_, list_type_;
    std::optional<uint32_t> riff_size_, rate_chunk_size_, list_size_;
};

// Writes the bytes as the whole content of the file; a failure throws std::runtime_error.
void WriteBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vardo
