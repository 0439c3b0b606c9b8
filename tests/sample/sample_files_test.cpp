// The sample title's writer: two runs write the same files, byte for byte,
// and every file the title header names is among them.
#include "sample/sample_title.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/temp_root.h"

namespace vardo::sample {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;  // the stock tracks' folder has its own test
        files[entry.path().filename().string()] = test_support::TempRoot::Read(entry.path());
    }
    return files;
}

TEST(SampleFilesTest, TwoRunsOfTheWriterWriteTheSameFiles) {
    test_support::TempRoot root;
    WriteSampleTitle(root.Path() / "first");
    WriteSampleTitle(root.Path() / "second");
    const std::map<std::string, std::string> first = FilesIn(root.Path() / "first");
    EXPECT_EQ(first, FilesIn(root.Path() / "second"));
    for (const char* name : {kBootFileName, kProfileFileName, kContextFileName, kSecondContextFileName,
                             kFirstAmbientFileName, kSecondAmbientFileName, kHubContextFileName}) {
        ASSERT_TRUE(first.contains(name)) << name;
        EXPECT_EQ(first.at(name).substr(0, 4), "RIFF") << name;
    }
    EXPECT_EQ(first.size(), 7u);
    // The shared actors are read with the boot stream's first block, before
    // the root document binds them.
    EXPECT_LE(first.at(kBootFileName).size(), 131072u);
}

}  // namespace
}  // namespace vardo::sample
