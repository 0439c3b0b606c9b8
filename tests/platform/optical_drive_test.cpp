/*
 * Checks that the optical drive is picked by the number after sr, using a temporary folder of
 * empty files in place of the device folder.
 */
#include "platform/optical_drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_root.h"

namespace vardo::platform {
namespace {

TEST(OpticalDriveTest, TheFirstDriveIsTheLowestNumberedOne) {
    test_support::TempRoot root;
    const std::filesystem::path dev = root.Path() / "dev";
    EXPECT_EQ(FirstOpticalDrive(dev.string()), std::nullopt) << "no such folder";
    for (const char* name : {"sda", "sr10", "sr2", "srx", "sr", "sr1a", "loop0"}) root.Write(std::filesystem::path("dev") / name, "");
    // Numbers are compared by value; as text, sr10 would come before sr2. sr1a is passed over, or
    // it would win as 1.
    EXPECT_EQ(FirstOpticalDrive(dev.string()), (dev / "sr2").string());
    root.Write("dev/sr1", "");
    EXPECT_EQ(FirstOpticalDrive(dev.string()), (dev / "sr1").string());
}

}  // namespace
}  // namespace vardo::platform
