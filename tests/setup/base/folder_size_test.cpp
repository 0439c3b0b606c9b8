/*
 * Checks FolderSize against small trees built under a temporary root: regular files are summed
 * through nested folders, while links, missing paths and a plain file given as the folder add
 * nothing. The tests build a tree through root_, ask for its size and compare byte counts. They
 * also pin how deep the walk goes and that the sum may pass 32 bits.
 */
#include "setup/base/folder_size.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_root.h"

namespace vardo::setup {
namespace {

namespace fs = std::filesystem;

class FolderSizeTest : public ::testing::Test {
protected:
    int64_t SizeOf(const fs::path& folder) const { return FolderSize(folder.string()); }

    test_support::TempRoot root_;
};

TEST_F(FolderSizeTest, RegularFilesAreAddedUpThroughEveryRealFolder) {
    root_.Write("models/a.dat", "12345");
    root_.Write("models/one/two/three/b.map", "123");
    root_.Write("models/one/empty.ma2", "");
    fs::create_directories(root_.Path() / "models/nothing/here");
    // 5 bytes of a.dat, 3 of b.map and none of empty.ma2 make 8.
    EXPECT_EQ(SizeOf(root_.Path() / "models"), 8);
    EXPECT_EQ(SizeOf(root_.Path() / "models/one"), 3);
    EXPECT_EQ(SizeOf(root_.Path() / "models/nothing"), 0);
}

TEST_F(FolderSizeTest, WhatIsNoRealFolderHoldsNothing) {
    root_.Write("elsewhere/big.dat", "1234567890");
    fs::create_directory_symlink(root_.Path() / "elsewhere", root_.Path() / "linked");
    const fs::path file = root_.Write("file.dat", "123");
    // Only the empty path answers -1; the other cases here answer 0.
    EXPECT_EQ(FolderSize(""), -1) << "no path";
    EXPECT_EQ(SizeOf(root_.Path() / "missing"), 0);
    EXPECT_EQ(SizeOf(file), 0);
    EXPECT_EQ(SizeOf(root_.Path() / "linked"), 0) << "a link is not followed, even at the top";
}

TEST_F(FolderSizeTest, LinksInsideAreNeitherFollowedNorCounted) {
    root_.Write("models/a.dat", "1234");
    root_.Write("outside/secret", "1234567890");
    fs::create_directory_symlink(root_.Path() / "models", root_.Path() / "models/loop");  // would never end
    fs::create_directory_symlink("/", root_.Path() / "models/machine");
    fs::create_symlink(root_.Path() / "outside/secret", root_.Path() / "models/secret.dat");
    EXPECT_EQ(SizeOf(root_.Path() / "models"), 4);
}

TEST_F(FolderSizeTest, AtMostThirtyTwoLevelsAreEntered) {
    fs::path level = root_.Path() / "models";  // level 1
    // Starting at level 1, the loop appends one "d" per further level, so level ends as the
    // deepest folder still entered.
    for (int depth = 2; depth <= kFolderSizeLevels; ++depth) level /= "d";
    fs::create_directories(level);
    root_.Write(fs::relative(level / "last.dat", root_.Path()), "12");
    // One folder below the limit: counting it would give 11 instead of 2.
    root_.Write(fs::relative(level / "d" / "too_deep.dat", root_.Path()), "123456789");
    EXPECT_EQ(SizeOf(root_.Path() / "models"), 2);
}

TEST_F(FolderSizeTest, TheSumIsKeptInSixtyFourBits) {
    // Sparse: five gigabytes by their size, which 32 bits would wrap to 1 GiB.
    const fs::path big = root_.Write("models/big.dat", "");
    // The braces make the shift a 64-bit one; 5 << 30 does not fit a 32-bit int.
    fs::resize_file(big, int64_t{5} << 30);
    root_.Write("models/small.dat", "1");
    EXPECT_EQ(SizeOf(root_.Path() / "models"), (int64_t{5} << 30) + 1);
}

}  // namespace
}  // namespace vardo::setup
