#include "platform/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/paths.h"

namespace vardo::platform {
namespace {

namespace fs = std::filesystem;

TEST(ProfileTextTest, LookupRules) {
    const ProfileText p(
        "; comment\r\n[intl]\r\n sLanguage = FRA \r\nother=1\r\n[Vardo Speedline]\r\nINSTALL=\"C:\\VS\\data.cxt\"\r\n");
    EXPECT_EQ(p.Get("INTL", "slanguage"), "FRA");
    EXPECT_EQ(p.Get("vardo speedline", "install"), "C:\\VS\\data.cxt");
    EXPECT_FALSE(p.Get("intl", "INSTALL").has_value());
    EXPECT_FALSE(p.Get("missing", "x").has_value());
}

TEST(ProfileTextTest, SetReplacesAddsAndRemoves) {
    ProfileText p("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    p.Set("A", "X", "9");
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
    EXPECT_FALSE(fs::exists(root / "drive_c/WINDOWS/Vardo_Speedline.INI.new"));
    EXPECT_EQ(ReadProfileString("c:\\windows\\vardo_speedline.ini", "VARDO SPEEDLINE", "install"), "/data/x.cxt");

    ASSERT_TRUE(WriteProfileString("ylmplay.ini", "Zot", "BlitMethod", "12abc"));
    EXPECT_EQ(ReadProfileInt("ylmplay.ini", "Zot", "BlitMethod", 3), 12);
    EXPECT_EQ(ReadProfileInt("ylmplay.ini", "Zot", "Missing", 3), 3);
    // Numbers past either end give that end.
    const std::pair<const char*, int> out_of_range[] = {
        {"99999999999999999999", INT32_MAX}, {"-99999999999999999999", INT32_MIN},
        {"4294967296", INT32_MAX}, {"-4294967296", INT32_MIN}};
    for (const auto& [text, expected] : out_of_range) {
        ASSERT_TRUE(WriteProfileString("ylmplay.ini", "Zot", "BlitMethod", text));
        EXPECT_EQ(ReadProfileInt("ylmplay.ini", "Zot", "BlitMethod", 3), expected) << text;
    }

    // A folder that cannot be written leaves the call false, not a half file.
    EXPECT_FALSE(WriteProfileString("Q:\\nowhere.ini", "s", "k", "v"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace vardo::platform
