/*
 * Checks FileIO and BinaryFile, which wraps a FileIO and translates its own mode and origin
 * numbers into the engine's. Paths are Windows names resolved under a temporary root, and results
 * are compared with the host file behind them. FileIO::Open and Close answer 0 for success and 1
 * for failure, while BinaryFile answers true or false. Modes and origins outside the known range
 * throw EX_FileIOFailure, as do negative transfer sizes. A failed seek still reports success and
 * is visible only through SeekFailed, which stays set until it is cleared or a file is opened.
 */
#include "engine/runtime/io/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/core/exceptions.h"
#include "tests/support/bounded_child.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;

constexpr const char* kPath = "C:\\WINDOWS\\data.bin";

class FileIOTest : public ::testing::Test {
protected:
    // The host side of kPath: tests open the file by its Windows name and look at it here without
    // going through FileIO.
    fs::path HostFile() const { return root_.DriveC() / "WINDOWS" / "data.bin"; }
    void MakeFile(std::string_view contents) { root_.Write("drive_c/WINDOWS/data.bin", contents); }

    TempRoot root_;
};

TEST_F(FileIOTest, OpenModes) {
    struct Case {
        const char* label;
        bool exists;  // the file holds "abc" before the open
        int32_t mode;
        int expected;
        bool exists_after;
        const char* contents_after;
        bool writes;  // a write of one byte goes through
    } cases[] = {
        {"read missing", false, FileIO::kRead, 1, false, "", false},
        {"read-write missing creates", false, FileIO::kReadWrite, 0, true, "", true},
        {"write missing creates", false, FileIO::kWrite, 0, true, "", true},
        {"read existing", true, FileIO::kRead, 0, true, "abc", false},
        {"read-write keeps", true, FileIO::kReadWrite, 0, true, "abc", true},
        {"write empties", true, FileIO::kWrite, 0, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes what the previous row left, then makes sure the folder exists, since the rows
        // that create a file need it.
        fs::remove(HostFile());
        fs::create_directories(HostFile().parent_path());
        if (c.exists) MakeFile("abc");
        FileIO file;
        ASSERT_EQ(file.Open(kPath, c.mode), c.expected);
        EXPECT_EQ(file.Mode(), c.expected == 0 ? c.mode : FileIO::kClosed);
        EXPECT_EQ(fs::exists(HostFile()), c.exists_after);
        if (c.exists_after) {
            // Has to come before the write below, which would put a "z" into the file. An empty
            // result for kWrite on an existing file shows that opening alone discards the old
            // contents.
            EXPECT_EQ(TempRoot::Read(HostFile()), c.contents_after);
        }
        if (c.expected == 0) {
            EXPECT_EQ(file.Write("z", 1, 1), c.writes ? 1 : 0);
        }
    }
}

TEST_F(FileIOTest, InvalidModeThrowsAndFoldersDoNotOpen) {
    FileIO file;
    // An unknown mode throws, whereas a path that cannot be opened, such as a folder or an
    // unmapped drive below, just answers 1.
    for (int32_t mode : {0, 4, -1}) EXPECT_THROW(file.Open(kPath, mode), EX_FileIOFailure) << mode;
    fs::create_directories(root_.DriveC() / "WINDOWS");
    EXPECT_EQ(file.Open("C:\\WINDOWS", FileIO::kRead), 1);
    EXPECT_EQ(file.Open("Q:\\unmapped.bin", FileIO::kReadWrite), 1);
    EXPECT_EQ(file.Close(), 1);  // nothing was open
}

TEST_F(FileIOTest, AFifoOrADeviceNeverOpensAndNeverMakesTheOpenWait) {
    fs::create_directories(root_.DriveC() / "WINDOWS");
    // Opening a FIFO normally blocks until the other end is opened too. RunBounded puts a limit on
    // the whole check, so a waiting open fails the test instead of hanging it.
    ASSERT_EQ(::mkfifo((root_.DriveC() / "WINDOWS" / "SCORES.INI").c_str(), 0600), 0);
    // The link has an ordinary name but leads to a device, so the refusal has to depend on what
    // the path resolves to.
    fs::create_symlink("/dev/zero", root_.DriveC() / "WINDOWS" / "zero.bin");
    const test_support::BoundedVerdict verdict = test_support::RunBounded([] {
        bool refused = true;
        for (const char* path : {"C:\\WINDOWS\\SCORES.INI", "C:\\WINDOWS\\zero.bin"}) {
            for (const int32_t mode : {FileIO::kRead, FileIO::kReadWrite, FileIO::kWrite}) {
                FileIO file;
                // Once one combination fails, refused stays false and the && skips the remaining
                // opens. FileOpensAs uses the opposite convention to Open: 0 means the file would
                // not open.
                refused = refused && file.Open(path, mode) == 1 && FileIO::FileOpensAs(path, mode) == 0;
            }
        }
        return refused;
    });
    EXPECT_EQ(verdict, test_support::BoundedVerdict::kPassed);
    // symlink_status looks at the entry itself. It must still be the FIFO, so the write modes may
    // not have replaced it with a regular file.
    EXPECT_EQ(fs::symlink_status(root_.DriveC() / "WINDOWS" / "SCORES.INI").type(), fs::file_type::fifo);
}

TEST_F(FileIOTest, NewFilesAreTheUsersAloneAndAReadOnlyFileIsNotWritten) {
    const auto mode_of = [](const fs::path& file) {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
        // st_mode also holds the file type; the mask keeps just the permission bits for the
        // comparison with 0600.
        return info.st_mode & 07777;
    };
    fs::create_directories(HostFile().parent_path());
    for (const int32_t mode : {FileIO::kReadWrite, FileIO::kWrite}) {
        // Without this the second mode would open the file left by the first and its creation
        // permissions would go untested.
        fs::remove(HostFile());
        FileIO file;
        ASSERT_EQ(file.Open(kPath, mode), 0);
        EXPECT_EQ(mode_of(HostFile()), 0600u) << mode;
    }
    // Made read-only by its owner: kept, even for a process the system
    // would let write it.
    MakeFile("kept");
    ::chmod(HostFile().c_str(), 0444);
    for (const int32_t mode : {FileIO::kReadWrite, FileIO::kWrite}) {
        FileIO file;
        // The refusal must come before any truncation: kWrite empties a file it opens, yet "kept"
        // is still there at the end.
        EXPECT_EQ(file.Open(kPath, mode), 1) << mode;
    }
    FileIO reader;
    EXPECT_EQ(reader.Open(kPath, FileIO::kRead), 0);
    EXPECT_EQ(TempRoot::Read(HostFile()), "kept");
}

TEST_F(FileIOTest, OpenResolvesWindowsNamesInAnyCase) {
    root_.Write("drive_c/WINDOWS/Data.Bin", "xyz");
    FileIO file;
    ASSERT_EQ(file.Open("c:\\windows\\DATA.BIN", FileIO::kRead), 0);
    char buffer[3] = {};
    EXPECT_EQ(file.Read(buffer, 1, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "xyz");
}

// Each origin, on a file of ten bytes with the position at 5 before the seek.
TEST_F(FileIOTest, SeekOrigins) {
    MakeFile("0123456789");
    struct Case {
        int64_t offset;
        int32_t origin;
        int64_t position;
    } engine_cases[] = {{3, FileIO::kFromStart, 3}, {2, FileIO::kFromCurrent, 7}, {-2, FileIO::kFromEnd, 8}};
    FileIO file;
    ASSERT_EQ(file.Open(kPath, FileIO::kRead), 0);
    for (const Case& c : engine_cases) {
        // Puts the position back to 5 for each row, so the rows do not depend on one another. From
        // there the rows give 3, 5 + 2 = 7 and 10 - 2 = 8.
        file.Seek(5, FileIO::kFromStart);
        EXPECT_EQ(file.Seek(c.offset, c.origin), 0);
        EXPECT_EQ(file.Tell(), c.position) << "origin " << c.origin;
    }
    for (int32_t origin : {0, 4, -1}) EXPECT_THROW(file.Seek(0, origin), EX_FileIOFailure) << origin;

    // The title numbers its origins from 0 and passes anything else on as it is.
    Case title_cases[] = {{3, 0, 3}, {2, 1, 7}, {-2, 2, 8}, {-1, 3, 9}};
    BinaryFile title;
    ASSERT_TRUE(title.Open(kPath, BinaryFile::kOpenRead));
    // Title origins 0, 1 and 2 land where the engine's start, current and end origins do. Origin 3
    // goes through untranslated and counts from the end as well: 10 - 1 = 9.
    for (const Case& c : title_cases) {
        title.Seek(5, BinaryFile::kSeekStart);
        EXPECT_TRUE(title.Seek(c.offset, c.origin));
        EXPECT_EQ(title.Tell(), c.position) << "title origin " << c.origin;
    }
    for (int32_t origin : {4, -1}) EXPECT_THROW(title.Seek(0, origin), EX_FileIOFailure) << origin;
}

TEST_F(FileIOTest, FailedSeekAnswersZeroButStaysVisible) {
    MakeFile("0123456789");
    FileIO file;
    EXPECT_EQ(file.Seek(0, FileIO::kFromStart), 0);  // nothing open
    EXPECT_TRUE(file.SeekFailed());
    ASSERT_EQ(file.Open(kPath, FileIO::kRead), 0);
    // The failure recorded before the open is gone: a successful Open starts with a clear flag.
    EXPECT_FALSE(file.SeekFailed());
    file.Seek(4, FileIO::kFromStart);
    // 4 - 10 would be -6, before the start of the file, so the position stays at 4 although the
    // answer is 0.
    EXPECT_EQ(file.Seek(-10, FileIO::kFromCurrent), 0);
    EXPECT_TRUE(file.SeekFailed());
    EXPECT_EQ(file.Tell(), 4);
    file.Seek(1, FileIO::kFromStart);
    EXPECT_TRUE(file.SeekFailed()) << "a later good seek does not hide the failure";
    file.ClearSeekFailure();
    EXPECT_FALSE(file.SeekFailed());

    BinaryFile title;
    ASSERT_TRUE(title.Open(kPath, BinaryFile::kOpenRead));
    // The wrapper answers true for a failed seek as well, so its result cannot be used to detect
    // one.
    EXPECT_TRUE(title.Seek(-1, BinaryFile::kSeekStart));
    EXPECT_TRUE(title.SeekFailed());
}

TEST_F(FileIOTest, TransfersAndPositions) {
    FileIO file;
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 1, 4), 0);  // nothing open
    EXPECT_THROW(file.Tell(), EX_FileIOFailure);
    fs::create_directories(HostFile().parent_path());
    ASSERT_EQ(file.Open(kPath, FileIO::kReadWrite), 0);
    // A size times count below zero throws. Two negatives multiply to 1 and are let through; the
    // read below then answers 0 because the new file is empty.
    EXPECT_THROW(file.Write(buffer, -1, 4), EX_FileIOFailure);
    EXPECT_THROW(file.Read(buffer, 4, -1), EX_FileIOFailure);
    EXPECT_EQ(file.Read(buffer, -1, -1), 0);  // the product is positive

    // The result counts items, not bytes: two items of four bytes give 2.
    EXPECT_EQ(file.Write("abcdefgh", 4, 2), 2);
    file.Seek(2, FileIO::kFromStart);
    EXPECT_EQ(file.Write("XY", 1, 2), 2);
    // Reading straight after writing, with no seek between, reads what follows.
    EXPECT_EQ(file.Read(buffer, 2, 2), 2);
    // The write of "XY" ended at position 4, so the read that followed it starts there and returns
    // bytes 4 to 7.
    EXPECT_EQ(std::string(buffer, 4), "efgh");
    // The read comes first on purpose: IsAtEnd is asked after a read has run into the end of the
    // file.
    EXPECT_TRUE(file.Read(buffer, 1, 1) == 0 && file.IsAtEnd());
    EXPECT_EQ(file.Flush(), 0);
    // The host file is read separately while it is still open, so it shows the new bytes because
    // of the Flush before it.
    EXPECT_EQ(TempRoot::Read(HostFile()), "abXYefgh");
    EXPECT_EQ(file.Truncate(3), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(TempRoot::Read(HostFile()), "abX");
}

TEST_F(FileIOTest, TemporaryFile) {
    BinaryFile file;
    ASSERT_TRUE(file.OpenTemporary());
    EXPECT_TRUE(file.IsWritable());
    EXPECT_EQ(file.File().Mode(), FileIO::kReadWrite);
    EXPECT_EQ(file.Write("temp", 1, 4), 4);
    // Reading and writing share one position, which stands at 4 after the write, so it has to go
    // back to the start to read "temp".
    file.Seek(0, BinaryFile::kSeekStart);
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 4, 1), 1);
    EXPECT_EQ(std::string(buffer, 4), "temp");
    EXPECT_TRUE(file.Close());
    // The first Close left nothing open, so a second one reports failure rather than throwing.
    EXPECT_FALSE(file.Close());
}

