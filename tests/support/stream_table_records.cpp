/*
 * Appends the file table and the stream directory to the caller's writer, entries in the order
 * given and duplicate ids kept.
 */
#include "tests/support/stream_table_records.h"

#include <limits>
#include <stdexcept>

namespace vardo {

void WriteFileTable(FieldWriter& out, std::span<const FileTableEntry> entries) {
    for (const FileTableEntry& entry : entries) {
        // Keeps the cast below in range: 32767 characters pass, 32768 would become -32768.
        if (entry.name.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
            throw std::length_error("a file name's length is an int16 field");
        }
        out.Int16(1).Int16(kSkippedTableField).Int16(entry.file_id);
        out.Int16(kSkippedTableField).Int16(static_cast<int16_t>(entry.name.size())).CString(entry.name);
    }
    out.Int16(0);
}

void WriteStreamDirectory(FieldWriter& out, std::span<const StreamDirectoryEntry> entries) {
    for (const StreamDirectoryEntry& entry : entries) {
        out.Int16(1).Int16(kSkippedTableField).Int16(entry.stream_id);
        out.Int16(kSkippedTableField).Int16(entry.file_id);
        // From 0x80000000 up the int32 is negative but keeps the same 32 bits.
        out.Int16(kSkippedTableField).Int32(static_cast<int32_t>(entry.offset));
    }
    out.Int16(0);
}

}  // namespace vardo
