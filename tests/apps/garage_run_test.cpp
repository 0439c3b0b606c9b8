// The garage played by the real player in a window on an X server of the
// test's own, with a friend's car placed on drive A: by the sample's
// writer: from a boot at the sign-in through the hub's tech button to the
// garage, where the turntable turns; the monitor opens, pages on, and its
// load button brings the friend's car in as a numbered pair of the
// player's; the return button closes the monitor, then leads to the hub.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sample/cars.h"
#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/player_route.h"
#include "tests/support/temp_root.h"
#include "title/screens/garage/garage_screen.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::ActUntilProbe;
using test_support::PlayerRun;
using test_support::RepeatUntil;
using test_support::XColour;
using test_support::XStage;
using test_support::CentreOfRect;
using test_support::InsideRect;
using test_support::PlaceholderColour;
using G = GarageScreen;

constexpr const char* kSignIn = test_support::kSignInScreen;
constexpr const char* kHub = test_support::kHubScreen;
constexpr const char* kGarage = G::kScreenName;

std::string FloppyPictureFile() {
    return FramedBlockPictureFile(sample::kCarPictureWidth, sample::kCarPictureHeight, Rect(100, 70, 160, 120));
}

class GarageRunTest : public test_support::PlayerBlackBox {
protected:
    fs::path UserData() const { return folders_.UserRoot() / "drive_c/WINDOWS/Pellam/Vardo Speedline"; }
    // The numbered car of a player's folder that has its picture beside it;
    // none while there is none.
    std::optional<fs::path> NumberedPair() const {
        for (int slot = 0; slot < 10; ++slot) {
            const fs::path folder = UserData() / ("USER" + std::to_string(slot));
            for (int number = 1; number < 10; ++number) {
                const fs::path car = folder / (std::to_string(number) + ".car");
                if (fs::exists(car) && fs::exists(fs::path(car).replace_extension(".msp"))) return car;
            }
        }
        return std::nullopt;
    }
};

TEST_F(GarageRunTest, FromTheHubIntoTheGarageWhereTheMonitorLoadsAFriendsCar) {
    const Rect monitor_frame = sample::kGarageMonitorRect;
    const Rect first_slot = sample::GarageSlotRect(0);
    // The highlight's frame shows as a strip left of the first slot's
    // thumbnail, over the monitor.
    const Point highlight(first_slot.x - 2, first_slot.y + first_slot.height / 2);
    const Point circle(285, 445);
    ASSERT_FALSE(PlaceholderColour(G::kYellowCircleNames[0]) == PlaceholderColour(G::kBackgroundName));

    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    // The friend's car: a stock car's file beside a picture of its own.
    const std::string picture = FloppyPictureFile();
    sample::SampleTitleOptions options;
    options.first_screen_name = kSignIn;
    options.user_files = {{"A:\\floppy.msp", picture}};
    WriteSampleTitle(options);
    fs::copy_file(TitleFolder() / "models" / (std::string(sample::kStockCarNames[1]) + ".car"),
                  folders_.UserRoot() / "drive_a" / "floppy.car");
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    const auto highlighted = [&] { return !(stage.ColourAt(highlight) == PlaceholderColour(G::kMonitorFrameName)); };
    ASSERT_TRUE(test_support::SignInToTheHub(stage, run));
    // The first click cuts the hub's greeting short, a later one presses the
    // tech button.
    ASSERT_TRUE(
        test_support::EnterFromTheHub(stage, run, kGarage, sample::kHubTechRect, std::chrono::milliseconds(600)));

    // After the opening the turntable turns, lighting its circles in turn.
    const XColour lit = PlaceholderColour(G::kYellowCircleNames[0]);
    ASSERT_TRUE(test_support::WaitUntil([&] { return stage.ColourAt(circle) == lit; }, std::chrono::seconds(10)))
        << "the player said:\n" << run.Output();
    // The monitor's button; a later click cuts its explanation short.
    const XColour monitor = PlaceholderColour(G::kMonitorFrameName);
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(CentreOfRect(sample::kGarageMonitorButtonRect)); },
                            [&] { return stage.ColourAt(InsideRect(monitor_frame)) == monitor; },
                            std::chrono::milliseconds(1000)))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(test_support::WaitUntil(highlighted, std::chrono::seconds(5)))
        << "the player said:\n" << run.Output();
    // The next page holds no car of the base: the highlight goes.
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(CentreOfRect(sample::kGarageRightRect)); },
                            [&] { return !highlighted(); }))
        << "the player said:\n" << run.Output();
    // The load button: the friend's car comes in, and its page shows.
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(CentreOfRect(sample::kGarageLoadRect)); },
                            [&] { return NumberedPair().has_value(); }, std::chrono::milliseconds(1500)))
        << "the player said:\n" << run.Output();
    const fs::path car = *NumberedPair();
    EXPECT_EQ(test_support::TempRoot::Read(fs::path(car).replace_extension(".msp")), picture);
    EXPECT_TRUE(test_support::WaitUntil(highlighted, std::chrono::seconds(5)))
        << "the player said:\n" << run.Output();
    EXPECT_EQ(stage.ProbedScreen(), std::optional<std::string_view>(kGarage));

    // The return button closes the monitor, then leaves for the hub.
    ASSERT_TRUE(ActUntilProbe(kHub, stage, run, [&] { stage.ClickAt(CentreOfRect(titles::kReturnSpriteRect)); }))
        << "the player said:\n" << run.Output();

    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

}  // namespace
}  // namespace vardo
