/*
 * Checks how the title disc is found and how the command line is read, against fake mounts, fake
 * labels and a temporary folder tree. A test fills the shared mount table and label map, then asks
 * through a newly built TitleDiscSearch. A named folder comes first, then mounted optical volumes
 * in mount order. The remaining tests call the free functions for arguments and file probing
 * directly.
 */
#include "setup/base/title_disc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "setup/base/command_line.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/temp_root.h"

namespace vardo::setup {
namespace {

namespace fs = std::filesystem;

class TitleDiscTest : public ::testing::Test {
protected:
    // A device folder without optical drives, unless a test adds one.
    std::string Devices() const {
        // Made on each call, which does no harm when it exists, so a test may write a device such
        // as dev/sr0 into it before or after.
        fs::create_directories(root_.Path() / "dev");
        return (root_.Path() / "dev").string();
    }
    TitleDiscSearch Search(std::optional<std::string> named_folder = std::nullopt) const {
        return TitleDiscSearch(mounts_, labels_, std::move(named_folder), Devices());
    }

    test_support::TempRoot root_;
    FakeMountTable mounts_;
    FakeVolumeLabels labels_;
};

TEST_F(TitleDiscTest, TheFirstOpticalVolumeWithTheLabelInMountOrder) {
    mounts_.Add("/media/usb", "vfat", "/dev/sdb1")
        .Add("/media/other")
        .Add("/media/first")
        .Add("/media/second", "udf", "/dev/sr1");
    labels_.Set("/media/usb", "VARDO_SL").Set("/media/other", "OTHER").Set("/media/first", "VARDO_SL").Set(
        "/media/second", "VARDO_SL");
    EXPECT_EQ(Search().FindTitleCd("VARDO_SL"), "/media/first") << "the stick with the label is no disc";
    EXPECT_EQ(Search().FindTitleCd("OTHER"), "/media/other");
    EXPECT_EQ(Search().FindTitleCd("VARDO"), std::nullopt) << "a label is compared whole";
    EXPECT_EQ(Search().FindTitleCd("vardo_sl"), std::nullopt) << "and in its case";
}

// "VARDO_SPEEDLINE1" and "VARDO_SPEEDLINE2" share the 14 characters "VARDO_SPEEDLIN", so they
// match. "VARDO_SPEEDLI" has 13 and is compared whole, which keeps it apart from the longer label.
TEST_F(TitleDiscTest, LabelsCompareOverTheirFirstFourteenCharacters) {
    mounts_.Add("/media/long").Add("/media/short");
    labels_.Set("/media/long", "VARDO_SPEEDLINE2").Set("/media/short", "VARDO_SPEEDLI");
    EXPECT_EQ(Search().FindTitleCd("VARDO_SPEEDLINE1"), "/media/long");
    EXPECT_EQ(Search().FindTitleCd("VARDO_SPEEDLI"), "/media/short");
}

TEST_F(TitleDiscTest, TheCommandLinesFolderWinsWhenItExists) {
    mounts_.Add("/media/disc");
    labels_.Set("/media/disc", "VARDO_SL");
    const fs::path folder = root_.Path() / "disc copy";
    fs::create_directories(folder);
    EXPECT_EQ(Search(folder.string()).FindTitleCd("VARDO_SL"), folder.string());
    EXPECT_EQ(Search((root_.Path() / "missing").string()).FindTitleCd("VARDO_SL"), "/media/disc");
    // A regular file is no folder, so the search falls back to the mounts just as for a missing
    // path. These two fallbacks are the 2 label questions counted below.
    EXPECT_EQ(Search(root_.Write("a file", "").string()).FindTitleCd("VARDO_SL"), "/media/disc");
    EXPECT_EQ(labels_.TimesAsked(), 2) << "the named folder needs no label";
}

TEST_F(TitleDiscTest, ACdRomDriveIsADriveAMountedDiscOrTheNamedFolder) {
    const fs::path folder = root_.Path() / "disc";
    fs::create_directories(folder);
    EXPECT_FALSE(Search().HasCdRomDrive());
    EXPECT_FALSE(Search((root_.Path() / "missing").string()).HasCdRomDrive());
    EXPECT_TRUE(Search(folder.string()).HasCdRomDrive());
    mounts_.Add("/home", "ext4", "/dev/sda2");
    EXPECT_FALSE(Search().HasCdRomDrive());
    mounts_.Add("/media/other disc");
    EXPECT_TRUE(Search().HasCdRomDrive()) << "whatever disc it holds";

    // A separate, empty table, because mounts_ now holds a disc that would answer true by itself.
    // Only the sr0 entry in the device folder is left to count.
    FakeMountTable no_mounts;
    root_.Write("dev/sr0", "");
    EXPECT_TRUE(TitleDiscSearch(no_mounts, labels_, std::nullopt, Devices()).HasCdRomDrive()) << "an empty drive";
}

TEST_F(TitleDiscTest, TheCommandLineIsTheSwitchOrAFolder) {
    EXPECT_EQ(JoinArguments({}), "");
    EXPECT_EQ(JoinArguments({"/media/my", "disc"}), "/media/my disc");
    for (const char* line : {"/INFO", "/info", "/Info"}) {
        EXPECT_TRUE(IsInfoSwitch(line)) << line;
        EXPECT_EQ(NamedFolder(line), std::nullopt) << line;
    }
    // The switch must be the whole line: a trailing argument, a leading blank or a lacking slash
    // each spoil it.
    for (const char* line : {"/INFO x", " /INFO", "INFO", ""}) EXPECT_FALSE(IsInfoSwitch(line)) << line;
    EXPECT_EQ(NamedFolder("/INFO x"), "/INFO x") << "a folder, which does not exist";
    EXPECT_EQ(NamedFolder(""), std::nullopt);
    EXPECT_EQ(NamedFolder("disc"), (fs::current_path() / "disc").string()) << "made absolute at once";
}

TEST_F(TitleDiscTest, ProbeFileFindsRegularFilesByWindowsOrHostPaths) {
    root_.Write("drive_c/DATA/BOOT.STM", "");
    fs::create_directories(root_.DriveC() / "FOLDER");
    EXPECT_TRUE(ProbeFile("C:\\data\\boot.stm")) << "names without regard to case";
    EXPECT_TRUE(ProbeFile((root_.DriveC() / "DATA" / "BOOT.STM").string()));
    EXPECT_FALSE(ProbeFile("C:\\DATA\\MISSING.STM"));
    EXPECT_FALSE(ProbeFile("C:\\FOLDER"));
    EXPECT_FALSE(ProbeFile(""));
}

}  // namespace
}  // namespace vardo::setup
