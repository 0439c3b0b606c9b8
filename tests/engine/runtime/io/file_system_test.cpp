/*
 * Runs the file helpers against a real directory tree in a temporary root and checks the result
 * through std::filesystem, so that both the answer and the effect on disk are tested. The helpers
 * take drive-letter paths with backslashes and match existing names in any case, while the checks
 * use exact host paths such as drive_c/WINDOWS. Most tests build a tree, call a helper and then
 * look at what was changed and what was kept. Tests that depend on permissions hand the tree to an
 * ordinary user and make the call in a child process, because root passes ordinary permission
 * checks.
 */
#include "engine/runtime/io/file_system.h"
#include "engine/runtime/core/string_resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_root.h"
#include "tests/support/unprivileged.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;

class FileSystemTest : public ::testing::Test {
protected:

    // Builds the path only. Tests that need the folder create it, and others check that it was not
    // created.
    fs::path Windows() const { return root_.DriveC() / "WINDOWS"; }

    // gtest constructs a new fixture object for each test, so each test has its own root.
    TempRoot root_;
};

TEST_F(FileSystemTest, FileExistsByAccess) {
    EXPECT_FALSE(FileExists("C:\\WINDOWS\\win.ini", 0));
    root_.Write("drive_c/WINDOWS/WIN.INI", "[INTL]");
    // The file is stored as WIN.INI and asked for as win.ini. Access values 0, 1 and 2 find it,
    // while 3 is refused even though the file is there.
    for (int32_t access : {0, 1, 2}) EXPECT_TRUE(FileExists("C:\\WINDOWS\\win.ini", access)) << access;
    EXPECT_FALSE(FileExists("C:\\WINDOWS\\win.ini", 3));
    EXPECT_FALSE(FileExists("C:\\WINDOWS", 0)) << "a folder is not a file";
}

TEST_F(FileSystemTest, SingleFoldersAndFiles) {
    fs::create_directories(Windows());
    EXPECT_TRUE(MakeDirectory("C:\\WINDOWS\\Pellam"));
    EXPECT_FALSE(MakeDirectory("C:\\WINDOWS\\Pellam")) << "exists already";
    // The parent folder a does not exist, and this call does not create it. MakeDirectories is the
    // one that makes several levels.
    EXPECT_FALSE(MakeDirectory("C:\\WINDOWS\\a\\b")) << "one level only";
    root_.Write("drive_c/WINDOWS/Pellam/f", "x");
    EXPECT_FALSE(RemoveDirectoryAt("C:\\WINDOWS\\Pellam")) << "not empty";
    EXPECT_FALSE(DeleteFileAt("C:\\WINDOWS\\Pellam")) << "a folder is not a file";
    // The file f has to go first, since the folder is removed only once it is empty. The path
    // differs in case in every part from what is on disk.
    EXPECT_TRUE(DeleteFileAt("C:\\windows\\pellam\\F"));
    EXPECT_TRUE(RemoveDirectoryAt("C:\\WINDOWS\\Pellam"));
    EXPECT_FALSE(fs::exists(Windows() / "Pellam"));
}

TEST_F(FileSystemTest, MakeDirectoriesCreatesEveryLevel) {
    EXPECT_EQ(MakeDirectories("C:\\A\\B\\C"), 1);
    // The exact host path is checked. With a later call in lower case, a host that tells case
    // apart would show a second tree a/b if the existing levels were not matched.
    EXPECT_TRUE(fs::is_directory(root_.DriveC() / "A/B/C"));
    EXPECT_EQ(MakeDirectories("c:\\a\\b\\D\\"), 1);  // existing levels in another case are reused
    EXPECT_TRUE(fs::is_directory(root_.DriveC() / "A/B/D"));
    // The answer is 1 here as well, so callers cannot use it to learn whether the folders exist.
    EXPECT_EQ(MakeDirectories("Q:\\unmapped"), 1);  // failures are ignored
}

TEST_F(FileSystemTest, DeleteContentsEmptiesTreeKeepsFolder) {
    root_.Write("drive_c/slot/a.car", "1");
    root_.Write("drive_c/slot/sub/deeper/b.msp", "2");
    // An empty subfolder takes a different path from one with files: there is nothing to delete in
    // it, but it must itself be removed.
    fs::create_directories(root_.DriveC() / "slot/empty");
    EXPECT_TRUE(DeleteDirectoryContents("C:\\SLOT"));
    EXPECT_TRUE(fs::is_directory(root_.DriveC() / "slot"));
    EXPECT_TRUE(fs::is_empty(root_.DriveC() / "slot"));
    EXPECT_TRUE(DeleteDirectoryContents("C:\\slot\\")) << "an empty folder";
    EXPECT_FALSE(DeleteDirectoryContents("C:\\missing"));
}

