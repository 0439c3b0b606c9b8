// The track list played by the real player in a window on an X server of
// the test's own, with a friend's track placed on drive A: by the sample's
// writer: from a boot at the sign-in through the hub to the list, where
// the disk-load button brings the friend's track in as the player's first
// numbered set, and the disk-save button sends a chosen track out to drive
// A: as its three floppy files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "sample/screen_assets.h"
#include "sample/stock_tracks.h"
#include "sample/title_builder.h"
#include "tests/support/player_route.h"

namespace vardo {
namespace {

using test_support::RepeatUntil;

namespace fs = std::filesystem;
using test_support::PlayerRun;
using test_support::XColour;
using test_support::XStage;
using test_support::CentreOfRect;
using test_support::InsideRect;
using test_support::PlaceholderColour;

constexpr const char* kSignIn = test_support::kSignInScreen;
constexpr const char* kLoadTrack = "scr_8x11";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LoadTrackRunTest : public test_support::PlayerBlackBox {
protected:
    fs::path StockTrack(const char* name, const char* extension) const {
        return TitleFolder() / sample::kStockTrackFolder / (std::string(name) + extension);
    }
    fs::path UserData() const { return folders_.UserRoot() / "drive_c/WINDOWS/Pellam/Vardo Speedline"; }
    // The player folder that holds a first numbered set; none while none
    // does.
    std::optional<fs::path> FolderWithANewSet() const {
        for (int slot = 0; slot < 10; ++slot) {
            const fs::path folder = UserData() / ("USER" + std::to_string(slot));
            if (fs::exists(folder / "1.dat") && fs::exists(folder / "1.map") && fs::exists(folder / "1.ma2")) {
                return folder;
            }
        }
        return std::nullopt;
    }
};

TEST_F(LoadTrackRunTest, AFriendsTrackComesInFromDriveAAndAChosenTrackGoesOut) {
    // Each sign told from what lies behind it.
    for (const auto& [sign, behind] : {std::pair{"mov_8x11trl_revchooseJungle", "img_8x11_trl_JunglePlate"},
                                       std::pair{"img_8x11trl_loadMinimaps", "img_8x11trl_canvasMask"},
                                       std::pair{"img_8x11trl_minimapHigh1", "img_8x11trl_loadMinimaps"}}) {
        ASSERT_FALSE(PlaceholderColour(sign) == PlaceholderColour(behind)) << sign;
    }
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    // The friend's track: the second stock track's files, as the sample's
    // writer places a user's files on drive A:. The title boots at the
    // sign-in: the opening's screens are the opening's own run.
    const fs::path stock = PrivateFolder() / "stock";
    sample::WriteStockTracks(stock);
    sample::SampleTitleOptions options;
    options.first_screen_name = kSignIn;
    for (const char* extension : {".dat", ".map", ".ma2"}) {
        options.user_files.push_back({std::string("A:\\floppy") + extension,
                                      ReadAll(stock / sample::kStockTrackFolder / (std::string("jungle2") + extension))});
    }
    WriteSampleTitle(options);
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(test_support::SignInToTheHub(stage, run));
    // The first click cuts the hub's greeting short, a later one presses the
    // layout button.
    ASSERT_TRUE(
        test_support::EnterFromTheHub(stage, run, kLoadTrack, sample::kHubLayoutRect, std::chrono::milliseconds(600)));

    // The introduction takes the first click, a later one the edit floor:
    // the jungle's put-back movie plays. Then OK opens the list, once the
    // floors' movies and the floor's name have let the screen go.
    const Point put_back = InsideRect(sample::kLoadTrackFloorRects[0]);
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(CentreOfRect(sample::kLoadTrackFloorRects[4])); },
                            [&] { return stage.ColourAt(put_back) == PlaceholderColour("mov_8x11trl_revchooseJungle"); }))
        << "the player said:\n" << run.Output();
    const Point panel = InsideRect(sample::kLoadTrackPanelRect);
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(CentreOfRect(sample::kLoadTrackOkRect)); },
                            [&] { return stage.ColourAt(panel) == PlaceholderColour("img_8x11trl_loadMinimaps"); }))
        << "the player said:\n" << run.Output();
    stage.ClickAt(CentreOfRect(sample::kLoadTrackLoadDiskRect));
    ASSERT_TRUE(test_support::WaitUntil([&] { return FolderWithANewSet().has_value(); },
                                        std::chrono::seconds(5)))
        << "the player said:\n" << run.Output();
    const fs::path player = *FolderWithANewSet();
    EXPECT_EQ(ReadAll(player / "1.map"), ReadAll(StockTrack("jungle2", ".map")));

    // The new track's page: the third stock track beside it, chosen (its
    // window's highlight shows round it) and sent out. One click only: a
    // second would open the track in the editor.
    stage.ClickAt(CentreOfRect(sample::kLoadTrackWindowRects[0]));
    const Rect window = sample::kLoadTrackWindowRects[0];
    // The highlight lies behind the window, a little larger than it.
    const Point round_the_window(window.x - 2, window.y + window.height / 2);
    ASSERT_TRUE(test_support::WaitUntil(
        [&] { return stage.ColourAt(round_the_window) == PlaceholderColour("img_8x11trl_minimapHigh1"); },
        std::chrono::seconds(5)))
        << "the player said:\n" << run.Output();
    stage.ClickAt(CentreOfRect(sample::kLoadTrackSaveDiskRect));
    const fs::path floppy = folders_.UserRoot() / "drive_a";
    EXPECT_TRUE(test_support::WaitUntil(
        [&] { return ReadAll(floppy / "floppy.dat") == ReadAll(StockTrack("jungle3", ".dat")); },
        std::chrono::seconds(5)))
        << "the player said:\n" << run.Output();
    for (const char* extension : {".map", ".ma2"}) {
        EXPECT_EQ(ReadAll(floppy / (std::string("floppy") + extension)), ReadAll(StockTrack("jungle3", extension)))
            << extension;
    }

    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

}  // namespace
}  // namespace vardo
