// The sample's track list played end to end through the end-to-end kit:
// from the hub's layout button to the list's floor, a terrain confirmed
// and its dump movie leading under the trailer to the editor with a new
// track's mode and terrain, and back; the edit floor opening the list over
// the sample's stock tracks, a friend's track loaded from drive A: and shown
// on its page with its picture, and a track saved to drive A:. Its frames
// have their golden hashes, and no proxy of the screen is unbound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "sample/sample_title.h"
#include "sample/stock_tracks.h"
#include "tests/support/golden_frames.h"
#include "tests/support/title_run.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/screens/root_document.h"
#include "platform/profile.h"
#include "title/records/player_files.h"
#include "title/tracks/load_track_screen.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;

constexpr const char* kHub = "scr_8xn1";
constexpr const char* kLoadTrack = "scr_8x11";
constexpr const char* kEditor = "scr_8x13";
constexpr const char* kIntroduction = "snd_8x11sv100";

class LoadTrackPlayTest : public test_support::TitleRun {
protected:
    static bool Visible(std::string_view name) {
        Actor* actor = ActorNamed(name);
        if (actor == nullptr) return false;
        ScriptValue answer;
        actor->HandleMethod(method_ids::kIsVisible, answer, 0, nullptr);
        return answer.IsTrue();
    }
    fs::path Floppy() const { return root_.Path() / "drive_a"; }
    fs::path StockTrack(const char* name, const char* extension) const {
        return TitleFolder() / sample::kStockTrackFolder / (std::string(name) + extension);
    }
    // The second stock track, renamed, as a friend's track on drive A:.
    void FriendsTrackOnTheFloppy() const {
        std::string layout = test_support::TempRoot::Read(StockTrack("jungle2", ".dat"));
        const std::string name = "Friend's Loop";
        std::fill(layout.begin(), layout.begin() + 100, '\0');
        std::copy(name.begin(), name.end(), layout.begin());
        root_.Write("drive_a/floppy.dat", layout);
        root_.Write("drive_a/floppy.map", test_support::TempRoot::Read(StockTrack("jungle2", ".map")));
        root_.Write("drive_a/floppy.ma2", test_support::TempRoot::Read(StockTrack("jungle2", ".ma2")));
    }
};

// From the hub to the floor; rural confirmed: its dump movie, then the
// trailer to the editor with a new track on rural; the editor's return
// leads back to the list.
TEST_F(LoadTrackPlayTest, ATerrainConfirmedLeadsUnderTheTrailerToANewTrack) {
    BootAt(kHub);
    Names unbound{"not looked at"};
    RecordedFrame floor;
    int32_t transition = RootDocument::kNoTransition;
    bool dump_played = false;
    std::vector<Step> steps;
    steps.push_back({"the greeting", ClipEnded("mov_8xn1_Opening2"), [&] { Click("hsp_8xn1_layout"); }});
    steps.push_back({"the track list", ProbeShows(kLoadTrack), [&] {
                         floor = Snapshot();
                         unbound = UnboundProxies();
                     }});
    steps.push_back({"the introduction", ClipEnded(kIntroduction), [&] { Click("hsp_8x11_trl_RuralFloor"); }});
    steps.push_back({"rural chosen", ClipEnded("mov_8x11trl_chooseRural"), [&] { Click("hsp_8x11trl_ok"); }});
    steps.push_back({"the dump movie", ClipEnded("mov_8x11trl_dumpRural"), [&] {
                         dump_played = true;
                         transition = Document()->GetTransitionMode();
                     }});
    steps.push_back({"the editor", ProbeShows(kEditor), [] {}});
    // Past the editor's introduction, which a press would only stop.
    steps.push_back({"its introduction", SecondsLater(1.5), [&] { Click("hsp_8x00_return"); }});
    steps.push_back({"back", Displayed(kLoadTrack), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kHub, kLoadTrack, kEditor, kLoadTrack}));
    EXPECT_EQ(unbound, Names{});
    EXPECT_TRUE(dump_played);
    EXPECT_EQ(transition, RootDocument::kTrailer);
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->editor_mode, 5);
    EXPECT_EQ(Document()->new_track_terrain, 1);

    test_support::ExpectGoldenFrame(floor, GoldenFrame{"track list floor faded in", 0x2588fb13308a9284ull});
}

