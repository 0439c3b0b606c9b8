// The title's ini files: the bytes each operation leaves on disk, the read
// rules for hand-edited files, the pairs that are refused, and compaction.

#include "title/records/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/runtime/io/file_system.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_root.h"
#include "tests/support/unprivileged.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;

constexpr const char* kPath = "C:\\test.ini";

class IniFileTest : public ::testing::Test {
protected:
    IniFileTest() { fs::create_directories(root_.DriveC()); }

    fs::path File() const { return root_.DriveC() / "test.ini"; }
    void Given(std::string_view contents) const { root_.Write("drive_c/test.ini", contents); }
    std::string OnDisk() const { return TempRoot::Read(File()); }

    static std::string Value(const IniFile& ini, std::string_view key) {
        std::string text;
        ini.GetValue(key, text, "<none>");
        return text;
    }

    TempRoot root_;
};

TEST_F(IniFileTest, ANewSectionIsWrittenWithoutALeadingLineFeed) {
    IniFile ini(kPath);
    EXPECT_TRUE(ini.IsOpen());
    EXPECT_TRUE(ini.WasCreated());
    EXPECT_FALSE(ini.SelectSection("S"));
    EXPECT_TRUE(ini.SetValue("a", "1"));
    EXPECT_TRUE(ini.SetValue("b", "2"));
    EXPECT_TRUE(ini.FlushSection());
    ini.Close();
    EXPECT_EQ(OnDisk(), "[S]\na=1\nb=2\n\n");

    IniFile again(kPath);
    EXPECT_FALSE(again.WasCreated());
}

TEST_F(IniFileTest, ASavedSectionSupersedesItsCopyAndCloseCompacts) {
    Given("[S]\na=1\nb=2\n\n");
    IniFile ini(kPath);
    EXPECT_TRUE(ini.SelectSection("S"));
    EXPECT_TRUE(ini.SetValue("b", "3"));
    EXPECT_TRUE(ini.FlushSection());
    EXPECT_EQ(OnDisk(), "[S\x01\na=1\nb=2\n\n[S]\na=1\nb=3\n\n");
    ini.Close();
    EXPECT_EQ(OnDisk(), "[S]\na=1\nb=3\n\n");
}

TEST_F(IniFileTest, TwoFlushesInOneSelectionKeepEveryKey) {
    Given("[T]\nx=0\n\n[S]\na=1\nb=2\n\n[U]\ny=9\n\n");
    IniFile ini(kPath);
    ASSERT_TRUE(ini.SelectSection("S"));
    ini.SetValue("a", "5");
    ini.FlushSection();
    EXPECT_EQ(Value(ini, "a"), "5");
    EXPECT_EQ(Value(ini, "b"), "2") << "a key written by the flush stays live";
    ini.SetValue("b", "6");
    ini.FlushSection();
    EXPECT_EQ(OnDisk(),
              "[T]\nx=0\n\n[S\x01\na=1\nb=2\n\n[U]\ny=9\n\n"
              "[S\x01\na=5\nb=2\n\n"
              "[S]\na=5\nb=6\n\n");
    ini.Close();
    EXPECT_EQ(OnDisk(), "[T]\nx=0\n\n[S]\na=5\nb=6\n\n[U]\ny=9\n\n")
        << "one copy, at its first place, with its last content";
}

TEST_F(IniFileTest, AnEqualValueLeavesTheFileAsItWas) {
    const std::string original = "  [S]  \r\nk =  v \r\n\n[Other]\nz=1";
    Given(original);
    {
        IniFile ini(kPath);
        ASSERT_TRUE(ini.SelectSection("S"));
        EXPECT_TRUE(ini.SetValue("k", "v"));
        EXPECT_TRUE(ini.FlushSection());
        ini.Close();
    }
    EXPECT_EQ(OnDisk(), original);
}

TEST_F(IniFileTest, HandEditedLinesReadByTheRules) {
    Given("junk\n  [S] \t\nKey = value  \r\nkey=other\n  lead=x\nnoequals\ne=\ncr=1\r2\n[S2]\nKey=next\n");
    IniFile ini(kPath);
    ASSERT_TRUE(ini.SelectSection("S"));
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"Key", "value"},    // white space around "=" and a line's end go
        {"key", "other"},    // keys match exactly
        {"  lead", "x"},     // leading spaces belong to the key
        {"lead", "<none>"},  //
        {"e", ""},           //
        {"cr", "1"},         // a value is cut at a carriage return
        {"noequals", "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(ini, c.key), c.value) << c.key;
    EXPECT_FALSE(ini.SelectSection("s")) << "section names match exactly";
    EXPECT_EQ(Value(ini, "Key"), "<none>");
}