TEST_F(FileSystemTest, DeleteContentsNeverFollowsLinks) {
    // Write returns the path of the file it made, so outside is the folder outside/keep, which the
    // directory link below points to.
    const fs::path outside = root_.Write("outside/keep/precious.txt", "mine").parent_path();
    root_.Write("outside/lone.txt", "also mine");
    root_.Write("drive_c/slot/a.car", "1");
    fs::create_directory_symlink(outside, root_.DriveC() / "slot/linked_folder");
    fs::create_symlink(root_.Path() / "outside/lone.txt", root_.DriveC() / "slot/linked_file");
    // The target does not exist, so the link has to be removed as an entry, without asking what it
    // points to.
    fs::create_symlink(root_.Path() / "nowhere", root_.DriveC() / "slot/dangling");

    EXPECT_TRUE(DeleteDirectoryContents("C:\\slot"));
    // A dangling link still counts as a directory entry, so is_empty would be false if one had
    // been left.
    EXPECT_TRUE(fs::is_empty(root_.DriveC() / "slot")) << "the links themselves are gone";
    EXPECT_EQ(TempRoot::Read(outside / "precious.txt"), "mine");
    EXPECT_EQ(TempRoot::Read(root_.Path() / "outside/lone.txt"), "also mine");

    // A folder that is itself a link is not walked into either.
    fs::create_directory_symlink(outside, root_.DriveC() / "alias");
    // Compare the links inside the slot: those are deleted as entries, but a link given as the
    // folder itself makes the call fail.
    EXPECT_FALSE(DeleteDirectoryContents("C:\\alias"));
    EXPECT_EQ(TempRoot::Read(outside / "precious.txt"), "mine");
}

// Run as an ordinary user: should the refusal ever break, a walk from the
// host's root must not be able to empty the machine the tests run on.
TEST_F(FileSystemTest, DeleteContentsRefusesRoots) {
    root_.Write("drive_c/WINDOWS/WIN.INI", "x");
    // The child must own the tree. Otherwise missing permissions could stop a deletion, and the
    // test would pass without the refusal ever being exercised.
    test_support::GiveToUnprivileged(root_.DriveC());
    const test_support::ChildVerdict verdict = test_support::RunUnprivileged([] {
        for (const char* folder : {"", "C:", "C:\\", "\\", "C:\\WINDOWS\\..", "/", "/tmp/.."}) {
            // One accepted root is enough to fail the child, and the remaining paths are then not
            // tried.
            if (DeleteDirectoryContents(folder)) return false;
        }
        return true;
    });
    if (verdict == test_support::ChildVerdict::kCannotDropPrivileges) GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(verdict, test_support::ChildVerdict::kPassed) << "a root's contents were deleted";
    EXPECT_TRUE(fs::exists(root_.DriveC() / "WINDOWS/WIN.INI"));
}

// A player cannot delete inside a folder that is not writable for them: the
// walk stops there and answers false, and what is in that folder stays.
TEST_F(FileSystemTest, DeleteContentsStopsAtFirstFailure) {
    root_.Write("drive_c/slot/locked/kept.car", "1");
    root_.Write("drive_c/slot/locked/also.car", "2");
    test_support::GiveToUnprivileged(root_.DriveC());
    // When the test runs as root, the folder goes back to root after the whole tree was given
    // away, so the child is not its owner. Otherwise the mode set below does the work: removing an
    // entry needs write permission on the folder that holds it.
    if (geteuid() == 0) lchown((root_.DriveC() / "slot/locked").c_str(), 0, 0);
    chmod((root_.DriveC() / "slot/locked").c_str(), 0555);

    // The child passes when the deletion answers false, hence the negation.
    const test_support::ChildVerdict verdict =
        test_support::RunUnprivileged([] { return !DeleteDirectoryContents("C:\\slot"); });
    // The mode is restored before the skip below can leave the test, so the folder is not left
    // locked on any path.
    chmod((root_.DriveC() / "slot/locked").c_str(), 0755);
    if (verdict == test_support::ChildVerdict::kCannotDropPrivileges) GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(verdict, test_support::ChildVerdict::kPassed);
    EXPECT_TRUE(fs::exists(root_.DriveC() / "slot/locked/kept.car"));
    EXPECT_TRUE(fs::exists(root_.DriveC() / "slot/locked/also.car"));
}

