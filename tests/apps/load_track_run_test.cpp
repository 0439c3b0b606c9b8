// The track list played by the real player in a window on an X server of
// the test's own, with a friend's track placed on drive A: by the sample's
// writer: from the boot through the sign-in and the hub to the list, where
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

#include "sample/screen_assets.h"
#include "sample/stock_tracks.h"
#include "sample/title_builder.h"
#include "tests/support/player_black_box.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::PlayerRun;
using test_support::XStage;

constexpr const char* kSignIn = "scr_8xp1";
constexpr const char* kHub = "scr_8xn1";
constexpr const char* kLoadTrack = "scr_8x11";

Point CentreOf(const Rect& rect) { return Point(rect.x + rect.width / 2, rect.y + rect.height / 2); }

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
    // Does `act`, then again each time the screen's probe has not shown
    // within `patience`.
    static bool Until(std::string_view screen, XStage& stage, PlayerRun& run, const std::function<void()>& act,
                      std::chrono::milliseconds patience = std::chrono::milliseconds(1500)) {
        return test_support::WaitUntil([&] {
            if (stage.ProbedScreen() == screen || run.HasEnded()) return true;
            act();
            return stage.WaitForProbe(screen, run, patience);
        });
    }
};

TEST_F(LoadTrackRunTest, AFriendsTrackComesInFromDriveAAndAChosenTrackGoesOut) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    // The friend's track: the second stock track's files, as the sample's
    // writer places a user's files on drive A:.
    WriteSampleTitle();
    sample::SampleTitleOptions options;
    for (const char* extension : {".dat", ".map", ".ma2"}) {
        options.user_files.push_back(
            {std::string("A:\\floppy") + extension, ReadAll(StockTrack("jungle2", extension))});
    }
    WriteSampleTitle(options);
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(stage.WaitForProbe("scr_8xb1", run)) << run.Output();
    stage.PressKey("space");
    ASSERT_TRUE(stage.WaitForProbe(kSignIn, run)) << run.Output();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stage.Type("Ana");
    ASSERT_TRUE(Until(kHub, stage, run, [&] { stage.PressKey("Return"); }, std::chrono::milliseconds(500)))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(Until(kLoadTrack, stage, run, [&] { stage.ClickAt(CentreOf(sample::kHubLayoutRect)); }))
        << "the player said:\n" << run.Output();

    // The introduction takes the first click; the edit floor's movies, then
    // OK opens the list.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    stage.ClickAt(CentreOf(sample::kLoadTrackFloorRects[4]));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    stage.ClickAt(CentreOf(sample::kLoadTrackOkRect));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    stage.ClickAt(CentreOf(sample::kLoadTrackLoadDiskRect));
    ASSERT_TRUE(test_support::WaitUntil([&] { return FolderWithANewSet().has_value(); },
                                        std::chrono::seconds(5)))
        << "the player said:\n" << run.Output();
    const fs::path player = *FolderWithANewSet();
    EXPECT_EQ(ReadAll(player / "1.map"), ReadAll(StockTrack("jungle2", ".map")));

    // The new track's page: the third stock track beside it, sent out.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stage.ClickAt(CentreOf(sample::kLoadTrackWindowRects[0]));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stage.ClickAt(CentreOf(sample::kLoadTrackSaveDiskRect));
    const fs::path floppy = folders_.UserRoot() / "drive_a";
    EXPECT_TRUE(test_support::WaitUntil(
        [&] { return ReadAll(floppy / "floppy.dat") == ReadAll(StockTrack("jungle3", ".dat")); },
        std::chrono::seconds(5)))
        << "the player said:\n" << run.Output();
    for (const char* extension : {".map", ".ma2"}) {
        EXPECT_EQ(ReadAll(floppy / (std::string("floppy") + extension)), ReadAll(StockTrack("jungle3", extension)))
            << extension;
    }

    ASSERT_TRUE(stage.CloseWindow());
    ASSERT_TRUE(run.Wait()) << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
}

}  // namespace
}  // namespace vardo