// The edit floor opens the list over the stock tracks; a friend's track
// comes in from drive A: and shows on its page, with its picture; the
// first page's second track goes out to drive A:.
TEST_F(LoadTrackPlayTest, TheListWithAFloppyLoadAndSave) {
    sample::SampleTitleOptions options;
    options.user_files.push_back({"USER0\\INFO", std::string(PlayerFiles::kUserInfoBytes, '\0')});
    BootAt(kLoadTrack, options);
    FriendsTrackOnTheFloppy();
    Names unbound{"not looked at"};
    RecordedFrame first_page, loaded;
    int tracks_listed = 0;
    int16_t page_after_load = -1;
    std::vector<Step> steps;
    steps.push_back({"the floor", Displayed(kLoadTrack), [&] {
                         Document()->player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
                         unbound = UnboundProxies();
                     }});
    steps.push_back({"the introduction", ClipEnded(kIntroduction), [&] { Click("hsp_8x11_trl_EditFloor"); }});
    steps.push_back({"the edit floor", ClipEnded("mov_8x11trl_chooseEdit"), [&] { Click("hsp_8x11trl_ok"); }});
    steps.push_back({"the list", [] { return Visible("img_8x11trl_loadMinimaps"); },
                     [&] { tracks_listed = Document()->player_files.TrackCount(); }});
    steps.push_back({"drawn", SecondsLater(0.1), [&] {
                         first_page = Snapshot();
                         Click("hsp_8x11trl_loadDisk");
                     }});
    steps.push_back({"loaded", [&] { return Document()->player_files.TrackCount() == 4; }, [] {}});
    steps.push_back({"drawn again", SecondsLater(0.1), [&] {
                         loaded = Snapshot();
                         page_after_load = Document()->current_track_index;
                         Click("hsp_8x11trl_track1");
                     }});
    steps.push_back({"chosen", SecondsLater(0.1), [&] { Click("hsp_8x11trl_saveDisk"); }});
    steps.push_back({"saved", SecondsLater(0.1), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(unbound, Names{});
    EXPECT_EQ(tracks_listed, 3);
    EXPECT_EQ(page_after_load, -1) << "a new page: no track chosen";
    // The new set is the player's first; the page that holds it shows the
    // last stock track beside it, which went out to the floppy.
    const fs::path player = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
    EXPECT_EQ(test_support::TempRoot::Read(player / "1.dat").substr(0, 13), "Friend's Loop");
    EXPECT_EQ(test_support::TempRoot::Read(player / "1.map"), test_support::TempRoot::Read(StockTrack("jungle2", ".map")));
    for (const char* extension : {".dat", ".map", ".ma2"}) {
        EXPECT_EQ(test_support::TempRoot::Read(Floppy() / (std::string("floppy") + extension)),
                  test_support::TempRoot::Read(StockTrack("jungle3", extension)))
            << extension;
    }

    const GoldenFrame golden[] = {
        {"track list first page", 0x98b930721234777cull},
        {"track list after a floppy load", 0x376deb5d53a04866ull},
    };
    test_support::ExpectGoldenFrame(first_page, golden[0]);
    test_support::ExpectGoldenFrame(loaded, golden[1]);
}

// Drive A: at start: drive_a/ under the user's root, made when missing; or
// the folder FloppyFolder names, which a load reads from, and which is
// never made: missing, it is no disk.
struct FloppyFolderRow {
    const char* what;
    const char* setting;  // under the test's root; none: no setting
    bool folder_exists;
    bool loads;
};

class FloppyFolderTest : public LoadTrackPlayTest, public ::testing::WithParamInterface<FloppyFolderRow> {};

TEST_P(FloppyFolderTest, ALoadReadsTheDrivesFolder) {
    const FloppyFolderRow& row = GetParam();
    sample::SampleTitleOptions options;
    options.user_files.push_back({"USER0\\INFO", std::string(PlayerFiles::kUserInfoBytes, '\0')});
    BootAt(kLoadTrack, options);
    fs::remove_all(Floppy());
    const fs::path folder = row.setting != nullptr ? root_.Path() / row.setting : Floppy();
    if (row.setting != nullptr) {
        platform::WriteProfileString("ylmplay.ini", "Zot", "FloppyFolder", folder.string());
        if (row.folder_exists) {
            fs::create_directories(Floppy());
            FriendsTrackOnTheFloppy();
            fs::rename(Floppy(), folder);
        }
    }
    bool drive_made = false, said_no_disk = false;
    std::vector<Step> steps;
    steps.push_back({"the floor", Displayed(kLoadTrack), [&] {
                         drive_made = fs::is_directory(folder);
                         Document()->player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
                     }});
    steps.push_back({"the introduction", ClipEnded(kIntroduction),
                     [&] { dynamic_cast<LoadTrackScreen&>(*DocumentScreen()).LoadFromFloppy(); }});
    steps.push_back({"said", After(2), [&] {
                         said_no_disk = IsPlaying("snd_8x11sv027");
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(drive_made, row.folder_exists);
    EXPECT_EQ(fs::exists(folder), row.folder_exists) << "a named folder is never made";
    EXPECT_EQ(said_no_disk, !row.loads);
    const fs::path player = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
    EXPECT_EQ(fs::exists(player / "1.dat"), row.loads);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FloppyFolderTest,
    ::testing::Values(FloppyFolderRow{"no setting", nullptr, true, false},
                      FloppyFolderRow{"a folder that holds a track", "stick", true, true},
                      FloppyFolderRow{"a missing folder", "gone", false, false}),
    [](const ::testing::TestParamInfo<FloppyFolderRow>& info) {
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

}  // namespace
}  // namespace vardo