// A file its owner may not write is read-only: the walk stops at it, even in
// a folder that can be written, and leaves it and what comes after it.
TEST_F(FileSystemTest, DeleteContentsStopsAtAReadOnlyFile) {
    for (const char* name : {"a.car", "b.car", "c.car", "d.car", "e.car"}) {
        root_.Write(std::string("drive_c/slot/") + name, name);
    }
    const fs::path read_only = root_.DriveC() / "slot/c.car";
    // Removing a file needs write permission on its folder, not on the file, so the system would
    // allow this deletion. The refusal has to come from the helper looking at the file.
    chmod(read_only.c_str(), 0444);
    // Directory order is unspecified, so it is recorded before anything is deleted. The check
    // below relies on the helper meeting the entries in the same order.
    std::vector<fs::path> walk_order;  // the order the file system gives them
    for (const fs::directory_entry& entry : fs::directory_iterator(root_.DriveC() / "slot")) {
        walk_order.push_back(entry.path());
    }

    EXPECT_FALSE(DeleteDirectoryContents("C:\\slot"));
    bool reached = false;
    for (const fs::path& entry : walk_order) {
        // The flag turns true at the read-only file and stays true. With the order b, e, c, a, d,
        // the files b and e must be gone, while c, a and d must still exist.
        reached = reached || entry == read_only;
        EXPECT_EQ(fs::exists(entry), reached) << entry;
    }
    chmod(read_only.c_str(), 0644);

    // In a folder below, the folder stays as well.
    root_.Write("drive_c/slot2/locked/kept.car", "1");
    chmod((root_.DriveC() / "slot2/locked/kept.car").c_str(), 0400);
    // The folder locked cannot be emptied, so it cannot be removed either, and the failure passes
    // up to the outer call.
    EXPECT_FALSE(DeleteDirectoryContents("C:\\slot2"));
    EXPECT_TRUE(fs::exists(root_.DriveC() / "slot2/locked/kept.car"));
    chmod((root_.DriveC() / "slot2/locked/kept.car").c_str(), 0644);
}

TEST_F(FileSystemTest, ListFilesMatchesWildcardsAndSkipsFolders) {
    root_.Write("drive_c/WINDOWS/Pellam/USER1/one.CAR", "");
    root_.Write("drive_c/WINDOWS/Pellam/USER1/Two.car", "");
    root_.Write("drive_c/WINDOWS/Pellam/USER1/two.msp", "");
    root_.Write("drive_c/WINDOWS/Pellam/USER1/INFO", "");
    // The name matches *.car, so only the check for folders keeps it out of the results.
    fs::create_directories(root_.DriveC() / "WINDOWS/Pellam/USER1/folder.car");

    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"C:\\Windows\\Pellam\\user1\\*.car", {"Two.car", "one.CAR"}},
        {"C:\\WINDOWS\\PELLAM\\USER1\\*.*", {"INFO", "Two.car", "one.CAR", "two.msp"}},
        {"C:\\WINDOWS\\Pellam\\USER1\\t??.*", {"Two.car", "two.msp"}},
        {"C:\\WINDOWS\\Pellam\\USER1\\*.ugd", {}},
        {"C:\\WINDOWS\\Pellam\\NOBODY\\*.*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<String> names;
        EXPECT_EQ(ListFiles(c.pattern, &names), static_cast<int16_t>(c.names.size()));
        std::vector<std::string> found;
        for (const String& name : names) found.push_back(name.ToStdString());
        // The order in which files are listed is not part of what is tested, so it is removed
        // here.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.names);
        EXPECT_EQ(ListFiles(c.pattern, nullptr), static_cast<int16_t>(c.names.size())) << "counting only";
    }
}

