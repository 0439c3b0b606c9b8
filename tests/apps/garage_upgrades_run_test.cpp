// The garage's shields bought by the real player in a window on an X server
// of the test's own, for a player whose INFO holds 8 points: from the boot
// through the sign-in (the new player takes slot 0) and the hub into the
// garage; two levels bought spend all 8 points, and the third, short of
// points, changes nothing on disk. A press held on the screen's cover while
// the workshop's animation ends leaves the garage taking clicks.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "tests/support/player_route.h"
#include "tests/support/record_image.h"
#include "title/records/player_files.h"

namespace vardo {
namespace {

using test_support::PlayerRun;
using test_support::RepeatUntil;
using test_support::XColour;
using test_support::XStage;
using test_support::CentreOfRect;
using test_support::PlaceholderColour;

constexpr const char* kGarage = "scr_8x21";
constexpr int kShieldsButton = 2;

const Point kShields = CentreOfRect(sample::GarageUpgradeRect(kShieldsButton));
const Point kOk = CentreOfRect(sample::kGarageOkRect);

std::string InfoWithPoints(int16_t points) {
    return test_support::RecordImage().I16(0).I16(0).I16(points).Zeros(PlayerFiles::kUserInfoBytes - 6).AsString();
}

class GarageUpgradesRunTest : public test_support::PlayerBlackBox {
protected:
    std::filesystem::path Player() const {
        return folders_.UserRoot() / "drive_c" / "WINDOWS" / "Pellam" / "Vardo Speedline" / "USER0";
    }
    std::string ReadAll(const char* name) const {
        std::ifstream in(Player() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int ShieldsLevel() const {
        const std::string record = ReadAll("1.ugd");
        return record.size() == CarUpgradeRecord::kBytes ? static_cast<uint8_t>(record[8]) : -1;
    }
    int Points() const {
        const std::string info = ReadAll("INFO");
        return info.size() == PlayerFiles::kUserInfoBytes ? static_cast<uint8_t>(info[4]) : -1;
    }
    void WriteTitleWithPoints(int16_t points) {
        sample::SampleTitleOptions options;
        options.user_files = {{"USER0\\INFO", InfoWithPoints(points)}};
        WriteSampleTitle(options);
        SetWindowed();
    }
    // From the boot through the sign-in, as a new player, and the hub.
    static ::testing::AssertionResult SignInAndEnterGarage(XStage& stage, PlayerRun& run) {
        if (::testing::AssertionResult opening = test_support::PassTheOpening(stage, run); !opening) return opening;
        if (::testing::AssertionResult hub = test_support::SignInToTheHub(stage, run); !hub) return hub;
        return test_support::EnterFromTheHub(stage, run, kGarage, sample::kHubTechRect);
    }
    // The shields' level bought, once its panel is open: a click may cut the
    // opening or a spoken hint short first.
    bool Buy(XStage& stage, int level) const {
        const Point choice = CentreOfRect(sample::GarageChoiceRect(level - 1));
        return RepeatUntil([&] { stage.ClickAt(kShields); }, [&] { return PanelShown(stage); }) &&
               RepeatUntil(
                   [&] {
                       stage.ClickAt(choice);
                       std::this_thread::sleep_for(std::chrono::milliseconds(300));
                       stage.ClickAt(kOk);
                   },
                   [&] { return ShieldsLevel() == level && Points() == 8 - 4 * level; },
                   std::chrono::milliseconds(1500));
    }
    // The lift shows while the workshop's animation plays.
    static bool LiftShown(XStage& stage) {
        return stage.ColourAt(Point(205, 385)) == PlaceholderColour("img_8x21_Lift");
    }
    // The shields' panel shows its background below the choices.
    static bool PanelShown(XStage& stage) {
        return stage.ColourAt(Point(sample::kGarageChoicesRect.x + 20, sample::kGarageChoicesRect.y + 285)) ==
               PlaceholderColour("img_8x21_shieldBackground");
    }
};

TEST_F(GarageUpgradesRunTest, EightPointsBuyTwoShieldLevelsAndNoThird) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    WriteTitleWithPoints(8);
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(SignInAndEnterGarage(stage, run));

    // Each purchase waits out the workshop's animation, whose cover takes
    // the clicks meanwhile.
    const auto buy = [&](int level) {
        return Buy(stage, level) && test_support::WaitUntil([&] { return LiftShown(stage); }) &&
               test_support::WaitUntil([&] { return !LiftShown(stage); });
    };
    ASSERT_TRUE(buy(1)) << "the player said:\n" << run.Output();
    EXPECT_EQ(Points(), 4);
    ASSERT_TRUE(buy(2)) << "the player said:\n" << run.Output();
    EXPECT_EQ(Points(), 0);

    // The third level: short of points, with OK never taking the click.
    const std::string record = ReadAll("1.ugd");
    const std::string car = ReadAll("1.car");
    const std::string info = ReadAll("INFO");
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(kShields); }, [&] { return PanelShown(stage); }))
        << "the player said:\n" << run.Output();
    for (int attempt = 0; attempt < 3; ++attempt) {
        stage.ClickAt(CentreOfRect(sample::GarageChoiceRect(2)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stage.ClickAt(kOk);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_EQ(ReadAll("1.ugd"), record);
    EXPECT_EQ(ReadAll("1.car"), car);
    EXPECT_EQ(ReadAll("INFO"), info);

    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

// The press lands on the screen's cover, and the cover goes while the
// button is still down and the pointer moves over the garage's buttons.
TEST_F(GarageUpgradesRunTest, APressHeldAcrossTheWorkshopsEndLeavesTheGarageTakingClicks) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    WriteTitleWithPoints(8);
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(SignInAndEnterGarage(stage, run));
    ASSERT_TRUE(Buy(stage, 1)) << "the player said:\n" << run.Output();
    ASSERT_TRUE(test_support::WaitUntil([&] { return LiftShown(stage); }));

    stage.MovePointerTo(kShields);
    stage.Display().PressLeftButton();
    ASSERT_TRUE(test_support::WaitUntil([&] { return !LiftShown(stage); }));
    for (int step = 0; step < 10; ++step) {
        stage.MovePointerTo(Point(kShields.x + 3 * step, kShields.y + 2 * step));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    stage.MovePointerTo(kShields);
    stage.Display().ReleaseLeftButton();

    EXPECT_TRUE(Buy(stage, 2)) << "the player said:\n" << run.Output();
    EXPECT_EQ(Points(), 0);
    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

}  // namespace
}  // namespace vardo