// A hand-edited file may name a key or a section twice. The first copy is the
// one read, and a value set there is the one read back, also after Close.
TEST_F(IniFileTest, AValueSetOverADuplicateIsTheOneReadBack) {
    Given("[S]\na=1\nb=0\na=2\n\n[T]\nx=1\n\n[S]\nc=2\n\n");
    IniFile ini(kPath);
    ASSERT_TRUE(ini.SelectSection("S"));
    EXPECT_EQ(Value(ini, "a"), "1");
    EXPECT_EQ(Value(ini, "c"), "<none>") << "only the first copy of a section is read";
    ASSERT_TRUE(ini.SetValue("a", "3"));
    EXPECT_EQ(Value(ini, "a"), "3");
    ASSERT_TRUE(ini.FlushSection());
    EXPECT_EQ(OnDisk(), "[S\x01\na=1\nb=0\na=2\n\n[T]\nx=1\n\n[S\x01\nc=2\n\n[S]\na=3\nb=0\n\n");
    ASSERT_TRUE(ini.SelectSection("S"));
    EXPECT_EQ(Value(ini, "a"), "3");
    ini.Close();
    EXPECT_EQ(OnDisk(), "[S]\na=3\nb=0\n\n[T]\nx=1\n\n");
}

// Lines are split once: a section of many lines, or many superseded copies,
// take time in proportion to the file, not to its square.
TEST_F(IniFileTest, ALargeHandEditedFileIsSavedAndCompacted) {
    constexpr int kLines = 200000;
    std::string original = "[S]\n";
    for (int i = 0; i < kLines; ++i) original += "k" + std::to_string(i) + "=1\n";
    std::string superseded;
    for (int i = 0; i < kLines; ++i) superseded += "[U\x01\n";
    Given(original + superseded + "\n[T]\nx=1\n");
    IniFile ini(kPath);
    ASSERT_TRUE(ini.SelectSection("S"));
    EXPECT_EQ(Value(ini, "k199999"), "1");
    ASSERT_TRUE(ini.SetValue("k0", "2"));
    ASSERT_TRUE(ini.FlushSection());
    ini.Close();
    std::string compacted = "[S]\nk0=2\n";
    for (int i = 1; i < kLines; ++i) compacted += "k" + std::to_string(i) + "=1\n";
    EXPECT_TRUE(OnDisk() == compacted + "\n[U]\n[T]\nx=1\n") << "the copies of U are one empty section";
}

TEST_F(IniFileTest, ADeletedKeyIsNotWritten) {
    Given("[S]\na=1\nb=2\nc=3\n\n");
    IniFile ini(kPath);
    ASSERT_TRUE(ini.SelectSection("S"));
    ini.DeleteKey("b");
    EXPECT_EQ(Value(ini, "b"), "<none>");
    ini.FlushSection();
    ini.Close();
    EXPECT_EQ(OnDisk(), "[S]\na=1\nc=3\n\n");
}

TEST_F(IniFileTest, ChangesNotFlushedAreLost) {
    Given("[S]\na=1\n\n");
    {
        IniFile ini(kPath);
        ASSERT_TRUE(ini.SelectSection("S"));
        ini.SetValue("a", "2");
        ini.Close();
    }
    {
        IniFile ini(kPath);
        ASSERT_TRUE(ini.SelectSection("S"));
        ini.SetValue("a", "3");
        ini.SelectSection("S");
        EXPECT_EQ(Value(ini, "a"), "1") << "selecting again forgets the change";
    }
    EXPECT_EQ(OnDisk(), "[S]\na=1\n\n");
}

TEST_F(IniFileTest, ALastLineWithoutALineEndIsKeptApartFromANewSection) {
    Given("[T]\nx=1");
    IniFile ini(kPath);
    ini.SelectSection("S");
    ini.SetValue("k", "v");
    ini.FlushSection();
    ini.Close();
    EXPECT_EQ(OnDisk(), "[T]\nx=1\n[S]\nk=v\n\n");
}

// A crash between marking the old copy and appending the new one leaves a
// superseded copy with no live one: compaction keeps its content.
TEST_F(IniFileTest, AnOrphanSupersededCopyKeepsItsSection) {
    Given("[A\x01\nx=1\n\n[B]\ny=2\n\n[A\x01\nx=0\n\n");
    IniFile ini(kPath);
    EXPECT_FALSE(ini.SelectSection("A")) << "a superseded copy is not live";
    ASSERT_TRUE(ini.SelectSection("B"));
    ini.SetValue("y", "3");
    ini.FlushSection();
    ini.Close();
    EXPECT_EQ(OnDisk(), "[A]\nx=1\n\n[B]\ny=3\n\n") << "the later copy of a section already written goes";
}

