/*
 * Collects chunks, trailing bytes and header overrides, then lays them out as one RIFF-style
 * stream file. The chaining calls only record what they are given; Build works out the sizes and
 * writes the header, the chunks and the trailing bytes, and WriteTo puts that result on disk. An
 * override replaces just its own field, leaving the other fields at their computed values, so a
 * test can make a file with a single wrong entry.
 */
#include "tests/support/stream_file_builder.h"

#include <fstream>
#include <limits>
#include <stdexcept>

namespace vardo {

namespace {

void AppendId(std::vector<uint8_t>& out, std::string_view id) { out.insert(out.end(), id.begin(), id.end()); }

// The id is copied, so an override does not depend on the caller's text still existing when Build
// runs.
std::string CheckedId(std::string_view id) {
    RequireFourCharacters(id);
    return std::string(id);
}

}  // namespace

StreamFileBuilder& StreamFileBuilder::Rate(uint32_t bytes_per_second) {
    rate_ = bytes_per_second;
    return *this;
}

StreamFileBuilder& StreamFileBuilder::Chunk(std::string_view id, std::span<const uint8_t> body) {
    chunks_.Chunk(id, body);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::Chunk(std::string_view id, std::initializer_list<uint8_t> body) {
    chunks_.Chunk(id, body);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::Chunk(std::string_view id, const FieldWriter& body) {
    chunks_.Chunk(id, body);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::List(std::string_view list_type, const ChunkSequence& chunks) {
    chunks_.List(list_type, chunks);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::Chunks(const ChunkSequence& chunks) {
    chunks_.Chunks(chunks);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::ChunkDeclaringSize(std::string_view id, uint32_t declared_size,
                                                         std::span<const uint8_t> body) {
    chunks_.ChunkDeclaringSize(id, declared_size, body);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::RawData(std::span<const uint8_t> bytes) {
    chunks_.Raw(bytes);
    return *this;
}

// Kept apart from chunks_, so neither the list size nor the RIFF size counts these bytes. Repeated
// calls append.
StreamFileBuilder& StreamFileBuilder::TrailingBytes(std::span<const uint8_t> bytes) {
    trailing_.insert(trailing_.end(), bytes.begin(), bytes.end());
    return *this;
}

StreamFileBuilder& StreamFileBuilder::OverrideFileId(std::string_view id) {
    file_id_ = CheckedId(id);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::OverrideFormType(std::string_view id) {
    form_type_ = CheckedId(id);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::OverrideRateChunkId(std::string_view id) {
    rate_chunk_id_ = CheckedId(id);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::OverrideListId(std::string_view id) {
    list_id_ = CheckedId(id);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::OverrideListType(std::string_view id) {
    list_type_ = CheckedId(id);
    return *this;
}

StreamFileBuilder& StreamFileBuilder::OverrideRiffSize(uint32_t size) {
    riff_size_ = size;
    return *this;
}

StreamFileBuilder& StreamFileBuilder::OverrideRateChunkSize(uint32_t size) {
    rate_chunk_size_ = size;
    return *this;
}

StreamFileBuilder& StreamFileBuilder::OverrideListSize(uint32_t size) {
    list_size_ = size;
    return *this;
}

// Where the list's data ends in the file, trailing bytes excluded. The sum is checked before it is
// narrowed, because the header's size fields hold 32 bits.
uint32_t StreamFileBuilder::DataEnd() const {
    const size_t end = stream_header::kSize + chunks_.ByteCount();
    if (end > std::numeric_limits<uint32_t>::max()) throw std::length_error("a stream holds at most 4 GB");
    return static_cast<uint32_t>(end);
}

// The size the LIST header declares, which an override can make differ from the real one. Without
// chunks or an override it is 4, for the list type alone.
uint32_t StreamFileBuilder::ListSize() const {
    // The list type and the chunks: everything from offset 32 to the data's end.
    return list_size_.value_or(DataEnd() - static_cast<uint32_t>(stream_header::kListTypeOffset));
}

std::vector<ChunkPlacement> StreamFileBuilder::Placements() const {
    std::vector<ChunkPlacement> placements = chunks_.Placements();
    for (ChunkPlacement& placement : placements) {
        // The sequence counts from its own first byte; adding the header's size turns both ends
        // into file offsets.
        placement.start += stream_header::kSize;
        placement.end += stream_header::kSize;
    }
    return placements;
}

std::vector<uint8_t> StreamFileBuilder::Build() const {
    // Computed apart from ListSize, so that an overridden list size does not also change the RIFF
    // size. Without chunks it is 4, and the RIFF size is 4 + 12 + 8 + 4 = 28: the 36 header bytes
    // less the file id and the size field itself.
    const uint32_t true_list_size = DataEnd() - static_cast<uint32_t>(stream_header::kListTypeOffset);
    std::vector<uint8_t> out;
    out.reserve(DataEnd() + trailing_.size());
    // The default id announces the byte order, which every number in the header then follows.
    AppendId(out, file_id_.value_or(order_ == ByteOrder::LittleEndian ? "RIFF" : "RIFX"));
    // Form type, rate chunk and LIST header come before the list's own bytes.
    AppendUInt32(out, order_, riff_size_.value_or(4 + 12 + 8 + true_list_size));
    AppendId(out, form_type_.value_or("YLMS"));
    AppendId(out, rate_chunk_id_.value_or("rate"));
    // The size of the rate value alone. Overriding it changes the declaration only; the four rate
    // bytes still follow.
    AppendUInt32(out, order_, rate_chunk_size_.value_or(4));
    AppendUInt32(out, order_, rate_);
    AppendId(out, list_id_.value_or("LIST"));
    AppendUInt32(out, order_, ListSize());
    AppendId(out, list_type_.value_or("data"));
    const std::vector<uint8_t> chunks = chunks_.Bytes();
    out.insert(out.end(), chunks.begin(), chunks.end());
    out.insert(out.end(), trailing_.begin(), trailing_.end());
    return out;
}

void StreamFileBuilder::WriteTo(const std::filesystem::path& path) const { WriteBytesToFile(path, Build()); }

void WriteBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot create " + path.string());
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a failed write, on a full disk for instance, may
    // show only now; the stream is therefore tested after the close.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vardo
