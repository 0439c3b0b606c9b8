// The press room played by the real player in a window on an X server of
// the test's own, printing into the folder its settings name: from a boot
// at the trophy room through its door into the
// press room, where the cars page is chosen and printed. One PDF appears in
// the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/profile.h"
#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "tests/support/player_route.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::PlayerRun;
using test_support::XColour;
using test_support::XStage;
using test_support::CentreOfRect;
using test_support::PlaceholderColour;

constexpr const char* kTrophyRoom = "scr_8x40";
constexpr const char* kPressRoom = "scr_8x41";

size_t PdfsIn(const fs::path& folder) {
    std::error_code error;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".pdf") ++count;
    }
    return count;
}

class PressRoomRunTest : public test_support::PlayerBlackBox {
protected:
    // Does `act`, then again each time `done` has not come within
    // `patience`: a spoken greeting or an opening takes the first click it
    // meets, and input waits for a screen's first frame.
    static bool Until(const std::function<bool()>& done, PlayerRun& run, const std::function<void()>& act,
                      std::chrono::milliseconds patience = std::chrono::milliseconds(1500)) {
        return test_support::WaitUntil([&] {
            if (done() || run.HasEnded()) return true;
            act();
            return test_support::WaitUntil([&] { return done() || run.HasEnded(); }, patience);
        });
    }
    static std::function<bool()> Probed(XStage& stage, std::string_view screen) {
        return [&stage, screen] { return stage.ProbedScreen() == screen; };
    }
};

TEST_F(PressRoomRunTest, TheCarsPageIsPrintedIntoThePrintFolder) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    // The title boots at the trophy room: the sign-in and the hub are runs
    // of their own.
    sample::SampleTitleOptions options;
    options.first_screen_name = kTrophyRoom;
    WriteSampleTitle(options);
    SetWindowed();
    const fs::path printed = folders_.Root() / "printed";
    fs::create_directories(printed);
    platform::WriteProfileString("ylmplay.ini", "Zot", "PrintFolder", printed.string());
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(stage.WaitForProbe(kTrophyRoom, run)) << run.Output();
    ASSERT_TRUE(Until(Probed(stage, kPressRoom), run, [&] { stage.ClickAt(CentreOfRect(sample::kTrophyDoorRect)); }))
        << "the player said:\n" << run.Output();

    // The cars panel fills the page once the cars are chosen.
    const Point page(sample::kPressPageRect.x + 8, sample::kPressPageRect.y + 8);
    const auto cars_shown = [&] { return stage.ColourAt(page) == PlaceholderColour("img_8x41gg649lang"); };
    ASSERT_TRUE(Until(cars_shown, run, [&] { stage.ClickAt(CentreOfRect(sample::PressButtonRect(0))); }))
        << "the player said:\n" << run.Output();
    stage.ClickAt(CentreOfRect(sample::PressButtonRect(5)));
    EXPECT_TRUE(test_support::WaitUntil([&] { return PdfsIn(printed) > 0; }, std::chrono::seconds(10)))
        << "the player said:\n" << run.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(PdfsIn(printed), 1u);

    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

}  // namespace
}  // namespace vardo
