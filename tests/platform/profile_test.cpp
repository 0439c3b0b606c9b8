/*
 * Covers INI-style settings in two layers: ProfileText, which edits text in memory, and the read
 * and write calls, which work on real files. Those calls turn a bare name or a Windows path into a
 * file through a PathMapper, so one has to be installed before they run and uninstalled before it
 * is destroyed. The file tests therefore make a temporary root holding drive_c/WINDOWS and point
 * the mapper at it. The later ones pin down what a write must not do: wait on a special file,
 * replace settings it could not read whole, or follow a link.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/file_replacement.h"
#include "platform/paths.h"
#include "tests/support/bounded_child.h"
#include "tests/support/unprivileged.h"

namespace vardo::platform {
namespace {

namespace fs = std::filesystem;

TEST(ProfileTextTest, LookupRules) {
    // One text covers the loose parts of the format: a comment ahead of the first section, blanks
    // around a key and its value (" sLanguage = FRA " gives "FRA"), quotes around a value, and
    // names asked for in another case.
    const ProfileText p(
        "; comment\r\n[intl]\r\n sLanguage = FRA \r\nother=1\r\n[Vardo Speedline]\r\nINSTALL=\"C:\\VS\\data.cxt\"\r\n");
    EXPECT_EQ(p.Get("INTL", "slanguage"), "FRA");
    EXPECT_EQ(p.Get("vardo speedline", "install"), "C:\\VS\\data.cxt");
    // INSTALL exists, but under the other section; a lookup must stop at the next header.
    EXPECT_FALSE(p.Get("intl", "INSTALL").has_value());
    EXPECT_FALSE(p.Get("missing", "x").has_value());
}

TEST(ProfileTextTest, SetReplacesAddsAndRemoves) {
    ProfileText p("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    // Names match whatever their case, and the line keeps the key as the text spells it: x=9, not
    // X=9.
    p.Set("A", "X", "9");
    // A new key goes after the section's last key, ahead of the blank line that sets off [b].
    p.Set("a", "z", "3");
    p.Set("b", "y", std::nullopt);
    p.Set("c", "k", "v");
    EXPECT_EQ(p.Text(), "[a]\r\nx=9\r\nz=3\r\n\r\n[b]\r\n\r\n[c]\r\nk=v\r\n");
}

TEST(ProfileFileTest, BareNameLivesInWindowsFolderAndWritesAtomically) {
    const fs::path root = fs::temp_directory_path() / ("vardo-profile-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "drive_c/WINDOWS");
    PathMapper mapper(root.string());
    ScopedPaths scope(mapper);

    EXPECT_EQ(ReadProfileString("Vardo_Speedline.INI", "Vardo Speedline", "INSTALL", "none"), "none");
    ASSERT_TRUE(WriteProfileString("Vardo_Speedline.INI", "Vardo Speedline", "INSTALL", "/data/x.cxt"));
    EXPECT_TRUE(fs::exists(root / "drive_c/WINDOWS/Vardo_Speedline.INI"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "drive_c/WINDOWS"), fs::directory_iterator()), 1)
        << "nothing is left beside the file";
    // The same file by its full path, with folder, file, section and key all in another case than
    // on disk.
    EXPECT_EQ(ReadProfileString("c:\\windows\\vardo_speedline.ini", "VARDO SPEEDLINE", "install"), "/data/x.cxt");

    // A number is taken from the leading digits: 12abc gives 12.
    ASSERT_TRUE(WriteProfileString("ylmplay.ini", "Zot", "BlitMethod", "12abc"));
    EXPECT_EQ(ReadProfileInt("ylmplay.ini", "Zot", "BlitMethod", 3), 12);
    EXPECT_EQ(ReadProfileInt("ylmplay.ini", "Zot", "Missing", 3), 3);
    // Numbers past either end give that end.
    const std::pair<const char*, int> out_of_range[] = {
        {"99999999999999999999", INT32_MAX}, {"-99999999999999999999", INT32_MIN},
        {"4294967296", INT32_MAX}, {"-4294967296", INT32_MIN}};
    // 4294967296 is 2^32: cut to 32 bits it would read as 0, so the range has to be checked before
    // narrowing.
    for (const auto& [text, expected] : out_of_range) {
        ASSERT_TRUE(WriteProfileString("ylmplay.ini", "Zot", "BlitMethod", text));
        EXPECT_EQ(ReadProfileInt("ylmplay.ini", "Zot", "BlitMethod", 3), expected) << text;
    }

    // A folder that cannot be written leaves the call false, not a half file.
    EXPECT_FALSE(WriteProfileString("Q:\\nowhere.ini", "s", "k", "v"));
    fs::remove_all(root);
}

// A Windows folder of its own for each test.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vardo-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(Windows());
        mapper_ = std::make_unique<PathMapper>(root_.string());
        InstallPaths(mapper_.get());
    }
    void TearDown() override {
        // Uninstalled while mapper_ still lives; the fixture destroys it after this returns.
        InstallPaths(nullptr);
        fs::remove_all(root_);
    }

    fs::path Windows() const { return root_ / "drive_c/WINDOWS"; }
    // Binary mode keeps \r\n as given. The stream is a temporary, so the file is flushed and
    // closed before this returns.
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static mode_t ModeOf(const fs::path& file) {
        // lstat reports on a link itself, not its target. The mask drops the file type and keeps
        // the permission bits.
        struct stat info {};
        EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
        return info.st_mode & 07777;
    }

    fs::path root_;
    std::unique_ptr<PathMapper> mapper_;
};

TEST_F(SettingsFileTest, AFifoADeviceOrAGiantReadsAsNoFileWithoutWaiting) {
    const std::string kept = "[Zot]\r\nWindowed=1\r\n";
    // Opening a FIFO to read waits until there is a writer, and /dev/zero never ends, so a plain
    // read to the end would hang on either.
    ASSERT_EQ(::mkfifo((Windows() / "ylmplay.ini").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Windows() / "WIN.INI");
    // One file over the bound and one exactly at it. Both start with Windowed=1, so reading just
    // the head of the big one would give 1, not the default 7.
    Write(Windows() / "Vardo_Speedline.INI", kept + std::string(kMaxSettingsBytes, ';'));
    Write(Windows() / "edge.ini", kept + std::string(kMaxSettingsBytes - kept.size(), ';'));
    const test_support::BoundedVerdict verdict = test_support::RunBounded([&] {
        return ReadProfileInt("ylmplay.ini", "Zot", "Windowed", 7) == 7 &&
               !ReadProfileString("WIN.INI", "intl", "sLanguage").has_value() &&
               ReadProfileInt("Vardo_Speedline.INI", "Zot", "Windowed", 7) == 7 &&
               ReadProfileInt("edge.ini", "Zot", "Windowed", 7) == 1 &&  // at the bound: read
               !WriteProfileString("ylmplay.ini", "Zot", "Windowed", "0") &&
               !WriteProfileString("WIN.INI", "intl", "sLanguage", "FRA");
    });
    EXPECT_EQ(verdict, test_support::BoundedVerdict::kPassed);
    EXPECT_EQ(fs::symlink_status(Windows() / "ylmplay.ini").type(), fs::file_type::fifo) << "left as it was";
    EXPECT_EQ(fs::symlink_status(Windows() / "WIN.INI").type(), fs::file_type::symlink);
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadWholeIsNeverReplaced) {
    // Holds more than the key being written: a write that took the unreadable file for an empty
    // one would lose PrintFolder and [intl].
    const std::string settings = "[Zot]\r\nWindowed=1\r\nPrintFolder=/p\r\n[intl]\r\nsLanguage=FRA\r\n";
    // Unreadable by its owner.
    const fs::path locked = Windows() / "ylmplay.ini";
    Write(locked, settings);
    ::chmod(locked.c_str(), 0200);
    // Mode bits do not stop root, so the tree is handed to an ordinary user and the write is tried
    // as that user.
    test_support::GiveToUnprivileged(root_);
    const test_support::ChildVerdict verdict =
        test_support::RunUnprivileged([] { return !WriteProfileString("ylmplay.ini", "Zot", "IntegerScale", "1"); });
    if (verdict == test_support::ChildVerdict::kCannotDropPrivileges) GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(verdict, test_support::ChildVerdict::kPassed);
    EXPECT_EQ(Read(locked), settings);

    // Longer than any settings file is, and a folder in the file's place.
    const fs::path giant = Windows() / "giant.ini";
    const std::string giant_text = settings + std::string(kMaxSettingsBytes, ';');
    Write(giant, giant_text);
    EXPECT_FALSE(WriteProfileString("giant.ini", "Zot", "IntegerScale", "1"));
    EXPECT_TRUE(Read(giant) == giant_text) << "left as it was";
    fs::create_directories(Windows() / "folder.ini" / "inside");
    EXPECT_FALSE(WriteProfileString("folder.ini", "Zot", "IntegerScale", "1"));
    EXPECT_TRUE(fs::is_directory(Windows() / "folder.ini" / "inside"));

    // A missing file is made.
    EXPECT_TRUE(WriteProfileString("new.ini", "Zot", "IntegerScale", "1"));
    EXPECT_EQ(ReadProfileInt("new.ini", "Zot", "IntegerScale", 0), 1);
}

TEST_F(SettingsFileTest, IsReplacedThroughANewFileKeepingItsMode) {
    const fs::path file = Windows() / "ylmplay.ini";
    ASSERT_TRUE(WriteProfileString("ylmplay.ini", "Zot", "Windowed", "1"));
    EXPECT_EQ(ModeOf(file), 0600u) << "a new settings file is the user's own";
    ::chmod(file.c_str(), 0640);
    // The write makes a new file, which by itself would get 0600; 0640 shows that the mode is
    // carried over from the old one.
    ASSERT_TRUE(WriteProfileString("ylmplay.ini", "Zot", "IntegerScale", "1"));
    EXPECT_EQ(ModeOf(file), 0640u);
    EXPECT_EQ(Read(file), "[Zot]\r\nWindowed=1\r\nIntegerScale=1\r\n");

    // A link left under the new file's name is never written through.
    const fs::path outside = root_ / "outside.txt";
    Write(outside, "mine");
    fs::create_symlink(outside, Windows() / (std::string("ylmplay.ini") + std::string(kReplacementSuffix)));
    ASSERT_TRUE(WriteProfileString("ylmplay.ini", "Zot", "Windowed", "0"));
    EXPECT_EQ(Read(outside), "mine");
    EXPECT_EQ(ReadProfileInt("ylmplay.ini", "Zot", "Windowed", 7), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(Windows()), fs::directory_iterator()), 1);

    // A file changed by someone else since it was read is read again.
    Write(Windows() / "other.ini", "[Zot]\r\nWindowed=5\r\n");
    fs::rename(Windows() / "other.ini", file);
    EXPECT_EQ(ReadProfileInt("ylmplay.ini", "Zot", "Windowed", 7), 5);
}

}  // namespace
}  // namespace vardo::platform
