/*
 * Tests the two lookup tables behind stream access: one maps file ids to names, the other maps
 * stream ids to a file id and an offset. Binary tables are written with a field writer, read back
 * through a reader of the same byte order, and then queried. A stream lookup goes through the
 * directory to the file name table, and there the global data path prefix is put in front of
 * relative names. Damaged tables, repeated ids and names that lead out of the data folder are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/streams/file_name_table.h"
#include "engine/runtime/streams/stream_directory.h"
#include "engine/runtime/io/typed_stream.h"
#include "tests/support/field_writer.h"
#include "tests/support/stream_table_records.h"

namespace vardo {
namespace {

// Restores "no prefix" whatever a test set.
class DataPrefixScope {
public:
    explicit DataPrefixScope(const char* prefix) { SetDataPathPrefix(prefix); }
    ~DataPrefixScope() { SetDataPathPrefix(nullptr); }
};

// Folds the result code and the name into one string. The name starts as "untouched", so
// "<missing:>" means that GetFileName both returned nonzero and emptied its output.
std::string NameOf(const FileNameTable& files, uint16_t id, bool full) {
    std::string name = "untouched";
    return files.GetFileName(id, name, full) == 0 ? name : "<missing:" + name + ">";
}

TEST(FileNameTableTest, ReadsTheTitleFileTableAsRelativeNames) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        FieldWriter record(order);
        const std::vector<FileTableEntry> entries = {{3, "movies.stm"}, {4, "SOUNDS\\Big.stm"}, {3, "hidden.stm"}};
        WriteFileTable(record, entries);
        record.Int16(77);  // after the end marker: not read
        const std::vector<uint8_t> bytes = record.Bytes();
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(order));

        FileNameTable files;
        files.ReadFileTable(reader);
        EXPECT_FALSE(reader.HasError());
        EXPECT_EQ(files.Count(), 3u);
        // The prefix is set after the table was read, so it cannot have been stored with the
        // names. It is joined on when a full name is asked for.
        DataPrefixScope prefix("D:\\DATA\\");
        EXPECT_EQ(NameOf(files, 3, false), "movies.stm");  // the earlier entry hides the later one
        EXPECT_EQ(NameOf(files, 3, true), "D:\\DATA\\movies.stm");
        EXPECT_EQ(NameOf(files, 4, true), "D:\\DATA\\SOUNDS\\Big.stm");
        EXPECT_EQ(NameOf(files, 5, true), "<missing:>");
    }
}

TEST(FileNameTableTest, DamagedOrTruncatedTableEndsWithoutLooping) {
    FieldWriter good(ByteOrder::LittleEndian);
    const std::vector<FileTableEntry> one = {{3, "a.stm"}};
    WriteFileTable(good, one);
    std::vector<uint8_t> bytes = good.Bytes();
    bytes.resize(bytes.size() - 2);  // the end marker's value is cut off
    {
        FileNameTable files;
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), 0x4949);
        files.ReadFileTable(reader);
        // The entry read before the cut is kept although the reader ends in an error. That error
        // has to stop the loop, because the end marker never arrives whole.
        EXPECT_EQ(files.Count(), 1u);
        EXPECT_TRUE(reader.HasError());
    }
    {
        // A name longer than the length field says is refused, not copied.
        FieldWriter lying(ByteOrder::LittleEndian);
        lying.Int16(1).Int16(kSkippedTableField).Int16(7).Int16(kSkippedTableField).Int16(2).CString("far too long");
        lying.Int16(0);
        const std::vector<uint8_t> lie = lying.Bytes();
        FileNameTable files;
        DataReader reader(lie.data(), static_cast<uint32_t>(lie.size()), 0x4949);
        files.ReadFileTable(reader);
        EXPECT_EQ(files.Count(), 0u);
    }
}

TEST(FileNameTableTest, NamesThatWouldLeaveTheDataFolderAreRefused) {
    DataPrefixScope prefix("/cd/data/");
    FileNameTable files;
    // What counts is where the path leads, with both kinds of slash as separators. "a/../b.stm"
    // goes down one level and back up, which stays inside, while "a\..\..\secret" goes down one
    // and up two. Absolute paths, drive letters and the empty name are refused too.
    const char* const inside[] = {"boot.stm", "movies\\intro.stm", "a/../b.stm", ".\\x.stm"};
    const char* const outside[] = {"..\\secret", "a\\..\\..\\secret", "C:\\WINDOWS\\win.ini", "\\etc\\passwd",
                                   "/etc/passwd", "..", ""};
    uint16_t id = 1;
    for (const char* name : inside) {
        files.AddFile(id, name, true);
        // Accepted names are appended to the prefix as written: backslashes are not turned round
        // and the dots are not resolved.
        EXPECT_EQ(NameOf(files, id, true), std::string("/cd/data/") + name) << name;
        ++id;
    }
    for (const char* name : outside) {
        files.AddFile(id, name, true);
        EXPECT_EQ(NameOf(files, id, true), "<missing:>") << name;
        EXPECT_EQ(NameOf(files, id, false), name) << "the bare name is still known";
        ++id;
    }
    // A name that is not relative to the data folder stands as it is.
    files.AddFile(100, "/tmp/private/qkw1.tmp", false);
    EXPECT_EQ(NameOf(files, 100, true), "/tmp/private/qkw1.tmp");
}

TEST(FileNameTableTest, EditingEntriesAndDynamicIds) {
    FileNameTable files;
    // Dynamic ids come from a counter that starts at 10000 and moves on with each call, although
    // no entry is added here.
    EXPECT_EQ(files.NextDynamicFileId(), 10000);
    EXPECT_EQ(files.NextDynamicFileId(), 10001);

    files.ReplaceFile(3, "never.stm", false);  // no entry 3: nothing happens
    EXPECT_EQ(files.Count(), 0u);

    files.AddFile(3, "first.stm", true);
    files.AddFile(4, "other.stm", true);
    // The flag is replaced along with the name. Entry 3 was relative, and an absolute path would
    // be refused under that flag.
    files.ReplaceFile(3, "/opt/installed/data.stm", false);
    EXPECT_EQ(files.Count(), 2u);
    EXPECT_EQ(NameOf(files, 3, true), "/opt/installed/data.stm");

    EXPECT_EQ(files.RemoveFile(3), 0);
    EXPECT_EQ(files.RemoveFile(3), 1);
    EXPECT_EQ(NameOf(files, 3, false), "<missing:>");
}

TEST(StreamDirectoryTest, ReadsTheDirectoryAndLooksStreamsUp) {
    DataPrefixScope prefix("/cd/");
    FileNameTable files;
    files.AddFile(1, "boot.stm", true);
    files.AddFile(9, "big.stm", true);
    // The directory finds file names through this table, so the table is declared first and
    // outlives it.
    StreamDirectory directory(files);
    directory.AddStream(1, 1, 0);

    FieldWriter record(ByteOrder::BigEndian);
    // These entries join stream 1, which was added by hand. Id 12 appears twice with different
    // files, and 13 names file 8, which the name table lacks, so looking it up fails although the
    // stream is listed.
    const std::vector<StreamDirectoryEntry> entries = {{57, 9, 0x12345678}, {12, 9, 40}, {12, 1, 99}, {13, 8, 0}};
    WriteStreamDirectory(record, entries);
    const std::vector<uint8_t> bytes = record.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), 0x4D4D);
    directory.ReadStreamDirectory(reader);
    EXPECT_FALSE(reader.HasError());

    uint32_t offset = 0;
    uint16_t file_id = 0;
    std::string name;
    ASSERT_EQ(directory.Lookup(57, offset, file_id, name), 0);
    EXPECT_EQ(offset, 0x12345678u);
    EXPECT_EQ(file_id, 9);
    EXPECT_EQ(name, "/cd/big.stm");
    ASSERT_EQ(directory.Lookup(12, offset, file_id, name), 0);
    EXPECT_EQ(offset, 40u);  // the first entry of a repeated id wins
    EXPECT_EQ(directory.Lookup(13, offset, file_id, name), 1) << "its file is not in the table";
    EXPECT_EQ(directory.Lookup(2, offset, file_id, name), 1);

    // New ids follow the highest one known, here 57, although smaller ids were read after it. The
    // second call gives 59 without stream 58 having been added.
    EXPECT_EQ(directory.NextStreamId(), 58);
    EXPECT_EQ(directory.NextStreamId(), 59);
    EXPECT_EQ(directory.RemoveStream(12), 0);
    // Only the first entry for 12 was removed, so the one at offset 99, hidden until now, is
    // found.
    ASSERT_EQ(directory.Lookup(12, offset, file_id, name), 0);
    EXPECT_EQ(offset, 99u);
    EXPECT_EQ(directory.RemoveStream(4), 1);
}

TEST(StreamDirectoryTest, TruncatedDirectoryKeepsTheWholeRecordsOnly) {
    FieldWriter record(ByteOrder::LittleEndian);
    const std::vector<StreamDirectoryEntry> entries = {{5, 1, 10}, {6, 1, 20}};
    WriteStreamDirectory(record, entries);
    std::vector<uint8_t> bytes = record.Bytes();
    bytes.resize(bytes.size() - 6);  // into the second record's offset
    FileNameTable files;
    StreamDirectory directory(files);
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), 0x4949);
    directory.ReadStreamDirectory(reader);
    // Stream 6 was cut short and must change neither the count nor the highest id, or new ids
    // would follow a stream that is not there.
    EXPECT_EQ(directory.Count(), 1u);
    EXPECT_EQ(directory.HighestStreamId(), 5);
}

}  // namespace
}  // namespace vardo
