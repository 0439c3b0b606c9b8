/*
 * Checks the two DataStream kinds, RangeStream over a block of memory and FileStream over a file
 * named by a Windows path. Both keep a position and an error flag, and a failed read, write or
 * move sets the flag. In RangeStream the flag is sticky: once it is set, reads fail even after a
 * seek back into range. The byte order given at construction decides how two-byte tags are read
 * and written. FileStream tests work under a temporary root whose drive_c folder stands for drive
 * C.
 */
#include "engine/runtime/io/data_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_root.h"
#include "tests/support/unprivileged.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;

TEST(RangeStreamTest, ReadsStayWithinTheBlockAndErrorsStick) {
    const uint8_t block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    RangeStream stream(block, sizeof block, kOrderLittleEndian);
    stream.Seek(8);
    // The filler value appears nowhere in the block, so a byte that a failed read had touched
    // would show up.
    uint8_t out[2] = {0xEE, 0xEE};
    EXPECT_TRUE(stream.Read(out, 2));
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], 9);
    EXPECT_EQ(stream.Position(), 10u);
    EXPECT_FALSE(stream.HasError());

    out[0] = 0xEE;
    EXPECT_FALSE(stream.Read(out, 1));
    EXPECT_TRUE(stream.HasError());
    EXPECT_EQ(out[0], 0xEE) << "a failed read copies nothing";
    EXPECT_FALSE(stream.Read(out, 0)) << "after an error even an empty read fails";
    stream.Seek(0);
    EXPECT_FALSE(stream.Read(out, 1)) << "the error outlives a seek";
    EXPECT_FALSE(stream.CanRead(0));
}

TEST(RangeStreamTest, SeekAndSkipBounds) {
    const uint8_t block[10] = {};
    struct Case {
        const char* label;
        void (*move)(DataStream&);
        uint32_t position;
        bool error;
    } cases[] = {
        {"seek to size", [](DataStream& s) { s.Seek(10); }, 10, false},
        {"seek past size", [](DataStream& s) { s.Seek(11); }, 3, true},
        {"skip to size", [](DataStream& s) { s.Skip(7); }, 10, false},
        {"skip past size", [](DataStream& s) { s.Skip(8); }, 3, true},
        {"huge skip", [](DataStream& s) { s.Skip(0xFFFFFFFFu); }, 3, true},
    };
    // The huge skip guards the bounds check against wrapping: 3 + 0xFFFFFFFF is 2 in 32 bits,
    // which would look like a valid position.
    for (const Case& c : cases) {
        RangeStream stream(block, sizeof block, kOrderLittleEndian);
        stream.Seek(3);
        c.move(stream);
        EXPECT_EQ(stream.Position(), c.position) << c.label;
        EXPECT_EQ(stream.HasError(), c.error) << c.label;
    }
}

TEST(RangeStreamTest, WritesNeverGrowTheBlock) {
    uint8_t block[4] = {};
    RangeStream stream(block, sizeof block, kOrderLittleEndian);
    EXPECT_TRUE(stream.Write("abc", 3));
    // One byte is still free after "abc", yet nothing of "de" is stored: a write that does not fit
    // is refused whole.
    EXPECT_FALSE(stream.Write("de", 2));
    EXPECT_TRUE(stream.HasError());
    // The explicit length of 4 makes the comparison include the final zero byte, which the refused
    // write must not have changed.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 4), std::string("abc\0", 4));

    const uint8_t fixed[4] = {1, 2, 3, 4};
    RangeStream read_only(fixed, sizeof fixed, kOrderLittleEndian);
    // There is room for the byte, but the stream was built over a const block and so refuses to
    // write.
    EXPECT_FALSE(read_only.Write("x", 1));
    EXPECT_TRUE(read_only.HasError());
    EXPECT_EQ(fixed[0], 1);
}

TEST(DataStreamTest, TagsInEitherOrder) {
    struct Case {
        uint16_t order;
        uint8_t bytes[2];
        bool accepted;
    } cases[] = {
        {kOrderBigEndian, {0x00, 0x03}, true},
        {kOrderBigEndian, {0x03, 0x00}, false},
        {kOrderLittleEndian, {0x03, 0x00}, true},
        {kOrderLittleEndian, {0x00, 0x03}, false},
        {0x0000, {0x00, 0x03}, true},  // every code but "II" swaps
    };
    for (const Case& c : cases) {
        RangeStream stream(c.bytes, 2, c.order);
        stream.ExpectTag(3);
        EXPECT_EQ(stream.HasError(), !c.accepted) << std::hex << c.order << " " << int(c.bytes[0]);
        // The two bytes are consumed even when the tag does not match.
        EXPECT_EQ(stream.Position(), 2u);

        uint8_t written[2] = {};
        RangeStream out(written, 2, c.order);
        out.WriteTag(3);
        // WriteTag must produce exactly the bytes that ExpectTag accepts in the same order. For
        // the rejected rows the written bytes are the other way round, so the comparison has to be
        // false.
        EXPECT_EQ(written[0] == c.bytes[0] && written[1] == c.bytes[1], c.accepted);
    }
    const uint8_t one[1] = {3};
    // The single byte has the right value for the low half of the tag, but a tag needs two bytes,
    // so a short block is an error and not a match.
    RangeStream truncated(one, 1, kOrderLittleEndian);
    truncated.ExpectTag(3);
    EXPECT_TRUE(truncated.HasError());
}

class FileStreamTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so files made by one test are not seen
    // by another.
    TempRoot root_;
};

TEST_F(FileStreamTest, MissingFileIsCreatedEmpty) {
    // The folder is made first because the test relies on the stream to create the file itself.
    fs::create_directories(root_.DriveC() / "WINDOWS");
    FileStream stream(String("C:\\WINDOWS\\values.dat"), kOrderLittleEndian);
    EXPECT_FALSE(stream.HasError());
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_TRUE(fs::exists(root_.DriveC() / "WINDOWS/values.dat"));
    EXPECT_TRUE(stream.Write("hello", 5));
    EXPECT_EQ(stream.Position(), 5u);
    EXPECT_EQ(stream.Size(), 0u) << "writing does not grow the size";
    char buffer[1];
    EXPECT_FALSE(stream.Read(buffer, 1));
    EXPECT_TRUE(stream.HasError());
}

TEST_F(FileStreamTest, ReadsSeeksAndShortReads) {
    root_.Write("drive_c/data.bin", "0123456789");
    FileStream stream(String("c:\\DATA.BIN"), kOrderBigEndian);
    ASSERT_FALSE(stream.HasError());
    EXPECT_TRUE(stream.IsWritable());
    EXPECT_EQ(stream.Size(), 10u);
    char buffer[8] = {};
    stream.Seek(2);
    // From 2, reading three bytes leads to 5, the skip to 7, and the read of '7' to 8. The failed
    // seek to 11 below leaves it there.
    EXPECT_TRUE(stream.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "234");
    stream.Skip(2);
    EXPECT_TRUE(stream.Read(buffer, 1));
    EXPECT_EQ(buffer[0], '7');
    stream.Seek(11);
    EXPECT_TRUE(stream.HasError());
    EXPECT_EQ(stream.Position(), 8u);

    FileStream second(String("C:\\data.bin"), kOrderBigEndian);
    second.Seek(8);
    EXPECT_FALSE(second.Read(buffer, 5)) << "only two bytes are left";
    EXPECT_TRUE(second.HasError());
    // A short read moves the position by the count asked for, 8 + 5 = 13, past the size of 10. A
    // failed seek, by contrast, leaves it alone.
    EXPECT_EQ(second.Position(), 13u) << "the position advances by the count";
}

TEST_F(FileStreamTest, UnopenablePathLeavesAStreamThatFails) {
    fs::create_directories(root_.DriveC() / "folder");
    // Opening does not throw for an unmapped drive or a folder. The stream exists with its error
    // flag set, so callers have to check HasError.
    for (const char* path : {"Q:\\unmapped.dat", "C:\\folder", ""}) {
        FileStream stream{String(path), kOrderLittleEndian};
        EXPECT_TRUE(stream.HasError()) << path;
        char buffer[1];
        EXPECT_FALSE(stream.Read(buffer, 1));
        EXPECT_FALSE(stream.Write("x", 1));
    }
}

// A file the player may read but not write opens read-only: reads work,
// writes set the error flag and leave the file as it was.
TEST_F(FileStreamTest, ReadOnlyFile) {
    const fs::path file = root_.Write("drive_c/readonly.dat", "abcdef");
    chmod(file.c_str(), 0444);
    // Root ignores permission bits, so the check has to run without those privileges for mode 0444
    // to mean anything. The lambda sums up its findings in one bool, which comes back as the
    // verdict.
    const test_support::ChildVerdict verdict = test_support::RunUnprivileged([] {
        FileStream stream(String("C:\\readonly.dat"), kOrderLittleEndian);
        char buffer[3] = {};
        const bool reads = !stream.HasError() && !stream.IsWritable() && stream.Size() == 6 &&
                           stream.Read(buffer, 3) && std::string(buffer, 3) == "abc";
        // The write has to come last, because it sets the error flag and would spoil the read
        // checks.
        const bool write_refused = !stream.Write("XYZ", 3) && stream.HasError();
        return reads && write_refused;
    });
    if (verdict == test_support::ChildVerdict::kCannotDropPrivileges) GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(verdict, test_support::ChildVerdict::kPassed);
    EXPECT_EQ(TempRoot::Read(file), "abcdef");
}

}  // namespace
}  // namespace vardo
