// The floppy exchange over a player folder and a floppy folder of the
// test's own: what an import adds and an export writes, and that a failure
// of any kind leaves both folders byte for byte as they were.
#include "title/tracks/floppy_exchange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_root.h"
#include "tests/support/track_file_image.h"
#include "title/records/player_files.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;
using test_support::TrackFileImage;
using Folder = std::map<std::string, std::string>;

// A layout the reader takes whole.
std::string Layout(std::string_view name) { return TrackFileImage().Name(name).Path({0, 4, 4, 0}).AsString(); }

// A file's bytes, short enough to read in a failure: its size and a hash.
std::string Digest(const std::string& bytes) {
    // std::hash need only give the same value within one run of the program, so a digest can be
    // compared with another made here but not written into a test as a fixed text.
    return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
}

// Each file's name and digest.
Folder Contents(const fs::path& folder) {
    // A folder that does not exist gives the same empty map as an empty one, so a test that cares
    // must ask fs::exists itself. Names keep their case, so a stray or renamed file shows as a
    // difference too.
    Folder files;
    if (!fs::exists(folder)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = Digest(TempRoot::Read(entry.path()));
    }
    return files;
}

// The player folder is reached by two names: files_ takes PlayerSlotFolder(0), the helpers the
// host path that ToHost makes of it. root_ is declared first, so it is built before the other
// members and outlives them.
class FloppyExchangeTest : public ::testing::Test {
protected:
    FloppyExchangeTest() {
        player_ = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
        floppy_ = root_.Path() / "drive_a";
        fs::create_directories(player_);
        fs::create_directories(floppy_);
        files_.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
    }

