/*
 * Covers the way from the system's mount table to the data folder on a labelled disc: mount lines
 * are parsed, optical volumes told from others, labels decoded, and the volumes searched for one
 * whose label and boot file both fit. The search tests use real folders under a temporary root,
 * while a fake table and fake labels decide which of them count as mounted and what they are
 * called. The folder's path ties the two fakes together, being given to both. The last test reads
 * labels through the system's own class, from an image and from a folder of links.
 */
#include "platform/mounted_volumes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/fake_volumes.h"
#include "tests/support/iso9660_image_builder.h"

namespace vardo::platform {
namespace {

namespace fs = std::filesystem;

// The number of fields before the lone hyphen varies: the second line has shared:30 and master:2,
// the udf line has neither. File system and source therefore have to be found from the hyphen and
// not by counting from the start.
TEST(MountInfoTest, ParsesMountsInOrderAndUndoesEscapes) {
    const std::vector<MountedVolume> volumes = ParseMountInfo(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 11:0 / /media/user/VARDO_SL ro,nosuid,nodev shared:30 master:2 - iso9660 /dev/sr0 ro,uid=1000\n"
        "this line is not one\n"
        "41 22 7:3 / /mnt/my\\040disc ro - udf /dev/loop3 ro\n"
        "42 22 0:5 / /dev/shm rw - tmpfs tmpfs rw\n"
        "43 22 0:6 / /mnt/odd rw -\n"
        "\n"
        "44 22 11:1 / /mnt/back\\134slash ro - iso9660 /dev/sr1 ro");  // no final newline
    // Three of the eight lines are dropped: the one that is no mount, the one with nothing after
    // its hyphen, and the empty one.
    ASSERT_EQ(volumes.size(), 5u);
    EXPECT_EQ(volumes[0].mount_point, "/");
    EXPECT_EQ(volumes[0].file_system, "ext4");
    EXPECT_EQ(volumes[1].mount_point, "/media/user/VARDO_SL");
    EXPECT_EQ(volumes[1].source, "/dev/sr0");
    EXPECT_EQ(volumes[1].file_system, "iso9660");
    // The escapes are octal: 040 is 32, a space, and 134 in the last line is 92, a backslash.
    EXPECT_EQ(volumes[2].mount_point, "/mnt/my disc");
    EXPECT_EQ(volumes[2].file_system, "udf");
    EXPECT_EQ(volumes[3].source, "tmpfs");
    EXPECT_EQ(volumes[4].mount_point, "/mnt/back\\slash");
}

TEST(MountInfoTest, TellsOpticalVolumes) {
    struct Case {
        const char* file_system;
        const char* source;
        bool optical;
    };
    // Either the file system or the source is enough: iso9660 counts on a loop device, and vfat
    // counts on /dev/sr1. A source of /dev/sr without a number does not.
    for (const Case& c : {Case{"iso9660", "/dev/loop0", true}, Case{"udf", "/dev/sdb1", true},
                          Case{"vfat", "/dev/sr1", true}, Case{"ext4", "/dev/sda1", false},
                          Case{"tmpfs", "tmpfs", false}, Case{"ext4", "/dev/sr", false}}) {
        // The extra parentheses keep the commas of the braced initialiser from splitting the
        // macro's arguments.
        EXPECT_EQ((MountedVolume{"/m", c.source, c.file_system}.IsOptical()), c.optical)
            << c.file_system << " " << c.source;
    }
}

TEST(MountInfoTest, SystemTableOfThisProcessHasTheRoot) {
    const std::vector<MountedVolume> volumes = SystemMountTable().Volumes();
    EXPECT_TRUE(std::any_of(volumes.begin(), volumes.end(), [](const MountedVolume& v) { return v.mount_point == "/"; }));
    // A table that cannot be read gives an empty list, the same as one without mounts.
    EXPECT_TRUE(SystemMountTable("/nonexistent/mountinfo").Volumes().empty());
}

TEST(LabelNameTest, UndoesTheSystemsEscapes) {
    EXPECT_EQ(DecodeLabelName("VARDO_SL"), "VARDO_SL");
    EXPECT_EQ(DecodeLabelName("MY\\x20DISC"), "MY DISC");
    EXPECT_EQ(DecodeLabelName("A\\x2fB"), "A/B");
    // An escape needs two hex digits. ZZ are none and \x4 ends after one, so both stay as written.
    EXPECT_EQ(DecodeLabelName("bad\\xZZ\\x4"), "bad\\xZZ\\x4");
}

class VolumeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep apart tests that run side by side; the removal
        // below clears what an earlier run with the same id may have left.
        root_ = fs::temp_directory_path() / ("vardo-volumes-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Makes a folder that stands for a mounted volume, with a small file at boot_path unless that
    // is empty. The returned path serves as the mount point and as the key for the label.
    std::string Disc(const std::string& name, const std::string& boot_path) {
        const fs::path disc = root_ / name;
        fs::create_directories(disc);
        if (!boot_path.empty()) {
            fs::create_directories((disc / boot_path).parent_path());
            std::ofstream(disc / boot_path) << "RIFX";
        }
        return disc.string();
    }

    fs::path root_;
};

TEST_F(VolumeFolderTest, FindsTheFirstDiscWithTheLabelAndTheBootFile) {
    const std::string other = Disc("other", "data/boot.stm");
    const std::string no_boot = Disc("no_boot", "data/readme.txt");
    const std::string title = Disc("title", "DATA/BOOT.STM");  // names as an ISO 9660 disc without extensions
    const std::string hard_disk = Disc("hard_disk", "data/boot.stm");
    const std::string second_title = Disc("second", "data/boot.stm");
    FakeMountTable mounts;
    // The order matters. Each volume ahead of title fails on one point: hard_disk has the label
    // and the file but is no optical volume, other has a different label, and no_boot lacks the
    // file. second_title would fit too, but comes later.
    mounts.Add(hard_disk, "ext4", "/dev/sda1").Add(other).Add(no_boot).Add(title, "udf", "/dev/sr1").Add(second_title);
    FakeVolumeLabels labels;
    labels.Set(hard_disk, "VARDO_SL").Set(other, "OTHER_CD").Set(no_boot, "VARDO_SL").Set(title, "VARDO_SL")
        .Set(second_title, "VARDO_SL");

    // The folder comes back as the disc spells it and with a slash at the end: data was asked for,
    // DATA/ is returned.
    EXPECT_EQ(FindFolderOnLabelledVolume(mounts, labels, "VARDO_SL", "data", "boot.stm"), title + "/DATA/");
    // The label is compared exactly.
    EXPECT_FALSE(FindFolderOnLabelledVolume(mounts, labels, "vardo_sl", "data", "boot.stm").has_value());
    // The beginning of a label is not a match either.
    EXPECT_FALSE(FindFolderOnLabelledVolume(mounts, labels, "VARDO_S", "data", "boot.stm").has_value());
    // The file at the volume's root, and a folder that would leave the volume.
    EXPECT_EQ(FindFolderOnLabelledVolume(mounts, labels, "OTHER_CD", "", "data"), std::nullopt)
        << "a folder is not a file that opens";
    // From other this path does lead to a folder with a boot file, the one on title, so only the
    // refusal to leave the volume makes the result empty.
    EXPECT_FALSE(FindFolderOnLabelledVolume(mounts, labels, "OTHER_CD", "../title/DATA", "boot.stm").has_value());
}

TEST_F(VolumeFolderTest, ALinkOnTheDiscNeverLeadsTheDataFolderOffIt) {
    const std::string elsewhere = Disc("elsewhere", "data/boot.stm");
    const std::string disc = Disc("disc", "");
    // The link's target holds a boot file, so a search that merely followed it would succeed. The
    // link in inner is relative and ends on its own disc.
    fs::create_directory_symlink(fs::path(elsewhere) / "data", fs::path(disc) / "data");
    const std::string inner = Disc("inner", "real/boot.stm");
    fs::create_directory_symlink("real", fs::path(inner) / "data");
    FakeMountTable mounts;
    mounts.Add(disc).Add(inner);
    FakeVolumeLabels labels;
    labels.Set(disc, "VARDO_SL").Set(inner, "INNER");
    EXPECT_FALSE(FindFolderOnLabelledVolume(mounts, labels, "VARDO_SL", "data", "boot.stm").has_value());
    // The answer names the link, data, and not the folder real behind it.
    EXPECT_EQ(FindFolderOnLabelledVolume(mounts, labels, "INNER", "data", "boot.stm"), inner + "/data/")
        << "a link that stays on the disc is followed";
}

TEST_F(VolumeFolderTest, NoDiscNoFolder) {
    FakeMountTable mounts;
    FakeVolumeLabels labels;
    EXPECT_FALSE(FindFolderOnLabelledVolume(mounts, labels, "VARDO_SL", "data", "boot.stm").has_value());
    // A disc without a label, and one whose mount point has gone.
    mounts.Add(Disc("unlabelled", "data/boot.stm")).Add((root_ / "gone").string());
    // The label fits, so only the missing folder can rule this volume out.
    labels.Set((root_ / "gone").string(), "VARDO_SL");
    EXPECT_FALSE(FindFolderOnLabelledVolume(mounts, labels, "VARDO_SL", "data", "boot.stm").has_value());
}

TEST_F(VolumeFolderTest, SystemLabelsFromTheImageOrTheLabelLinks) {
    const fs::path image = root_ / "disc.iso";
    Iso9660ImageBuilder().Label("VARDO_SL").WriteTo(image);
    const fs::path plain = root_ / "plain.img";
    std::ofstream(plain) << "not a disc";
    const fs::path by_label = root_ / "by-label";
    fs::create_directories(by_label);
    // The link's name is the label in escaped form, and its target, read relative to by-label, is
    // the source that carries it.
    fs::create_symlink("../plain.img", by_label / "MY\\x20DISC");
    // A link whose target is missing must neither upset the search nor give its name to
    // missing.img, which is asked for below.
    fs::create_symlink("../missing.img", by_label / "DANGLING");

    const SystemVolumeLabels labels(by_label.string());
    // No link leads to disc.iso, so this label can only come from the image itself.
    EXPECT_EQ(labels.LabelOf({"/m", image.string(), "iso9660"}), "VARDO_SL");
    // The file is no disc image and has no label to read, so the link that leads to it supplies
    // the name, with \x20 turned into a space.
    EXPECT_EQ(labels.LabelOf({"/m", plain.string(), "udf"}), "MY DISC");
    EXPECT_FALSE(labels.LabelOf({"/m", (root_ / "missing.img").string(), "udf"}).has_value());
    // The source is not the path of an image or a device, so there is nothing to read, whatever
    // the file system says.
    EXPECT_FALSE(labels.LabelOf({"/m", "tmpfs", "iso9660"}).has_value());
    EXPECT_FALSE(SystemVolumeLabels((root_ / "no-such-folder").string())
                     .LabelOf({"/m", plain.string(), "udf"})
                     .has_value());
}

}  // namespace
}  // namespace vardo::platform
