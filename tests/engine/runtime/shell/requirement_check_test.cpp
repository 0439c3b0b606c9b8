/*
 * These tests check the machine requirements and the search for the title's disc, both done by
 * RequirementCheck on a FakeSystemInfo instead of the real machine. CheckMachine gathers what is
 * missing into a single box. LocateTitleData looks through the mounted discs for one with the
 * right label and a boot stream and, if allowed to, asks the user and searches again until a disc
 * is found or the user cancels. In both, 0 means success and 1 failure. Message boxes go to
 * whichever recorder is installed by the innermost scope.
 */
#include "engine/runtime/shell/requirement_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/core/string_resources.h"
#include "tests/support/fake_system_info.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxKind;
using test_support::FakeSystemInfo;
using test_support::RecordingMessageBoxes;
using test_support::TempRoot;

// The heading ends with a line break and each item starts with one, so a blank line separates the
// heading from the first item.
const std::string kHeading = "\"Vardo Speedline\" cannot be played since the following have not been detected:\n";
const std::string kWindowsLine = "\n     a version of Windows greater than or equal to 3.1";
const std::string kDisplayLine = "\n     a video display capable of 640 by 480 resolution with at least 256 colors";
const std::string kSoundLine = "\n     a sound card";
const std::string kMouseLine = "\n     a mouse";
const std::string kCdNotFound =
    "\"Vardo Speedline\" CD-ROM was not found in the CD-ROM drive. Please insert and press Retry.";

TEST(CheckMachineTest, ListsEveryMissingItemInOneBox) {
    struct Case {
        const char* name;
        std::function<void(FakeSystemInfo&)> change;
        std::string lines;  // empty: the machine passes
    };
    // The version is compared major number first: 2.99 fails although 99 is more than 10.
    // Resolution and colours are checked separately but share one text, so 320x200 with 16 colours
    // lists the display line twice, while a screen of 639 columns lists it once. The value 0xEF
    // has the low eight bits set except 0x10, the one for 22 kHz mono 8-bit sound, and so fails
    // for that format alone.
    const Case cases[] = {
        {"fit machine", [](FakeSystemInfo&) {}, ""},
        {"Windows 3.10 is enough", [](FakeSystemInfo& s) { s.windows_major = 3; s.windows_minor = 10; }, ""},
        {"Windows 3.0", [](FakeSystemInfo& s) { s.windows_major = 3; s.windows_minor = 0; }, kWindowsLine},
        {"Windows 2.99", [](FakeSystemInfo& s) { s.windows_major = 2; s.windows_minor = 99; }, kWindowsLine},
        {"no mouse", [](FakeSystemInfo& s) { s.has_mouse = false; }, kMouseLine},
        {"640x480 with 16 colours", [](FakeSystemInfo& s) { s.colour_count = 16; }, kDisplayLine},
        {"320x200 with 16 colours",
         [](FakeSystemInfo& s) { s.screen_width = 320; s.screen_height = 200; s.colour_count = 16; },
         kDisplayLine + kDisplayLine},
        {"too narrow", [](FakeSystemInfo& s) { s.screen_width = 639; }, kDisplayLine},
        {"too low", [](FakeSystemInfo& s) { s.screen_height = 479; }, kDisplayLine},
        {"no display at all", [](FakeSystemInfo& s) { s.screen_width = 0; s.screen_height = 0; }, kDisplayLine},
        {"sound without 22 kHz mono 8-bit", [](FakeSystemInfo& s) { s.wave_formats = 0xEF; }, kSoundLine},
        {"everything missing, in check order",
         [](FakeSystemInfo& s) {
             // Five failures at once give five lines in a single box, with the display line there
             // twice.
             s.windows_major = 3; s.windows_minor = 0; s.has_mouse = false; s.screen_width = 320;
             s.screen_height = 200; s.colour_count = 16; s.wave_formats = 0;
         },
         kWindowsLine + kMouseLine + kDisplayLine + kDisplayLine + kSoundLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake machine meets every requirement, so each case fails only for what its change
        // takes away.
        FakeSystemInfo system;
        c.change(system);
        RecordingMessageBoxes boxes;
        platform::ScopedMessageBoxes scope(boxes);

        const int answer = RequirementCheck(system).CheckMachine();

        if (c.lines.empty()) {
            EXPECT_EQ(answer, 0);
            EXPECT_TRUE(boxes.Shown().empty());
            continue;
        }
        EXPECT_EQ(answer, 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].kind, MessageBoxKind::kError);
        EXPECT_EQ(boxes.Shown()[0].caption, "Vardo Speedline");
        EXPECT_EQ(boxes.Shown()[0].text, kHeading + c.lines);
    }
}

