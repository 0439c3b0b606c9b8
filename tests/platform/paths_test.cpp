#include "platform/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vardo::platform {
namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vardo-paths-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "drive_c" / "WINDOWS");
        mapper_ = std::make_unique<PathMapper>(root_.string());
    }
    void TearDown() override { fs::remove_all(root_); }

    void Touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }

    fs::path root_;
    std::unique_ptr<PathMapper> mapper_;
};

TEST_F(PathsTest, WindowsFolderMapsIntoDriveC) {
    EXPECT_EQ(mapper_->ToHost("C:\\WINDOWS\\Pellam\\Vardo Speedline\\NAMES"),
              (root_ / "drive_c/WINDOWS/Pellam/Vardo Speedline/NAMES").string());
    EXPECT_EQ(mapper_->ToHost("a:\\floppy.dat"), (root_ / "drive_a/floppy.dat").string());
    EXPECT_EQ(mapper_->ToHost("\\WINDOWS\\WIN.INI"), (root_ / "drive_c/WINDOWS/WIN.INI").string());
}

TEST_F(PathsTest, TitleNamesResolveInAnyCase) {
    Touch(root_ / "cd" / "Data" / "Boot.STM");
    mapper_->MapDrive('D', (root_ / "cd").string());
    EXPECT_EQ(mapper_->ToHost("d:\\DATA\\boot.stm"), (root_ / "cd/Data/Boot.STM").string());
    // A missing last component keeps its own case, so it can be created.
    EXPECT_EQ(mapper_->ToHost("D:\\data\\New.Fil"), (root_ / "cd/Data/New.Fil").string());
    // Host paths resolve the same way.
    EXPECT_EQ(mapper_->ToHost((root_ / "CD/data/BOOT.stm").string()), (root_ / "cd/Data/Boot.STM").string());
}

TEST_F(PathsTest, DrivePathsNeverLeaveTheirDrive) {
    EXPECT_EQ(mapper_->ToHost("C:\\..\\..\\etc\\passwd"), (root_ / "drive_c/etc/passwd").string());
    EXPECT_EQ(mapper_->ToHost("C:\\WINDOWS\\..\\x"), (root_ / "drive_c/x").string());
    EXPECT_FALSE(mapper_->ToHost("Q:\\anything").has_value());
    EXPECT_FALSE(mapper_->ToHost("").has_value());
    mapper_->MapDrive('A', "/media/floppy");
    EXPECT_EQ(mapper_->ToHost("A:\\floppy.car"), "/media/floppy/floppy.car");
}

TEST(PlainFileNameTest, Table) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"NAMES", true}, {"car 1.car", true}, {"", false}, {".", false}, {"..", false},
        {"a\\b", false}, {"a/b", false}, {"C:x", false}, {"..x", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(WildcardTest, Table) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "NAMES", true},     {"*.*", "a.b", true},       {"*.", "NAMES", true},
        {"*.", "a.b", false},       {"*.car", "MyCar.CAR", true}, {"?.dat", "a.dat", true},
        {"?.dat", "ab.dat", false}, {"~qkw*.*", "~QKW1A.TMP", true}, {"~qkw*.*", "qkw1.tmp", false},
        {"*", "", true},            {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(PathsTest, ListingMatchesWithoutDotAndDotDot) {
    Touch(root_ / "drive_c/WINDOWS/win.ini");
    Touch(root_ / "drive_c/WINDOWS/Vardo_Speedline.INI");
    Touch(root_ / "drive_c/WINDOWS/readme");
    fs::create_directories(root_ / "drive_c/WINDOWS/Pellam");
    ScopedPaths scope(*mapper_);
    auto names = [](const std::vector<DirectoryEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name + (e.is_directory ? "/" : ""));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(ListMatching("c:\\windows\\*.ini")),
              (std::vector<std::string>{"Vardo_Speedline.INI", "win.ini"}));
    EXPECT_EQ(names(ListMatching("C:\\WINDOWS\\*.*")),
              (std::vector<std::string>{"Pellam/", "Vardo_Speedline.INI", "readme", "win.ini"}));
    EXPECT_TRUE(ListMatching("C:\\NOWHERE\\*.*").empty());
}

}  // namespace
}  // namespace vardo::platform
