#include "setup/base/registered_program.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/base/launcher_strings.h"
#include "tests/support/recording_starter.h"
#include "tests/support/temp_root.h"

namespace vardo::setup {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

TEST(RegisteredProgramTest, CommandLinesSplitIntoWordsAtBlanksOutsideQuotes) {
    struct Case {
        const char* line;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"/usr/bin/prog", {"/usr/bin/prog"}},
        {"  /a/b   one\ttwo  ", {"/a/b", "one", "two"}},
        {"\"C:\\My Programs\\run me\" \"an argument\" x", {"C:\\My Programs\\run me", "an argument", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"/p \"open to the end", {"/p", "open to the end"}},
        {"/p \"", {"/p", ""}},
        {"/p C:\\back\\slashes\\ stay", {"/p", "C:\\back\\slashes\\", "stay"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

class StartRegisteredProgramTest : public ::testing::Test {
protected:
    StartRegisteredProgramTest() : texts_(LauncherStringTable(), kEnglishBlockBase) {
        launcher_ = Program("drive_c/VARDO/setup");
    }

    // An executable file under the root.
    std::string Program(const std::string& relative, fs::perms mode = fs::perms::owner_all) const {
        const fs::path file = root_.Write(relative, "#!/bin/sh\n");
        fs::permissions(file, mode);
        return file.string();
    }

    // Each text goes in as a new file, renamed into place, so the settings
    // reader never takes it for the file it read before.
    void WriteRegistry(const std::string& text) const {
        const fs::path written = root_.Write("drive_c/WINDOWS/registry.ini.new", text);
        fs::rename(written, root_.DriveC() / "WINDOWS" / "registry.ini");
    }
    void RegisterAutorun(const std::string& value) const {
        WriteRegistry("[HKEY_LOCAL_MACHINE\\Software\\Pellam\\Vardo Speedline]\nAutorun Program=" + value + "\n");
    }

    // A launcher as the user starts it: without the hand-over's mark.
    bool Start() {
        ::unsetenv(kHandedOverVariable);
        return StartRegisteredProgram(texts_, "Autorun Program", starter_, launcher_);
    }
    ~StartRegisteredProgramTest() override { ::unsetenv(kHandedOverVariable); }

    test_support::TempRoot root_;
    LauncherTexts texts_;
    RecordingStarter starter_;
    std::string launcher_;
};

TEST_F(StartRegisteredProgramTest, NothingStartsWithoutAValue) {
    const std::string other = Program("bin/other");
    EXPECT_FALSE(Start()) << "no file";
    WriteRegistry("[HKEY_LOCAL_MACHINE\\Software\\Pellam\\Other Title]\nAutorun Program=" + other + "\n");
    EXPECT_FALSE(Start()) << "no section";
    WriteRegistry("[HKEY_LOCAL_MACHINE\\Software\\Pellam\\Vardo Speedline]\nYlmplay Program=" + other + "\n");
    EXPECT_FALSE(Start()) << "no value";
    RegisterAutorun("");
    EXPECT_FALSE(Start()) << "an empty value";
    RegisterAutorun("  \"\"  ");
    EXPECT_FALSE(Start()) << "a value of one empty word";
    EXPECT_TRUE(starter_.started.empty());
}

// The launcher never starts itself, however the value names it: a loop of
// launchers starting launchers would never end.
TEST_F(StartRegisteredProgramTest, TheLauncherItselfIsNeverStarted) {
    fs::create_symlink(launcher_, root_.Path() / "link-to-setup");
    const std::string cases[] = {
        launcher_,
        launcher_ + " /INFO",
        "\"" + launcher_ + "\" some arguments",
        (root_.Path() / "link-to-setup").string(),
        (root_.DriveC() / "VARDO" / "." / ".." / "VARDO" / "setup").string(),
        (root_.DriveC() / "vardo" / "SETUP").string() + " x",
        "C:\\VARDO\\SETUP",
        "c:/vardo/setup /info",
    };
    for (const std::string& value : cases) {
        SCOPED_TRACE(value);
        RegisterAutorun(value);
        EXPECT_FALSE(Start());
    }
    EXPECT_TRUE(starter_.started.empty());
}

// A value can reach the launcher through another program (env, a script),
// which the launcher cannot see through: what a value starts carries the
// mark, and a launcher with the mark hands over to nothing.
TEST_F(StartRegisteredProgramTest, ALauncherStartedFromAValueStartsNoRegisteredProgramItself) {
    RegisterAutorun(Program("bin/wrapper") + " " + launcher_);
    ASSERT_TRUE(Start());
    EXPECT_STREQ(std::getenv(kHandedOverVariable), "1") << "the child inherits the mark";
    ASSERT_EQ(starter_.started.size(), 1u);
    EXPECT_FALSE(StartRegisteredProgram(texts_, "Autorun Program", starter_, launcher_));
    EXPECT_EQ(starter_.started.size(), 1u);

    starter_.answer = std::nullopt;
    EXPECT_FALSE(Start());
    EXPECT_EQ(std::getenv(kHandedOverVariable), nullptr) << "a failed start takes the mark back";
}

// Without /proc the launcher cannot tell its own file; any value might then
// name it, and each launcher would start the next.
TEST_F(StartRegisteredProgramTest, ALauncherThatCannotTellItsOwnFileStartsNothing) {
    RegisterAutorun(Program("bin/other"));
    for (const std::string& own : {std::string(), (root_.Path() / "gone" / "setup").string()}) {
        SCOPED_TRACE(own);
        launcher_ = own;
        EXPECT_FALSE(Start());
    }
    EXPECT_TRUE(starter_.started.empty());
}

TEST_F(StartRegisteredProgramTest, TheFirstWordMustNameAnExecutableFileByAnAbsolutePath) {
    const std::string not_executable = Program("bin/readable", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(root_.Path() / "bin" / "folder");
    const std::string cases[] = {
        (root_.Path() / "bin" / "missing").string(),
        (root_.Path() / "bin" / "folder").string(),
        not_executable,
        "setup",           // relative to nothing we know
        "VARDO\\setup",    // the same
        "\\VARDO\\setup",  // a Windows path without its drive
        "Q:\\VARDO\\setup" // a drive that is not mapped
    };
    for (const std::string& value : cases) {
        SCOPED_TRACE(value);
        RegisterAutorun(value);
        EXPECT_FALSE(Start());
    }
    EXPECT_TRUE(starter_.started.empty());
}

// The program probed is the program started, with the value's words as its
// argument vector: no shell reads them.
TEST_F(StartRegisteredProgramTest, TheWordsBecomeTheArgumentVector) {
    const std::string spaced = Program("my programs/run me");
    Program("drive_c/TOOLS/prog");
    struct Case {
        std::string value;
        Words arguments;
    };
    const Case cases[] = {
        {"\"" + spaced + "\" \"two words\" $HOME;* last", {spaced, "two words", "$HOME;*", "last"}},
        {"C:\\tools\\PROG /x", {(root_.DriveC() / "TOOLS" / "prog").string(), "/x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        starter_.started.clear();
        RegisterAutorun(c.value);
        EXPECT_TRUE(Start());
        EXPECT_EQ(starter_.started, std::vector<Words>{c.arguments});
    }
    // Unquoted, the first word is the part before the blank, which is not there.
    RegisterAutorun(spaced + " x");
    starter_.started.clear();
    EXPECT_FALSE(Start());
    EXPECT_TRUE(starter_.started.empty());
}

TEST_F(StartRegisteredProgramTest, AFailedStartStartedNothing) {
    RegisterAutorun(Program("bin/prog"));
    starter_.answer = std::nullopt;
    EXPECT_FALSE(Start());
    EXPECT_EQ(starter_.started.size(), 1u);
}

}  // namespace
}  // namespace vardo::setup