TEST_F(FileIOTest, BinaryFileModes) {
    struct Case {
        int32_t title_mode;
        int32_t engine_mode;
        bool exists;  // "abc" before the open
        bool opens;
        // A null pointer means that the file must not exist after the open, as opposed to "",
        // which means it exists and is empty.
        const char* contents_after;
        bool writable;
    } cases[] = {
        {BinaryFile::kOpenRead, FileIO::kRead, false, false, nullptr, false},
        {BinaryFile::kOpenRead, FileIO::kRead, true, true, "abc", false},
        {BinaryFile::kOpenCreate, FileIO::kWrite, true, true, "", true},
        {BinaryFile::kOpenReadWrite, FileIO::kReadWrite, false, true, "", true},
        {BinaryFile::kOpenReadWrite, FileIO::kReadWrite, true, true, "abc", true},
        {3, FileIO::kWrite, false, true, "", true},  // passed on unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "title mode " << c.title_mode << (c.exists ? " existing" : " missing"));
        EXPECT_EQ(BinaryFile::EngineOpenMode(c.title_mode), c.engine_mode);
        fs::remove(HostFile());
        fs::create_directories(HostFile().parent_path());
        if (c.exists) MakeFile("abc");
        BinaryFile file;
        EXPECT_EQ(file.Kind(), 10);
        EXPECT_TRUE(file.IsValid());
        // opens is compared with the result directly because BinaryFile::Open answers true for
        // success, unlike FileIO::Open.
        ASSERT_EQ(file.Open(kPath, c.title_mode), c.opens);
        EXPECT_EQ(file.IsWritable(), c.writable);
        if (c.contents_after != nullptr) {
            EXPECT_EQ(TempRoot::Read(HostFile()), c.contents_after);
        } else {
            EXPECT_FALSE(fs::exists(HostFile()));
        }
    }
    BinaryFile file;
    // 4 is passed on unchanged like 3, but it is no engine mode either, so the engine's exception
    // reaches the caller.
    EXPECT_THROW(file.Open(kPath, 4), EX_FileIOFailure);
}

