// The sample title's writer: two runs write the same files, byte for byte,
// and every file the title header names is among them.
#include "sample/sample_title.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/io/file_system.h"
#include "platform/paths.h"
#include "tests/support/prebuilt_sample.h"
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
    std::vector<std::string> names = {kBootFileName, kProfileFileName};
    for (const SampleScreen& screen : SampleScreens()) names.push_back(screen.file_name);
    for (const SampleContext& context : SampleContexts()) names.push_back(context.file_name);
    for (const char* movie : {"mov_8xb1_PellamBumper.stm", "mov_8xb2_QKWBumper.stm", "mov_8xt1_TitleMovie.stm"}) {
        names.push_back(movie);
    }
    // Each movie of the hub, the race, the interlude, the trophy room, the press room, the track list, the
    // editor, the garage and the race's interlude has its stream.
    for (std::vector<AssetRow> (*const table)() : {HubAssets, RaceAssets, InterstitialAssets, TrophyRoomAssets,
                                                    PressRoomAssets, LoadTrackAssets, TrackEditorAssets,
                                                    GarageAssets, RaceInterludeAssets}) {
        for (const AssetRow& row : table()) {
            if (row.kind == test_support::AssetKind::kMovie) names.push_back(row.name + ".stm");
        }
    }
    for (const std::string& name : names) {
        ASSERT_TRUE(first.contains(name)) << name;
        EXPECT_EQ(first.at(name).substr(0, 4), "RIFF") << name;
    }
    EXPECT_EQ(first.size(), names.size());
    // The shared actors are read with the boot stream's first block, before
    // the root document binds them.
    EXPECT_LE(first.at(kBootFileName).size(), 131072u);
}

// The user's files of the options: a path without a drive lies in the
// title's user-data folder, where the player's records look; one with a
// drive on that drive.
TEST(SampleFilesTest, TheUsersFilesArePlacedWhereThePlayerLooksForThem) {
    test_support::TempRoot root;
    SampleTitleOptions options;
    options.user_files = {{"NAMES", "Ann\r\n"}, {"USER0\\INFO", std::string(516, '\0')}, {"A:\\floppy.dat", "track"}};
    WriteSampleTitle(root.Path() / "title", options);
    const auto read = [](const std::string& windows_path) {
        return test_support::TempRoot::Read(platform::Paths().ToHost(windows_path).value_or(""));
    };
    EXPECT_EQ(read(TitleFolder().ToStdString() + "NAMES"), "Ann\r\n");
    EXPECT_EQ(read(TitleFolder().ToStdString() + "USER0\\INFO").size(), 516u);
    EXPECT_EQ(read("A:\\floppy.dat"), "track");
}

}  // namespace
}  // namespace vardo::sample

namespace vardo::sample {
namespace {

// Every file below the folder, by its path from there, with its bytes.
std::map<std::string, std::string> TreeIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = test_support::TempRoot::Read(entry.path());
        }
    }
    return files;
}

std::string InCapitals(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(SampleFilesTest, TheDiscHoldsTheTitleInCapitalsWithTheContextAsTheInstallStream) {
    test_support::TempRoot root;
    WriteSampleTitle(root.Path() / "title");
    WriteSampleDisc(root.Path() / "disc");
    WriteSampleDisc(root.Path() / "disc");  // written anew over itself

    std::map<std::string, std::string> expected;
    for (const auto& [path, bytes] : TreeIn(root.Path() / "title")) {
        const std::string name = path == kContextFileName ? std::string(kDiscInstallStream) : InCapitals(path);
        expected["DATA/" + name] = bytes;
    }
    std::map<std::string, std::string> disc = TreeIn(root.Path() / "disc");
    ASSERT_EQ(disc.count(kDiscLicenceFile), 1u);
    const std::string licence = disc[kDiscLicenceFile];
    disc.erase(kDiscLicenceFile);
    EXPECT_EQ(disc, expected);
    EXPECT_EQ(disc.count("DATA/BOOT.STM"), 1u);
    EXPECT_EQ(disc.count("DATA/MODELS/JUNGLE1.DAT"), 1u) << "the stock tracks in MODELS";
    for (const auto& [path, bytes] : disc) {
        EXPECT_FALSE(platform::NamesEqualIgnoringCase(fs::path(path).filename().string(), kContextFileName)) << path;
    }

    EXPECT_NE(licence.find("\r\n"), std::string::npos);
    for (size_t i = 0; i < licence.size(); ++i) {
        if (licence[i] == '\n') EXPECT_TRUE(i > 0 && licence[i - 1] == '\r') << "a bare LF at " << i;
    }
    EXPECT_NE(licence.find('\xA9'), std::string::npos) << "Windows-1252, not UTF-8";
    EXPECT_EQ(licence.find("\xC2\xA9"), std::string::npos);
}

// The tests' titles copy the build's prebuilt sample: a title written so,
// with every option of its own, is the title built anew, byte for byte,
// and so is its disc.
TEST(SampleFilesTest, TitlesFromTheBuildsPrebuiltSampleAreTheTitlesBuiltAnew) {
    const SampleTitleOptions from_prebuilt = test_support::WithPrebuiltSample();
    ASSERT_FALSE(from_prebuilt.prebuilt.empty()) << "the build's prebuilt sample is this program's";
    test_support::TempRoot root;
    SampleTitleOptions options;
    options.version = {4, 2, 1};
    options.first_screen_name = "scr_8x13";
    options.user_files = {{"NAMES", "Ann\r\n"}};
    WriteSampleTitle(root.Path() / "anew", options);
    options.prebuilt = from_prebuilt.prebuilt;
    WriteSampleTitle(root.Path() / "prebuilt", options);
    WriteSampleDisc(root.Path() / "disc", options);
    const std::map<std::string, std::string> anew = TreeIn(root.Path() / "anew");
    EXPECT_EQ(TreeIn(root.Path() / "prebuilt"), anew);

    std::map<std::string, std::string> disc = TreeIn(root.Path() / "disc");
    disc.erase(kDiscLicenceFile);
    ASSERT_EQ(disc.size(), anew.size());
    EXPECT_EQ(disc.at("DATA/BOOT.STM"), anew.at(kBootFileName));
    EXPECT_EQ(disc.at(std::string("DATA/") + kDiscInstallStream), anew.at(kContextFileName));
}

}  // namespace
}  // namespace vardo::sample
