// Whole files put together in memory and written in one piece: BufferStream
// and ReplaceFileContents.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/runtime/io/data_stream.h"
#include "engine/runtime/io/file_system.h"
#include "engine/runtime/io/typed_stream.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;

TEST(BufferStreamTest, GrowsAsItIsWrittenAndReadsBack) {
    auto stream = std::make_unique<BufferStream>(kOrderBigEndian);
    // The reference is taken before the move because the typed stream owns the object afterwards.
    // It stays valid for as long as fields lives.
    BufferStream& buffer = *stream;
    TypedStream fields(std::move(stream));
    fields.WriteInt16(0x0102).WriteString(String("ab"));
    EXPECT_FALSE(fields.HasError());
    // Tag 3 and the value 0x0102, then tag 18 for the string, whose length is itself an int32
    // field: tag 4, the value 2, then the two characters. That makes 14 bytes.
    const std::vector<uint8_t> expected = {0, 3, 1, 2, 0, 18, 0, 4, 0, 0, 0, 2, 'a', 'b'};
    EXPECT_EQ(buffer.Bytes(), expected);
    EXPECT_EQ(buffer.Size(), expected.size());

    // Overwriting inside keeps the size; reading stops at the end.
    buffer.Seek(2);
    // Offset 2 is just past the first tag, so only the value changes, from 0x0102 to 0x0708, and
    // the field still reads as an int16.
    EXPECT_TRUE(buffer.Write("\x07\x08", 2));
    EXPECT_EQ(buffer.Size(), expected.size());
    buffer.Seek(0);
    int16_t value = 0;
    String text;
    fields.ReadInt16(value).ReadString(text);
    EXPECT_EQ(value, 0x0708);
    EXPECT_EQ(text, String("ab"));
    EXPECT_FALSE(fields.HasError());
    uint8_t past = 0;
    // Both fields are consumed, so the position is 14, the end. This failed read is what makes the
    // later write fail, although a write at the end could otherwise grow the buffer.
    EXPECT_FALSE(buffer.Read(&past, 1));
    EXPECT_TRUE(buffer.HasError());
    EXPECT_FALSE(buffer.Write("x", 1)) << "the error flag stays set";
}

class ReplaceFileTest : public ::testing::Test {
protected:
    fs::path Folder() const { return root_.DriveC() / "data"; }
    static bool Replace(const char* path, const std::string& bytes) {
        return ReplaceFileContents(path, bytes.data(), bytes.size());
    }

    TempRoot root_;
};

TEST_F(ReplaceFileTest, ReplacesOrCreatesTheWholeFile) {
    fs::create_directories(Folder());
    EXPECT_TRUE(Replace("C:\\data\\file", "a longer first text"));
    EXPECT_EQ(TempRoot::Read(Folder() / "file"), "a longer first text");
    EXPECT_TRUE(Replace("C:\\DATA\\FILE", "short")) << "the existing file in its own case";
    EXPECT_EQ(TempRoot::Read(Folder() / "file"), "short");
    EXPECT_TRUE(Replace("C:\\data\\file", ""));
    EXPECT_EQ(fs::file_size(Folder() / "file"), 0u);
    // A count of one also rules out a second file named FILE, made by the call that used the other
    // case.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1)
        << "nothing is left beside the file";
}

TEST_F(ReplaceFileTest, ALeftoverNewFileIsNeverWrittenThrough) {
    fs::create_directories(Folder());
    const fs::path outside = root_.Write("outside.txt", "mine");
    // The link occupies the very name formed from the target and the replacement suffix. Bytes
    // written through it would land in outside.txt.
    fs::create_symlink(outside, Folder() / (std::string("file") + std::string(kReplacementSuffix)));
    EXPECT_TRUE(Replace("C:\\data\\file", "new"));
    EXPECT_EQ(TempRoot::Read(outside), "mine");
    // symlink_status looks at the entry itself. A link moved into place would pass a check that
    // follows links.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Folder() / "file")));
    EXPECT_EQ(TempRoot::Read(Folder() / "file"), "new");
}

TEST_F(ReplaceFileTest, FailuresLeaveTheOldFile) {
    EXPECT_FALSE(Replace("C:\\missing\\file", "x")) << "no folder";
    EXPECT_FALSE(Replace("Q:\\file", "x")) << "a drive that maps nowhere";
    EXPECT_FALSE(Replace("", "x"));

    fs::create_directories(Folder() / "folder" / "inside");
    EXPECT_FALSE(Replace("C:\\data\\folder", "x")) << "a folder is not replaced";
    EXPECT_TRUE(fs::is_directory(Folder() / "folder" / "inside"));
    EXPECT_FALSE(fs::exists(Folder() / (std::string("folder") + std::string(kReplacementSuffix))));
}

}  // namespace
}  // namespace vardo
