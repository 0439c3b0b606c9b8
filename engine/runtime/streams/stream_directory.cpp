/*
 * Resolves a stream id in two steps: its own entry gives the file id and offset, then the file
 * name table turns that file id into a full name. The table is held by reference and must outlive
 * the directory. Entries come from the title's records or are added singly, and both kinds share
 * one vector.
 */
#include "engine/runtime/streams/stream_directory.h"

#include <algorithm>

#include "engine/runtime/streams/file_name_table.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

StreamDirectory* the_directory = nullptr;

}  // namespace

StreamDirectory::StreamDirectory(const FileNameTable& files) : files_(files) { entries_.reserve(50); }

StreamDirectory* StreamDirectory::Instance() { return the_directory; }

void StreamDirectory::SetInstance(StreamDirectory* directory) { the_directory = directory; }

void StreamDirectory::ReadStreamDirectory(TypedStream& reader) {
    for (;;) {
        int16_t marker = 0;
        reader.ReadInt16(marker);
        if (reader.HasError() || marker == 0) return;
        int16_t skipped = 0;
        int16_t stream_id = 0;
        int16_t file_id = 0;
        int32_t offset = 0;
        reader.ReadInt16(skipped).ReadInt16(stream_id).ReadInt16(skipped).ReadInt16(file_id);
        reader.ReadInt16(skipped).ReadInt32(offset);
        // Checked once all fields are read, so a record cut off halfway adds no entry.
        if (reader.HasError()) return;
        const auto id = static_cast<uint16_t>(stream_id);
        AddStream(id, static_cast<uint16_t>(file_id), static_cast<uint32_t>(offset));
        // Records need not come in id order: after 7 then 3 the highest stays 7.
        highest_stream_id_ = std::max(highest_stream_id_, id);
    }
}

// Leaves the highest id alone; only reading records and NextStreamId raise it.
void StreamDirectory::AddStream(uint16_t stream_id, uint16_t file_id, uint32_t offset) {
    entries_.push_back(Entry{stream_id, file_id, offset});
}

int StreamDirectory::RemoveStream(uint16_t stream_id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [stream_id](const Entry& e) { return e.stream_id == stream_id; });
    if (it == entries_.end()) return 1;
    entries_.erase(it);
    return 0;
}

// Raises first, then returns: with 41 as the highest, the result is 42 and the next call gives 43.
uint16_t StreamDirectory::NextStreamId() { return ++highest_stream_id_; }

int StreamDirectory::Lookup(uint16_t stream_id, uint32_t& offset, uint16_t& file_id, std::string& file_name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [stream_id](const Entry& e) { return e.stream_id == stream_id; });
    if (it == entries_.end()) return 1;
    // The name is resolved before the other outputs are written, so offset and file id keep their
    // old values on failure.
    if (files_.GetFileName(it->file_id, file_name, true) != 0) return 1;
    offset = it->offset;
    file_id = it->file_id;
    return 0;
}

}  // namespace vardo
