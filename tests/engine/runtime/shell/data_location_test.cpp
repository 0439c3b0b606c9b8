/*
 * Checks how a command line is cut into folder and file name, and how LocateData settles on a data
 * folder, answering 0 when the wanted file is there and 1 when it is not. The fixture lays out
 * files in a temporary root, and Locate passes the command line on with a fixed program path and
 * lets the answer land in folder_. A command line decides the folder by itself; an empty one
 * starts a search through the CD, the program folder and its data folder. Fake mounts, labels and
 * message boxes take the place of the real system.
 */
#include "engine/runtime/shell/data_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/bounded_child.h"
#include "tests/support/fake_system_info.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using platform::MessageBoxKind;
using test_support::FakeSystemInfo;
using test_support::RecordingMessageBoxes;
using test_support::TempRoot;

TEST(SplitCommandLineTest, CutsAfterTheLastSeparatorElseTheLastColon) {
    struct Case {
        const char* line;
        BootStreamPath expected;
    };
    // Folder and name joined give the line back in each case, so the separator or colon stays with
    // the folder: "/INFO" is cut after its first character into "/" and "INFO".
    const Case cases[] = {
        {"C:\\VARDO\\BOOT.STM", {"C:\\VARDO\\", "BOOT.STM"}},
        {"/home/ann/Vardo Title/boot.stm", {"/home/ann/Vardo Title/", "boot.stm"}},  // case and blanks kept
        {"D:\\titles/vardo\\Start.stm", {"D:\\titles/vardo\\", "Start.stm"}},         // whichever comes later
        {"C:\\a/b", {"C:\\a/", "b"}},
        {"a:b/c", {"a:b/", "c"}},  // a separator wins over a colon
        {"C:boot.stm", {"C:", "boot.stm"}},
        {"boot.stm", {"", "boot.stm"}},
        {"/data/", {"/data/", ""}},
        {"/INFO", {"/", "INFO"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
    }
    EXPECT_EQ(ProgramFolder("/opt/vardo/bin/Vardo_Speedline"), "/opt/vardo/bin/");
    EXPECT_EQ(ProgramFolder("Vardo_Speedline"), "");
}

class LocateDataTest : public ::testing::Test {
protected:
    // The relative path must not begin with a slash, since joining an absolute path would drop the
    // root.
    std::string Host(const std::string& relative) const { return (root_.Path() / relative).string(); }
    // No test writes the program file itself, so the answers rest on its folder alone.
    std::string ProgramPath() const { return Host("opt/vardo/Vardo_Speedline"); }

    int Locate(std::string_view command_line) {
        return LocateData(check_, command_line, ProgramPath(), folder_);
    }

    // Members are built in this order and destroyed in reverse: system_ must come before check_,
    // and boxes_ before boxes_scope_, which uses it to the end.
    TempRoot root_;
    FakeSystemInfo system_;
    RequirementCheck check_{system_};
    RecordingMessageBoxes boxes_;  // the CD box is answered with Cancel
    platform::ScopedMessageBoxes boxes_scope_{boxes_};
    // Starts with a text no case expects, so an empty folder that was written differs from one
    // never touched.
    String folder_{"stale"};
};

TEST_F(LocateDataTest, ABootStreamThatIsAFifoIsNotFoundAndNotWaitedFor) {
    // Writing any file here makes the title folder, which mkfifo would not do.
    root_.Write("title/readme.txt", "");
    ASSERT_EQ(::mkfifo(Host("title/boot.stm").c_str(), 0600), 0);
    // Opening a FIFO to read blocks until a writer comes, so the call runs under a bound and a
    // wait fails the test instead of hanging it.
    const test_support::BoundedVerdict verdict =
        test_support::RunBounded([this] { return Locate(Host("title/boot.stm")) == 1; });
    EXPECT_EQ(verdict, test_support::BoundedVerdict::kPassed);
}

TEST_F(LocateDataTest, ACommandLineChoosesTheFolderAndItsFileIsTested) {
    root_.Write("drive_c/Vardo/boot.stm", "RIFF");
    root_.Write("Title Folder/Start.STM", "RIFF");

    struct Case {
        std::string line;
        int answer;
        std::string folder;
    };
    const Case cases[] = {
        {"C:\\VARDO\\BOOT.STM", 0, "C:\\VARDO\\"},  // a Windows path on a mapped drive
        {"C:\\VARDO\\", 0, "C:\\VARDO\\"},          // no name: the boot stream
        {"C:\\VARDO\\missing.stm", 1, "C:\\VARDO\\"},
        {Host("Title Folder/Start.STM"), 0, Host("Title Folder/")},  // a host path as given
        {Host("Title Folder/start.stm"), 0, Host("Title Folder/")},  // found without regard to case
        {Host("Title Folder/boot.stm"), 1, Host("Title Folder/")},   // the named file is what counts
        {"no-such-boot.stm", 1, ""},                                 // the current folder
    };
    for (const Case& c : cases) {
        // Without the reset, a case could pass on the folder left by the one before it.
        folder_ = "stale";
        EXPECT_EQ(Locate(c.line), c.answer) << c.line;
        EXPECT_EQ(folder_.View(), c.folder) << c.line;
    }
    EXPECT_TRUE(boxes_.Shown().empty()) << "a command line never searches for the CD";
}

TEST_F(LocateDataTest, ABareNameIsLookedForInTheCurrentFolder) {
    root_.Write("cwd/boot.stm", "RIFF");
    const std::string saved = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(Host("cwd").c_str()), 0);
    // The current folder belongs to the whole process, so it is put back before the answer is
    // judged.
    const int answer = Locate("boot.stm");
    ASSERT_EQ(::chdir(saved.c_str()), 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(folder_.View(), "");
}

TEST_F(LocateDataTest, WithoutACommandLineTheCdComesFirst) {
    root_.Write("cd/data/boot.stm", "RIFF");
    // Both places hold a boot stream, so only the folder tells which one was tried first.
    root_.Write("opt/vardo/boot.stm", "RIFF");
    system_.mounts.Add(Host("cd"));
    system_.labels.Set(Host("cd"), "VARDO_SL");

    EXPECT_EQ(Locate(""), 0);
    EXPECT_EQ(folder_.View(), Host("cd") + "/data/");
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(LocateDataTest, WithoutTheCdTheProgramFolderThenItsDataFolder) {
    // No disc: the user is asked once and cancels.
    EXPECT_EQ(Locate(""), 1);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].kind, MessageBoxKind::kRetryCancel);
    // Even a failed search leaves the last place tried in the folder.
    EXPECT_EQ(folder_.View(), Host("opt/vardo/") + "data/");

    // The file is found despite the capitals on disk, but the folder keeps the searched spelling,
    // "data/".
    root_.Write("opt/vardo/DATA/Boot.stm", "RIFF");
    EXPECT_EQ(Locate(""), 0);
    EXPECT_EQ(folder_.View(), Host("opt/vardo/") + "data/");

    // With both files present the program folder wins over its data folder.
    root_.Write("opt/vardo/boot.stm", "RIFF");
    EXPECT_EQ(Locate(""), 0);
    EXPECT_EQ(folder_.View(), Host("opt/vardo/"));
}

}  // namespace
}  // namespace vardo