TEST_F(FileIOTest, OpensAsAndRemove) {
    // Nothing exists at the path yet, so the answer is 0 even for the two modes in which Open
    // would create the file.
    EXPECT_EQ(FileIO::FileOpensAs(kPath, FileIO::kRead), 0);
    EXPECT_EQ(FileIO::FileOpensAs(kPath, FileIO::kReadWrite), 0);
    EXPECT_EQ(FileIO::FileOpensAs(kPath, FileIO::kWrite), 0);
    EXPECT_FALSE(fs::exists(HostFile())) << "probing never creates";
    MakeFile("abc");
    EXPECT_EQ(FileIO::FileOpensAs(kPath, FileIO::kRead), 1);
    EXPECT_EQ(FileIO::FileOpensAs(kPath, FileIO::kReadWrite), 1);
    EXPECT_EQ(FileIO::FileOpensAs(kPath, FileIO::kWrite), 1);
    // Unlike Open, the probe answers 0 for an unknown mode instead of throwing.
    EXPECT_EQ(FileIO::FileOpensAs(kPath, 4), 0);
    // The kWrite probe must not open the file the way Open does, since that would have emptied it.
    EXPECT_EQ(TempRoot::Read(HostFile()), "abc");

    EXPECT_EQ(FileIO::RemoveFile("C:\\WINDOWS"), 0);  // a folder is not a file
    // RemoveFile answers 1 when it removed a file and 0 otherwise, so the repeated call on the
    // missing file below gives 0.
    EXPECT_EQ(FileIO::RemoveFile(kPath), 1);
    EXPECT_FALSE(fs::exists(HostFile()));
    EXPECT_EQ(FileIO::RemoveFile(kPath), 0);
}

}  // namespace
}  // namespace vardo
