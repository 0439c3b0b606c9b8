// The install path's parse and check, the folder list's walk, the source's
// size and the drives' space.
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "setup/install/install_path.h"
#include "setup/install/install_source.h"
#include "tests/setup/autorun/autorun_fixture.h"
#include "tests/setup/install/fake_drive_spaces.h"

namespace vardo::setup {
namespace {

// The margin of 1,000,000 bytes comes on top of this, so a path needs 6,000,000 free bytes to be
// accepted.
constexpr uint64_t kNeeded = 5'000'000;

// Runs CheckInstallPath with a fake drive space and collects the message boxes as "caption|text"
// instead of showing them.
class InstallPathCheckTest : public AutorunFixture {
protected:
    // Whether the path was accepted, and the boxes' captions and texts.
    bool Check(std::string_view path) {
        // Emptied first, so that shown_ holds the boxes of the latest call alone.
        shown_.clear();
        const InstallPathCheck check{Texts(), spaces_, kNeeded,
                                     [this](const std::string& caption, const std::string& text) {
                                         shown_.push_back(caption + "|" + text);
                                     }};
        return CheckInstallPath(path, check);
    }

    FakeDriveSpaces spaces_;
    std::vector<std::string> shown_;
};

TEST_F(InstallPathCheckTest, TheFreeBytesMustHoldTheNeededSizeAndTheMarginIn64Bits) {
    struct Case {
        const char* what;
        std::optional<uint64_t> free_bytes;  // none: the space cannot be had
        bool accepted;
        std::string box;
    };
    // The box names the shortfall in whole KB, not the full need. One byte short gives 1 / 1024 =
    // 0; half gives 3,000,000 / 1024 = 2929; without a known space the whole 6,000,000 are short,
    // which gives 5859.
    const std::vector<Case> cases{
        {"exactly enough", kNeeded + 1'000'000, true, ""},
        {"one byte less", kNeeded + 1'000'000 - 1, false,
         "Vardo Speedline|Insufficient disk space, 0KB are required."},
        {"half", (kNeeded + 1'000'000) / 2, false, "Vardo Speedline|Insufficient disk space, 2929KB are required."},
        {"no space to be had", std::nullopt, false, "Vardo Speedline|Insufficient disk space, 5859KB are required."},
        // 32-bit products would wrap 6 GiB to 2 GiB, and 4 GiB + 1 MB to 1 MB.
        {"6 GiB", 6ull << 30, true, ""},
        {"4 GiB and 1 MB", (4ull << 30) + 1'000'000, true, ""},
    };
    for (const Case& c : cases) {
        // Stays empty for the row without free bytes, so SpaceOf then answers nothing.
        spaces_.space.reset();
        if (c.free_bytes) spaces_.SetFreeBytes(*c.free_bytes);
        EXPECT_EQ(Check("C:\\PELLAM\\VARDO_SPEEDLINE"), c.accepted) << c.what;
        EXPECT_EQ(shown_, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box}) << c.what;
    }
    EXPECT_EQ(spaces_.asked.back(), "C:\\");
}

TEST_F(InstallPathCheckTest, APathOnNoDriveOfOursIsNotValid) {
    // A tebibyte is free, so a refusal below can only come from the path itself.
    spaces_.SetFreeBytes(1ull << 40);
    // Covers other drives, relative paths and the empty path. "C:X" lacks the backslash after the
    // colon, and "CATS\X" merely begins with the drive's letter.
    for (const char* path : {"A:\\X", "PELLAM\\X", "", "D:\\X", "C:X", "CATS\\X"}) {
        EXPECT_FALSE(Check(path)) << path;
        EXPECT_EQ(shown_, (std::vector<std::string>{std::string("Vardo Speedline|Path ") + path +
                                                    " is not valid.  Please specify a different path."}))
            << path;
    }
    EXPECT_TRUE(spaces_.asked.empty()) << "no space is asked for such a path";
    EXPECT_TRUE(Check("c:\\games"));
}

TEST(InstallPathParseTest, ControlCharactersAndOverlongNamesDoNotParse) {
    const std::string component(255, 'A');
    struct Case {
        std::string text;
        std::optional<int> error;
    };
    // Two limits apply: 255 characters for one name, and 259 for the path with the 2 extra. "C:\"
    // and 255 letters make 258, and 260 with the extra, so a name that passes alone fails there.
    // In the last two rows 3 + 100 + 1 + 153 = 257 still fits, and one letter more does not.
    const std::vector<Case> cases{
        {"C:\\PELLAM", std::nullopt},
        {"C:\\PELLAM\\", std::nullopt},
        {"", std::nullopt},
        {"PELLAM", std::nullopt},
        {"D:", std::nullopt},
        {component, std::nullopt},
        {component + "A", ENAMETOOLONG},
        {"C:\\" + component, ENAMETOOLONG},
        {"C:\\A\x01", EINVAL},
        {"C:\\A\tB", EINVAL},
        // With "\x" the name takes 2 more: 257 typed make 259.
        {"C:\\" + std::string(100, 'A') + "\\" + std::string(153, 'B'), std::nullopt},
        {"C:\\" + std::string(100, 'A') + "\\" + std::string(154, 'B'), ENAMETOOLONG},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseFileNameError(c.text), c.error) << c.text.size() << " " << c.text;
}

TEST(InstallPathParseTest, TheTwelveInvalidCharactersAreFoundFirstToLast) {
    for (const char c : std::string(kInvalidPathCharacters)) {
        // "C:\A" fills offsets 0 to 3, so the character under test stands at 4. The "?" after it
        // is invalid too and must not be the one reported.
        EXPECT_EQ(FirstInvalidPathCharacter(std::string("C:\\A") + c + "B?"), 4u) << c;
    }
    EXPECT_EQ(kInvalidPathCharacters.size(), 12u);
    EXPECT_EQ(FirstInvalidPathCharacter("C:\\MY.GAMES\\X"), std::nullopt);
}

// Each result ends in a backslash, so it can be passed in again as the next folder. A bare "c:"
// gets its missing backslash first, and ".." at the root returns the root.
TEST(InstallPathParseTest, AListedFolderJoinsWithABackslashAndDotDotStopsAtTheRoot) {
    EXPECT_EQ(JoinListedFolder("c:\\", "PELLAM"), "c:\\PELLAM\\");
    EXPECT_EQ(JoinListedFolder("c:\\PELLAM\\", "GAMES"), "c:\\PELLAM\\GAMES\\");
    EXPECT_EQ(JoinListedFolder("c:\\PELLAM\\GAMES\\", ".."), "c:\\PELLAM\\");
    EXPECT_EQ(JoinListedFolder("c:\\PELLAM\\", ".."), "c:\\");
    EXPECT_EQ(JoinListedFolder("c:\\", ".."), "c:\\");
    EXPECT_EQ(JoinListedFolder("c:", "X"), "c:\\X\\");
}

class InstallSourceTest : public AutorunFixture {};

// 1000 bytes of stream, 300 directly under MODELS and 20 in a folder below it make 1320.
TEST_F(InstallSourceTest, TheNeededSizeIsTheStreamAndTheModelsTree) {
    InsertDisc();
    OnDisc("DATA/INSTALL.CXT", std::string(1000, 's'));
    OnDisc("DATA/MODELS/JUNGLE1.DAT", std::string(300, 'm'));
    OnDisc("DATA/MODELS/DESERT/DESERT1.DAT", std::string(20, 'm'));
    const std::string stream = SourceStreamPath(Context());
    EXPECT_EQ(stream, (disc_ / "DATA/INSTALL.CXT").string());
    EXPECT_EQ(MeasureInstallSource(stream), 1320u) << "\"models\" found as MODELS";
    // Following this link would add the host's whole file system to the sum.
    fs::create_directory_symlink("/", disc_ / "DATA/MODELS/ROOT");
    EXPECT_EQ(MeasureInstallSource(stream), 1320u) << "a link in the tree is not followed";
}

TEST_F(InstallSourceTest, AStreamThatIsNoRegularFileNeedsNothing) {
    // These 50 bytes stay in place throughout, so the zeros below show that the models are not
    // counted either unless the stream is a regular file.
    File("other/launcher/DATA/models/a.dat", std::string(50, 'm'));
    const std::string stream = SourceStreamPath(Context());
    EXPECT_EQ(stream, (root_.Path() / "other/launcher/DATA/INSTALL.CXT").string()) << "no disc: the launcher's folder";
    EXPECT_EQ(MeasureInstallSource(stream), 0u) << "missing";
    fs::create_directories(stream);
    EXPECT_EQ(MeasureInstallSource(stream), 0u) << "a folder";
    // The same path becomes a folder, then a link, then a file, so each must be removed before the
    // next is made.
    fs::remove(stream);
    const fs::path target = File("elsewhere.cxt", std::string(70, 's'));
    fs::create_symlink(target, stream);
    EXPECT_EQ(MeasureInstallSource(stream), 0u) << "a link";
    fs::remove(stream);
    File("other/launcher/DATA/install.cxt", std::string(70, 's'));
    // The path is looked up again, because the file now has a lower-case name: 70 bytes of stream
    // and 50 of models make 120.
    EXPECT_EQ(MeasureInstallSource(SourceStreamPath(Context())), 120u) << "found in another case";
}

class DriveSpaceTest : public AutorunFixture {};

TEST_F(DriveSpaceTest, DriveCIsMadeAndMeasuredByStatvfsAndNoOtherDriveHasSpace) {
    // Must hold before SpaceOf is called, or the check that the call makes the folder would prove
    // nothing.
    ASSERT_FALSE(fs::exists(root_.DriveC()));
    SystemDriveSpaces spaces;
    const std::optional<DriveSpace> space = spaces.SpaceOf("C:\\");
    ASSERT_TRUE(space.has_value());
    EXPECT_TRUE(fs::is_directory(root_.DriveC())) << "made before its space is asked";
    struct statvfs info {};
    // Cluster size and totals are compared with a second statvfs call. The free count is left out,
    // as it may change between the two calls.
    ASSERT_EQ(::statvfs(root_.DriveC().c_str(), &info), 0);
    EXPECT_EQ(space->ClusterSize(), info.f_frsize);
    EXPECT_EQ(space->total_clusters, info.f_blocks);
    EXPECT_EQ(space->total_bytes, static_cast<uint64_t>(info.f_blocks) * info.f_frsize);
    EXPECT_FALSE(space->compressed);
    EXPECT_EQ(space->kind, DriveKind::kFixed);
    for (const char* root : {"A:\\", "D:\\", "", "\\"}) EXPECT_FALSE(spaces.SpaceOf(root).has_value()) << root;
    EXPECT_EQ(DriveKindOf("c:\\"), DriveKind::kFixed);
    EXPECT_EQ(DriveKindOf("A:\\"), DriveKind::kNoRoot);

    // Drive C now points at a path that is about to be a regular file, so no folder can be made
    // there.
    root_.Mapper().MapDrive('C', (root_.Path() / "file").string());
    File("file");
    EXPECT_FALSE(spaces.SpaceOf("C:\\").has_value()) << "a drive folder that cannot be made has none";
}

TEST(DriveSpaceCountTest, ByteCountsAre64BitProductsOfTheClusters) {
    // Clusters are 8 × 512 = 4,096 bytes. 1,572,864 of them are 6 GiB and 3,000,000 are
    // 12,288,000,000 bytes, both beyond 32 bits.
    const DriveSpace space = DriveSpace::FromClusters(DriveKind::kFixed, 8, 512, 1'572'864, 3'000'000);
    EXPECT_EQ(space.free_bytes, 6ull << 30);
    EXPECT_EQ(space.total_bytes, 3'000'000ull * 4096);
}

}  // namespace
}  // namespace vardo::setup
