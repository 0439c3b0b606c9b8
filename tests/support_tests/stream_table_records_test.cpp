/*
 * Writes the two lookup tables that lead from a stream id to a place in a file, and compares them
 * with hand-made bytes. An entry begins with the marker 1, and a 0 in the marker's place ends the
 * table. Skipped words hold 0x5A5A, so they stand out from real values.
 */
#include "tests/support/stream_table_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(StreamTableRecordsTest, FileTableEntryAndEnd) {
    const FileTableEntry entries[] = {{3, "a.stm"}};
    FieldWriter writer(ByteOrder::LittleEndian);
    // The name length 5 appears twice, once as an int16 and once inside the text field with tag
    // 10.
    WriteFileTable(writer, entries);
    const Bytes expected = {
        0x03, 0x00, 0x01, 0x00,  // marker
        0x03, 0x00, 0x5A, 0x5A,  // skipped
        0x03, 0x00, 0x03, 0x00,  // file id 3
        0x03, 0x00, 0x5A, 0x5A,  // skipped
        0x03, 0x00, 0x05, 0x00,  // name length 5
        0x0A, 0x00, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00, 'a', '.', 's', 't', 'm',
        0x03, 0x00, 0x00, 0x00,  // end marker
    };
    EXPECT_EQ(writer.Bytes(), expected);
}

TEST(StreamTableRecordsTest, StreamDirectoryEntryAndEnd) {
    // The entry gives stream 57, file 3 and the offset. The offset's four bytes all differ, so a
    // wrong order would show.
    const StreamDirectoryEntry entries[] = {{57, 3, 0x00010203}};
    FieldWriter writer(ByteOrder::BigEndian);
    WriteStreamDirectory(writer, entries);
    const Bytes expected = {
        0x00, 0x03, 0x00, 0x01,  // marker
        0x00, 0x03, 0x5A, 0x5A,  // skipped
        0x00, 0x03, 0x00, 0x39,  // stream id 57
        0x00, 0x03, 0x5A, 0x5A,  // skipped
        0x00, 0x03, 0x00, 0x03,  // file id 3
        0x00, 0x03, 0x5A, 0x5A,  // skipped
        0x00, 0x04, 0x00, 0x01, 0x02, 0x03,  // offset
        0x00, 0x03, 0x00, 0x00,  // end marker
    };
    EXPECT_EQ(writer.Bytes(), expected);
}

}  // namespace
}  // namespace vardo