TEST_F(IniFileTest, RefusedPairsChangeNothing) {
    const std::string original = "[S]\nname=Ann\n\n";
    Given(original);
    IniFile ini(kPath);
    ASSERT_TRUE(ini.SelectSection("S"));
    const std::string long_value(IniFile::kMaxLineLength - 4, 'v');
    const struct {
        std::string key;
        std::string value;
    } refused[] = {
        {"name", "Ann\n[Evil]"}, {"name", "Ann\r"},       {"name", std::string("A\x01", 2)},
        {"name", std::string("A\0", 2)}, {"na\nme", "x"}, {"k=ey", "x"},
        {"  [inject", "x"},      {"name", long_value + "x"}, {"abcd", long_value},
    };
    for (const auto& pair : refused) {
        EXPECT_FALSE(ini.SetValue(pair.key, pair.value)) << pair.key << "=" << pair.value;
    }
    EXPECT_EQ(Value(ini, "name"), "Ann");
    EXPECT_TRUE(ini.SetValue("abc", long_value)) << "a line of 255 characters is taken";
    ini.SelectSection("S");
    ini.FlushSection();
    ini.Close();
    EXPECT_EQ(OnDisk(), original);

    IniFile other(kPath);
    EXPECT_FALSE(other.SelectSection(std::string(IniFile::kMaxSectionNameLength + 1, 'n')));
    EXPECT_FALSE(other.SetValue("k", "v")) << "a refused name selects nothing";
    EXPECT_FALSE(other.SelectSection("S\nk=v"));
    EXPECT_FALSE(other.SetValue("k", "v"));
}

TEST_F(IniFileTest, ASectionStopsGrowingAtItsSize) {
    IniFile ini(kPath);
    ini.SelectSection("S");
    // Each pair takes 4 + 1 + 100 + 1 bytes of the 4096 after the first one.
    const std::string value(100, 'v');
    int taken = 0;
    while (ini.SetValue("k" + std::to_string(100 + taken), value)) ++taken;
    EXPECT_EQ(taken, (4096 - 1) / 106);
    EXPECT_TRUE(ini.SetValue("k100", "short")) << "a change that shrinks the section is taken";
    EXPECT_TRUE(ini.SetValue("kx", "1")) << "and frees room";
}

// A save cut short by a full disk leaves no part of the new copy behind: the
// old copy, marked superseded, keeps its content through compaction.
TEST_F(IniFileTest, ASaveCutShortLeavesNoPartOfTheNewCopy) {
    const std::string original = "[S]\na=1\nb=1\n\n";
    Given(original);
    IniFile ini(kPath);
    ASSERT_TRUE(ini.SelectSection("S"));
    ASSERT_TRUE(ini.SetValue("a", "2222222"));
    {
        const test_support::FileSizeLimit full_disk(original.size() + 6);
        EXPECT_FALSE(ini.FlushSection());
    }
    EXPECT_EQ(OnDisk(), "[S\x01\na=1\nb=1\n\n");
    ini.Close();
    EXPECT_EQ(OnDisk(), original);
}

// The compacted file replaces the old one by a rename. Here the rename is
// refused (a shared folder with the sticky bit, and a file of another user),
// and the file stays exactly as it was before Close.
TEST_F(IniFileTest, ACompactionThatCannotRenameLeavesTheFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
    const fs::path shared = root_.DriveC() / "shared";
    fs::create_directories(shared);
    chmod(shared.c_str(), 01777);
    root_.Write("drive_c/shared/test.ini", "[S]\na=1\n\n");
    chmod((shared / "test.ini").c_str(), 0666);

    const test_support::ChildVerdict verdict = test_support::RunUnprivileged([] {
        IniFile ini("C:\\shared\\test.ini");
        if (!ini.SelectSection("S") || !ini.SetValue("a", "2") || !ini.FlushSection()) return false;
        ini.Close();
        return true;
    });
    if (verdict == test_support::ChildVerdict::kCannotDropPrivileges) GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(verdict, test_support::ChildVerdict::kPassed);
    EXPECT_EQ(TempRoot::Read(shared / "test.ini"), "[S\x01\na=1\n\n[S]\na=2\n\n");
    EXPECT_FALSE(fs::exists(shared / (std::string("test.ini") + std::string(kReplacementSuffix))));
}

}  // namespace
}  // namespace vardo