    void Player(const std::string& name, std::string_view bytes) { Write(player_ / name, bytes); }
    void Floppy(const std::string& name, std::string_view bytes) { Write(floppy_ / name, bytes); }
    // ASSERT_NE leaves only this function, so a test runs on after a file that could not be
    // opened, though it is marked as failed. Missing folders are created, which lets a test remove
    // a whole folder and fill it again.
    static void Write(const fs::path& path, std::string_view bytes) {
        fs::create_directories(path.parent_path());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // A friend's track on the floppy, its pictures named after it.
    void FriendsTrack(std::string_view name = "Friend") {
        Floppy("floppy.dat", Layout(name));
        Floppy("floppy.map", std::string("map of ") + std::string(name));
        Floppy("floppy.ma2", std::string("ma2 of ") + std::string(name));
    }
    void OwnTrack(int number, std::string_view name) {
        const std::string base = std::to_string(number);
        Player(base + ".dat", Layout(name));
        Player(base + ".map", "map " + base);
        Player(base + ".ma2", "ma2 " + base);
    }

    TempRoot root_;
    fs::path player_;
    fs::path floppy_;
    PlayerFiles files_{nullptr, ""};
};

// The friend's set must land on 4: 1 and 2 are whole sets, and 3 has a lone .map that an import
// would overwrite if it looked only for a free layout name. A missing file of the set gives
// kNotOpened; a layout the reader refuses or a picture that cannot be written gives kFailed.
TEST_F(FloppyExchangeTest, AnImportTakesANumberFreeForAllThreeOrAddsNothing) {
    struct Row {
        const char* what;
        std::map<std::string, std::string> floppy;  // over the friend's track
        std::optional<uint64_t> size_limit;
        FloppyOutcome outcome;
    };
    // Well over the 8192 bytes the last row allows, so the picture cannot be written whole and
    // whatever the import has added by then must go again.
    const std::string big(20000, 'm');
    const Row rows[] = {
        {"the whole set", {}, std::nullopt, FloppyOutcome::kDone},
        {"names in any case", {{"floppy.dat", ""}, {"FLOPPY.DAT", Layout("Friend")}, {"floppy.map", ""},
                               {"Floppy.Map", "map of Friend"}, {"floppy.ma2", ""}, {"floppy.MA2", "ma2 of Friend"}},
         std::nullopt, FloppyOutcome::kDone},
        {"no layout", {{"floppy.dat", ""}}, std::nullopt, FloppyOutcome::kNotOpened},
        {"no second picture", {{"floppy.ma2", ""}}, std::nullopt, FloppyOutcome::kNotOpened},
        {"a layout the reader refuses", {{"floppy.dat", TrackFileImage().Name("Bad").Terrain(9).AsString()}},
         std::nullopt, FloppyOutcome::kFailed},
        {"a layout cut short", {{"floppy.dat", Layout("Cut").substr(0, 700)}}, std::nullopt, FloppyOutcome::kFailed},
        {"a picture the disk cannot hold", {{"floppy.ma2", big}}, 8192, FloppyOutcome::kFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(player_);
        fs::remove_all(floppy_);
        // Sets 1 and 2, and the picture of an older set that lost its layout.
        OwnTrack(1, "One");
        OwnTrack(2, "Two");
        Player("3.map", "lone");
        FriendsTrack();
        // An empty text removes the friend's file of that name.
        for (const auto& [name, bytes] : row.floppy) {
            // The map runs in byte order, capitals first, so FLOPPY.DAT is written before
            // floppy.dat is removed; the row relies on a file system that tells the two names
            // apart.
            if (bytes.empty()) {
                fs::remove(floppy_ / name);
            } else {
                Floppy(name, bytes);
            }
        }
        const Folder before = Contents(player_);
        const Folder floppy_before = Contents(floppy_);
        FloppyImport import;
        {
            // The optional lifts the limit at the end of the block, before the next row writes its
            // own files.
            std::optional<test_support::FileSizeLimit> full_disk;
            if (row.size_limit) full_disk.emplace(*row.size_limit);
            import = ImportTrackFromFloppy(files_);
        }
        EXPECT_EQ(import.outcome, row.outcome);
        EXPECT_EQ(Contents(floppy_), floppy_before);
        if (row.outcome != FloppyOutcome::kDone) {
            EXPECT_EQ(Contents(player_), before) << "nothing new";
            EXPECT_EQ(import.base, "");
            continue;
        }
        EXPECT_EQ(import.base, PlayerFiles::PlayerSlotFolder(0) + "4");
        Folder after = before;
        after["4.dat"] = Digest(Layout("Friend"));
        after["4.map"] = Digest("map of Friend");
        after["4.ma2"] = Digest("ma2 of Friend");
        EXPECT_EQ(Contents(player_), after);
        files_.ScanTracks();
        // TrackFilePath counts from 0, so index 3 is the fourth entry, after 1, 2 and the lone 3.
        EXPECT_EQ(files_.TrackFilePath(3, ".map"), import.base + ".map") << "listed after the lone picture";
    }
}

TEST_F(FloppyExchangeTest, ThreeImportsInARowGiveThreeSets) {
    FriendsTrack();
    // No ScanTracks comes between the imports, so each must find its number without the test
    // refreshing the list.
    for (const char* expected : {"1", "2", "3"}) {
        const FloppyImport import = ImportTrackFromFloppy(files_);
        EXPECT_EQ(import.outcome, FloppyOutcome::kDone);
        EXPECT_EQ(import.base, PlayerFiles::PlayerSlotFolder(0) + expected);
    }
    EXPECT_EQ(Contents(player_).size(), 9u);
    // Nobody signed in: there is nowhere to put it.
    files_.SetPlayerFolder("");
    EXPECT_EQ(ImportTrackFromFloppy(files_).outcome, FloppyOutcome::kNotOpened);
}

// The older set has to survive as one: a failure at any of the three files must leave the other
// two with their old bytes as well. The rows therefore break each file in turn, so that the result
// does not depend on which one is written first.
TEST_F(FloppyExchangeTest, AnExportReplacesTheFloppysSetWholeOrNotAtAll) {
    struct Row {
        const char* what;
        const char* big;      // the track's file too big for the disk, if any
        const char* missing;  // the track's file that is not there, if any
        FloppyOutcome outcome;
        const char* kept = nullptr;  // the floppy's file its owner made read-only, if any
    };
    const Row rows[] = {
        {"the whole set", nullptr, nullptr, FloppyOutcome::kDone},
        {"the first picture fails part way", "1.map", nullptr, FloppyOutcome::kFailed},
        {"the layout fails part way", "1.dat", nullptr, FloppyOutcome::kFailed},
        {"the second picture fails part way", "1.ma2", nullptr, FloppyOutcome::kFailed},
        {"no layout", nullptr, "1.dat", FloppyOutcome::kNotOpened},
        {"no second picture", nullptr, "1.ma2", FloppyOutcome::kNotOpened},
        {"the floppy's layout is read-only", nullptr, nullptr, FloppyOutcome::kFailed, "FLOPPY.DAT"},
        {"the floppy's second picture is read-only", nullptr, nullptr, FloppyOutcome::kFailed, "FLOPPY.MA2"},
    };
    constexpr uint64_t kDiskLimit = 8192;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(player_);
        fs::remove_all(floppy_);
        OwnTrack(1, "Mine");
        // Written before the limit is set, and at 16384 bytes twice what it lets through, so the
        // row's own setup succeeds and the export is what runs into it.
        if (row.big != nullptr) Player(row.big, std::string(kDiskLimit * 2, 'b'));
        if (row.missing != nullptr) fs::remove(player_ / row.missing);
        // An older, longer set on the floppy, in capitals.
        Floppy("FLOPPY.DAT", Layout("Older") + std::string(300, 'x'));
        // The track's pictures are five bytes each against 500 and 900 here, so an export that did
        // not cut the old files short would leave a tail and a different digest.
        Floppy("FLOPPY.MAP", std::string(500, 'o'));
        Floppy("FLOPPY.MA2", std::string(900, 'o'));
        // Only the file loses its write permission, not the folder, so on POSIX systems the next
        // row's remove_all can still delete it.
        if (row.kept != nullptr) fs::permissions(floppy_ / row.kept, fs::perms::owner_write, fs::perm_options::remove);
        // The row has just rebuilt the folder, so the list is read again before index 0 is used
        // for track 1.
        files_.ScanTracks();
        const Folder before = Contents(floppy_);
        FloppyOutcome outcome;
        {
            std::optional<test_support::FileSizeLimit> full_disk;
            if (row.big != nullptr) full_disk.emplace(kDiskLimit);
            outcome = ExportTrackToFloppy(files_, 0);
        }
        EXPECT_EQ(outcome, row.outcome);
        if (row.outcome != FloppyOutcome::kDone) {
            EXPECT_EQ(Contents(floppy_), before) << "the older set stays";
            continue;
        }
        const Folder track = Contents(player_);
        // The floppy keeps its names in capitals, and a lower-case copy beside them would fail the
        // comparison as an extra entry.
        EXPECT_EQ(Contents(floppy_), (Folder{{"FLOPPY.DAT", track.at("1.dat")},
                                             {"FLOPPY.MAP", track.at("1.map")},
                                             {"FLOPPY.MA2", track.at("1.ma2")}}));
    }
    // No disk, or no track of that index.
    fs::remove_all(floppy_);
    // The last row left track 1 whole and listed, so the absent folder is what stops this export,
    // and the export must not create it on the way.
    EXPECT_EQ(ExportTrackToFloppy(files_, 0), FloppyOutcome::kNotOpened);
    EXPECT_FALSE(fs::exists(floppy_));
    EXPECT_EQ(ExportTrackToFloppy(files_, 5), FloppyOutcome::kNotOpened);
}

}  // namespace
}  // namespace vardo