TEST_F(FileSystemTest, CopyOntoLongerDestinationLeavesExactCopy) {
    std::string source(2500, '\0');  // more than two blocks
    // The letters run on across the whole length, so a block that is lost, repeated or out of
    // place shows in the comparison.
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('a' + i % 26);
    root_.Write("drive_a/floppy.car", source);
    // The old file is 1500 bytes longer than the source, so a copy that overwrote without
    // shortening would leave a tail of Z.
    root_.Write("drive_c/USER1/1.car", std::string(4000, 'Z'));
    // Starting from -1 shows that the call itself sets the error to 0 on success.
    int32_t error = -1;
    EXPECT_TRUE(CopyFileContents("A:\\floppy.car", "C:\\USER1\\1.car", error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(TempRoot::Read(root_.DriveC() / "USER1/1.car"), source);

    // A missing destination is created; an empty source leaves an empty file.
    root_.Write("drive_a/empty.car", "");
    EXPECT_TRUE(CopyFileContents("A:\\empty.car", "C:\\USER1\\2.car", error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(TempRoot::Read(root_.DriveC() / "USER1/2.car"), "");
    EXPECT_TRUE(CopyFileContents("A:\\empty.car", "C:\\USER1\\1.car", error));
    EXPECT_EQ(TempRoot::Read(root_.DriveC() / "USER1/1.car"), "");
}

TEST_F(FileSystemTest, CopyFailures) {
    root_.Write("drive_a/floppy.car", std::string(5000, 'c'));
    int32_t error = -1;
    EXPECT_FALSE(CopyFileContents("A:\\missing.car", "C:\\x.car", error));
    EXPECT_EQ(error, 1);
    // The source is found missing before anything is made at the destination.
    EXPECT_FALSE(fs::exists(root_.DriveC() / "x.car"));
    fs::create_directories(root_.DriveC() / "folder");
    EXPECT_FALSE(CopyFileContents("A:\\floppy.car", "C:\\folder", error));
    EXPECT_EQ(error, 1);
    // Only a file is replaced: never a FIFO (or a device) in its place.
    ASSERT_EQ(::mkfifo((root_.DriveC() / "fifo.car").c_str(), 0600), 0);
    // Opening a FIFO for writing normally waits for a reader, so a copy that opened the
    // destination directly could hang here.
    EXPECT_FALSE(CopyFileContents("A:\\floppy.car", "C:\\fifo.car", error));
    EXPECT_EQ(error, 1);
    EXPECT_EQ(fs::symlink_status(root_.DriveC() / "fifo.car").type(), fs::file_type::fifo);
}

TEST_F(FileSystemTest, ACopyReplacesTheDestinationWholeOrNotAtAll) {
    // The sizes work together: the source of 10000 bytes exceeds the 4096-byte limit set below, so
    // that copy starts and then fails, and the old 100 bytes are easy to tell from a partial copy.
    const std::string source(10000, 'n');
    root_.Write("drive_a/floppy.car", source);
    const std::string old(100, 'o');

    // A link at the destination is replaced, not written through.
    const fs::path outside = root_.Write("outside.car", old);
    fs::create_directories(root_.DriveC() / "USER1");
    fs::create_symlink(outside, root_.DriveC() / "USER1/link.car");
    int32_t error = -1;
    EXPECT_TRUE(CopyFileContents("A:\\floppy.car", "C:\\USER1\\link.car", error));
    EXPECT_EQ(TempRoot::Read(outside), old);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root_.DriveC() / "USER1/link.car")));
    EXPECT_EQ(TempRoot::Read(root_.DriveC() / "USER1/link.car"), source);

    // A copy the disk cannot hold fails part way and leaves the old file.
    const fs::path kept = root_.Write("drive_c/USER1/1.car", old);
    {
        // The limit lasts only for this block, so the reads and the later copy run without it.
        test_support::FileSizeLimit full_disk(4096);
        EXPECT_FALSE(CopyFileContents("A:\\floppy.car", "C:\\USER1\\1.car", error));
    }
    // A copy that breaks off while writing gives 3, whereas a source or destination refused
    // beforehand gives 1.
    EXPECT_EQ(error, 3);
    EXPECT_EQ(TempRoot::Read(kept), old);

    // A file its owner made read-only is kept.
    ::chmod(kept.c_str(), 0444);
    EXPECT_FALSE(CopyFileContents("A:\\floppy.car", "C:\\USER1\\1.car", error));
    EXPECT_EQ(error, 1);
    EXPECT_EQ(TempRoot::Read(kept), old);
    // The two entries are link.car and 1.car. The copy that broke off and the refused one added
    // nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_.DriveC() / "USER1"), fs::directory_iterator()), 2)
        << "nothing is left beside the files";
}

// A rename replaces a file in one step; a read-only file, a folder and a
// missing source change nothing, and CanRenameOnto tells which. Names
// resolve in any case.
TEST_F(FileSystemTest, RenameReplacesAFileOrChangesNothing) {
    root_.Write("drive_a/floppy.map.part", "new");
    const fs::path old = root_.Write("drive_a/FLOPPY.MAP", "old");
    EXPECT_TRUE(RenameFile("A:\\floppy.map.part", "A:\\floppy.map"));
    // The target was named in lower case, yet the new content is found under FLOPPY.MAP: the
    // existing entry is replaced, not joined by a second one.
    EXPECT_EQ(TempRoot::Read(old), "new");
    EXPECT_FALSE(fs::exists(root_.Path() / "drive_a/floppy.map.part"));

    // This one source serves the refused renames onto a read-only file and a folder, and must
    // still be there with its text afterwards.
    root_.Write("drive_a/next", "next");
    ::chmod(old.c_str(), 0444);
    EXPECT_FALSE(RenameFile("A:\\next", "A:\\floppy.map"));
    EXPECT_EQ(TempRoot::Read(old), "new");
    fs::create_directories(root_.Path() / "drive_a/folder");
    EXPECT_FALSE(RenameFile("A:\\next", "A:\\folder"));
    EXPECT_FALSE(RenameFile("A:\\missing", "A:\\other"));
    // The source is a folder this time. Only files are renamed, even when the new name is free.
    EXPECT_FALSE(RenameFile("A:\\folder", "A:\\other"));
    EXPECT_EQ(TempRoot::Read(root_.Path() / "drive_a/next"), "next");
    EXPECT_FALSE(fs::exists(root_.Path() / "drive_a/other"));
    // What a rename would keep, asked before a set of renames.
    EXPECT_FALSE(CanRenameOnto("A:\\floppy.map"));
    EXPECT_FALSE(CanRenameOnto("A:\\folder"));
    // An ordinary writable file can be replaced, and so can a name that does not exist yet, as the
    // next line shows.
    EXPECT_TRUE(CanRenameOnto("A:\\next"));
    EXPECT_TRUE(CanRenameOnto("A:\\other"));
}

TEST_F(FileSystemTest, SavesAndFoldersAreTheUsersAlone) {
    // lstat reports on the entry itself, and the mask drops the file type bits, so a regular file
    // with mode 0100600 compares as 0600.
    const auto mode_of = [](const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    };
    MakeDirectories("C:\\WINDOWS\\Pellam\\USER0");
    // The drive folder did not exist either, so all four levels were made by the one call and each
    // must be private.
    for (const fs::path& folder : {root_.DriveC(), Windows(), Windows() / "Pellam", Windows() / "Pellam/USER0"}) {
        EXPECT_EQ(mode_of(folder), 0700u) << folder;
    }
    EXPECT_TRUE(MakeDirectory("C:\\WINDOWS\\Pellam\\USER1"));
    EXPECT_EQ(mode_of(Windows() / "Pellam/USER1"), 0700u);

    const fs::path save = Windows() / "Pellam/USER0/INFO";
    ASSERT_TRUE(ReplaceFileContents("C:\\WINDOWS\\Pellam\\USER0\\INFO", "new", 3));
    EXPECT_EQ(mode_of(save), 0600u);
    ::chmod(save.c_str(), 0640);
    ASSERT_TRUE(ReplaceFileContents("C:\\WINDOWS\\Pellam\\USER0\\INFO", "again", 5));
    EXPECT_EQ(mode_of(save), 0640u) << "a file keeps the mode it had";
    ::chmod(save.c_str(), 0444);
    // The file is replaced as a whole, which needs no write permission on the old one, so the
    // read-only mode has to be checked by the helper.
    EXPECT_FALSE(ReplaceFileContents("C:\\WINDOWS\\Pellam\\USER0\\INFO", "lost", 4));
    EXPECT_EQ(TempRoot::Read(save), "again") << "a save made read-only is kept";
    root_.Write("drive_a/floppy.car", "car");
    int32_t error = -1;
    ASSERT_TRUE(CopyFileContents("A:\\floppy.car", "C:\\WINDOWS\\Pellam\\USER0\\1.car", error));
    // A copy that creates its destination gives it the same private mode as a new save.
    EXPECT_EQ(mode_of(Windows() / "Pellam/USER0/1.car"), 0600u);
}

TEST_F(FileSystemTest, TitleFolderPathCreatesTheTitleFolder) {
    EXPECT_EQ(TitleFolderPath("NAMES"), String("C:\\WINDOWS\\Pellam\\Vardo Speedline\\NAMES"));
    EXPECT_TRUE(fs::is_directory(Windows() / "Pellam" / "Vardo Speedline"));
    // Only the folder is prepared. The file named in the path is left for the caller to create.
    EXPECT_FALSE(fs::exists(Windows() / "Pellam" / "Vardo Speedline" / "NAMES"));
}

TEST_F(FileSystemTest, TitleFolderReusesExistingFoldersInAnyCase) {
    fs::create_directories(root_.DriveC() / "windows" / "PELLAM");
    TitleFolderPath("values.dat");
    EXPECT_TRUE(fs::is_directory(root_.DriveC() / "windows" / "PELLAM" / "Vardo Speedline"));
    // A second WINDOWS beside windows would split the saved files between two trees on a host that
    // tells case apart.
    EXPECT_FALSE(fs::exists(Windows()));
}

TEST_F(FileSystemTest, TitleFolderNameComesFromStringTen) {
    // The table is valid but has no entry 10, so the fallback folder QkwTest is used, directly
    // under WINDOWS.
    const platform::StringTable without_ten{{1, "x"}};
    {
        ScopedStringResources scope(without_ten);
        EXPECT_EQ(TitleFolderPath("NAMES"), String("C:\\WINDOWS\\QkwTest\\NAMES"));
        EXPECT_TRUE(fs::is_directory(Windows() / "QkwTest"));
    }
    // The text may hold a backslash, and each part then becomes a folder level of its own.
    const platform::StringTable other{{10, "Maker\\Other"}};
    {
        ScopedStringResources scope(other);
        EXPECT_EQ(TitleFolder(), String("C:\\WINDOWS\\Maker\\Other\\"));
    }
    // Both scopes have ended, so the name comes from the earlier strings again. The folder path is
    // worked out anew on each call, not kept from the first.
    EXPECT_EQ(TitleFolder(), String("C:\\WINDOWS\\Pellam\\Vardo Speedline\\"));
}

TEST_F(FileSystemTest, UserFilePaths) {
    // A missing name and an empty one both give the title folder, which already ends in a
    // backslash, so asking for one more does not double it.
    struct Case {
        const char* name;  // null: a missing name
        bool add_backslash;
        const char* expected;
    } cases[] = {
        {"Awards.ini", false, "C:\\WINDOWS\\Pellam\\Vardo Speedline\\Awards.ini"},
        {"NAMES", true, "C:\\WINDOWS\\Pellam\\Vardo Speedline\\NAMES\\"},
        {nullptr, false, "C:\\WINDOWS\\Pellam\\Vardo Speedline\\"},
        {"", true, "C:\\WINDOWS\\Pellam\\Vardo Speedline\\"},
    };
    for (const Case& c : cases) {
        // The old text shows that the result replaces what was in the string and is not appended
        // to it.
        String out("old");
        MakeUserFilePath(out, String(c.name), c.add_backslash);
        EXPECT_EQ(out, String(c.expected)) << (c.name ? c.name : "(missing)");
    }
}

// Names reach these helpers from scripts and records; anything that could
// leave the title folder is refused with an empty path, and nothing is made.
TEST_F(FileSystemTest, RefusedNames) {
    // Each name holds a backslash, a slash or a colon, or is one of the dot names. USER1\1.car
    // would stay inside the folder but is refused as well, since only a single plain name is
    // accepted.
    for (const char* name : {"..", "..\\WIN.INI", "..\\..\\x", "USER1\\1.car", "a/b", "C:x", "C:\\WINDOWS\\x", "\\x", "."}) {
        SCOPED_TRACE(name);
        const String path = TitleFolderPath(name);
        // A refused name gives a text of length 0, not a missing text, and the two are told apart
        // here.
        ASSERT_TRUE(path.HasText());
        EXPECT_EQ(path.Length(), 0);
        String out("old");
        // Asking for the backslash must not turn the refusal into a path made of a backslash
        // alone.
        MakeUserFilePath(out, String(name), true);
        EXPECT_EQ(out, String(""));
        EXPECT_FALSE(FileExists(path.View(), 0));
    }
    // Here the empty name gives an empty path, while MakeUserFilePath takes it to mean the title
    // folder itself.
    EXPECT_EQ(TitleFolderPath(""), String(""));
    EXPECT_FALSE(fs::exists(root_.DriveC())) << "no folder is created for a refused name";
}

}  // namespace
}  // namespace vardo