TEST(ReplaceTitlePlaceholderTest, LooksOnlyAtTheFirstPercent) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // There is one replacement at most: "%T and %T" becomes "Speed and %T". The letter must be a
    // capital T, and a percent sign at the very end, with nothing after it, leaves the text alone.
    const Case cases[] = {
        {"\"%T\" CD", "\"Speed\" CD"},
        {"%T and %T", "Speed and %T"},
        {"100% of %T", "100% of %T"},  // the first "%" is not followed by "T"
        {"%t", "%t"},
        {"trailing %", "trailing %"},
        {"no placeholder", "no placeholder"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ReplaceTitlePlaceholder(text, "Speed");
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// Discs are folders of a temporary root, mounted and labelled in a fake table.
class CdSearchTest : public ::testing::Test {
protected:
    // A disc folder; with `boot` its data folder holds the boot stream.
    std::string Disc(const std::string& name, const std::string& label, bool boot = true,
                     const std::string& data_folder = "data", const std::string& boot_name = "boot.stm") {
        // The mount point doubles as the key for the label, so both tables must be given the same
        // string.
        const std::string mount_point = (root_.Path() / "media" / name).string();
        std::filesystem::create_directories(mount_point + "/" + data_folder);
        // Without the boot stream the data folder is still made, but stays empty.
        if (boot) root_.Write("media/" + name + "/" + data_folder + "/" + boot_name, "RIFF");
        system_.mounts.Add(mount_point);
        system_.labels.Set(mount_point, label);
        return mount_point;
    }

    TempRoot root_;
    FakeSystemInfo system_;
    RecordingMessageBoxes boxes_;
    platform::ScopedMessageBoxes boxes_scope_{boxes_};
};

TEST_F(CdSearchTest, FindsTheLabelledDiscThatHoldsTheBootStream) {
    // Each folder before the real disc fails on one point, so the search has to go past all of
    // them and cannot stop at the first matching label.
    Disc("other", "OTHER_CD");                         // another disc, first in the drive list
    Disc("empty", "VARDO_SL", false);                  // the right label, but no boot stream
    Disc("lower", "vardo_sl");                         // labels compare byte for byte
    root_.Write("hd/data/boot.stm", "RIFF");
    // This one has the right label and a boot stream; only its file system and device keep it from
    // counting as a disc.
    system_.mounts.Add((root_.Path() / "hd").string(), "ext4", "/dev/sda1");  // not a disc
    system_.labels.Set((root_.Path() / "hd").string(), "VARDO_SL");
    const std::string title = Disc("title", "VARDO_SL", true, "DATA", "BOOT.STM");  // names on a disc in capitals

    // The old text shows that the folder is replaced, not appended to. The result keeps the
    // spelling found on the disc, "DATA", and ends in a slash, although folder and file names are
    // matched without regard to case.
    String folder("stale");
    ASSERT_EQ(RequirementCheck(system_).LocateTitleData(folder, true), 0);
    EXPECT_EQ(folder.View(), title + "/DATA/");
    EXPECT_EQ(BootFileExists(folder.View()), 0);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(CdSearchTest, FindDataOnCdEmptiesTheFolderWhenNoDiscFits) {
    Disc("other", "OTHER_CD");
    String folder("stale");
    EXPECT_EQ(RequirementCheck(system_).FindDataOnCd(folder), 1);
    // The folder is left holding an empty text, which this String tells apart from having no text
    // at all.
    EXPECT_TRUE(folder.HasText());
    EXPECT_EQ(folder.View(), "");
}

TEST_F(CdSearchTest, WithoutRetryNothingIsAsked) {
    String folder;
    // With the second argument false, one failed search is final.
    EXPECT_EQ(RequirementCheck(system_).LocateTitleData(folder, false), 1);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(CdSearchTest, AsksForTheDiscUntilCancel) {
    // No disc is mounted, so each search fails. Two retries and a cancel make three boxes, and the
    // cancel turns into the answer 1.
    boxes_.QueueAnswer(MessageBoxAnswer::kRetry);
    boxes_.QueueAnswer(MessageBoxAnswer::kRetry);
    boxes_.QueueAnswer(MessageBoxAnswer::kCancel);
    String folder;
    EXPECT_EQ(RequirementCheck(system_).LocateTitleData(folder, true), 1);
    ASSERT_EQ(boxes_.Shown().size(), 3u);
    for (const RecordingMessageBoxes::Box& box : boxes_.Shown()) {
        EXPECT_EQ(box.kind, MessageBoxKind::kRetryCancel);
        EXPECT_EQ(box.caption, "Vardo Speedline");
        EXPECT_EQ(box.text, kCdNotFound);
    }
}

// Boxes that put the disc in the drive when the user is asked for it.
class InsertingBoxes final : public platform::MessageBoxes {
public:
    explicit InsertingBoxes(std::function<void()> insert) : insert_(std::move(insert)) {}
    MessageBoxAnswer Show(MessageBoxKind kind, bool, std::string_view, std::string_view) override {
        ++shown;
        // The disc is filled before the answer goes back, so the search that follows the retry
        // already finds it.
        insert_();
        return kind == MessageBoxKind::kRetryCancel ? MessageBoxAnswer::kRetry : MessageBoxAnswer::kOk;
    }
    int shown = 0;

private:
    std::function<void()> insert_;
};

TEST_F(CdSearchTest, RetryFindsADiscInsertedMeanwhile) {
    // The disc is mounted with the right label but has no boot stream yet, so the first search
    // fails and the box comes up once.
    const std::string title = Disc("title", "VARDO_SL", false);
    InsertingBoxes inserting([&] { root_.Write("media/title/data/boot.stm", "RIFF"); });
    // Takes the place of the fixture's boxes_ until the end of the test.
    platform::ScopedMessageBoxes scope(inserting);

    String folder;
    EXPECT_EQ(RequirementCheck(system_).LocateTitleData(folder, true), 0);
    EXPECT_EQ(inserting.shown, 1);
    EXPECT_EQ(folder.View(), title + "/data/");
}

TEST_F(CdSearchTest, ALabelEqualToTheMarkerMeansNoSearch) {
    // The disc carries the very label the table asks for, so a search could have matched it.
    // Strings 18 and 256 + 17 are equal here, and that alone makes LocateTitleData give up: no
    // label is read and, although retrying is allowed, no box is shown.
    Disc("title", " /YLM\tEST/");
    const platform::StringTable table{{18, " /YLM\tEST/"}, {19, "0:/data/"}, {20, "boot.stm"},
                                      {256 + 16, "Vardo Speedline"}, {256 + 17, " /YLM\tEST/"}};
    ScopedStringResources strings(table);

    String folder;
    EXPECT_EQ(RequirementCheck(system_).LocateTitleData(folder, true), 1);
    EXPECT_EQ(system_.labels.TimesAsked(), 0);
    EXPECT_TRUE(boxes_.Shown().empty());
}

}  // namespace
}  // namespace vardo
