#pragma once
// The two title-header records that say where streams lie: the file table
// (file id to file name) and the stream directory (stream id to file id and
// byte offset). Each entry opens with a non-zero int16 marker, each value is
// preceded by an int16 field that readers skip, and a zero marker ends the
// record.

#include <cstdint>
#include <span>
#include <string>

#include "tests/support/field_writer.h"

namespace vardo {

struct FileTableEntry {
    int16_t file_id = 0;
    std::string name;  // relative to the title's data folder
};

struct StreamDirectoryEntry {
    int16_t stream_id = 0;
    int16_t file_id = 0;
    uint32_t offset = 0;  // of the stream's first byte in its file
};

// What the builders put in the fields readers skip: not 0, and unlike any id
// a test would choose, so a reader that takes the wrong field shows it.
inline constexpr int16_t kSkippedTableField = 0x5A5A;

// Per entry: marker 1, skipped, file id, skipped, name length, the name as a
// text field (tag 10). Then the end marker 0.
void WriteFileTable(FieldWriter& out, std::span<const FileTableEntry> entries);

// Per entry: marker 1, skipped, stream id, skipped, file id, skipped, the
// offset as an int32 field. Then the end marker 0.
void WriteStreamDirectory(FieldWriter& out, std::span<const StreamDirectoryEntry> entries);

}  // namespace vardo
