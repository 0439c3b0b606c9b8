// The trophy room played by the real player in a window on an X server of
// the test's own, over awards that give player slot 0 the fastest speed:
// from the boot through the sign-in (the new player takes slot 0) and the
// hub into the room, whose shelf shows the lit fastest-speed trophy among
// the three dark ones; the door leads to the press room.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "tests/support/player_route.h"

namespace vardo {
namespace {

using test_support::ActUntilProbe;
using test_support::PlayerRun;
using test_support::XColour;
using test_support::XStage;
using test_support::CentreOfRect;
using test_support::PlaceholderColour;

constexpr const char* kTrophyRoom = "scr_8x40";
constexpr const char* kPressRoom = "scr_8x41";

constexpr const char* kFastestSpeedToSlot0 =
    "[FAS]\nT=60\nN=Ana\nU=0\n"
    "[FF]\nT=600\nN=POPS\nU=-1\n"
    "[LR]\nT=3000\nN=THADD\nU=-1\n"
    "[MC]\nC=10\nN=KNOCKS\nU=-1\n";

// The shelf in the room's award order: each trophy lit and dark.
struct Trophy {
    const char* lit;
    const char* dark;
};
constexpr std::array<Trophy, 4> kShelf = {{
    {"img_8x40_trph_longest", "img_8x40gg030all_longestDark"},
    {"img_8x40_trph_fastestSpeed", "img_8x40gg031all_fastestSpeedDark"},
    {"img_8x40_trph_fastestFinish", "img_8x40gg032all_fastestFinishDark"},
    {"img_8x40_trph_mostCrashes", "img_8x40gg033all_mostCrashesDark"},
}};
constexpr size_t kFastestSpeedPlace = 1;

class TrophyRoomRunTest : public test_support::PlayerBlackBox {
protected:
    // The fastest-speed trophy lit, the others dark: each place's colour,
    // inside its frame.
    static bool ShelfShowsTheFastestSpeedLit(XStage& stage) {
        for (size_t place = 0; place < kShelf.size(); ++place) {
            const Rect trophy = sample::TrophyRect(static_cast<int>(place));
            const char* picture = place == kFastestSpeedPlace ? kShelf[place].lit : kShelf[place].dark;
            if (!(stage.ColourAt(Point(trophy.x + 8, trophy.y + 8)) == PlaceholderColour(picture))) return false;
        }
        return true;
    }
};

TEST_F(TrophyRoomRunTest, TheFastestSpeedTrophyIsLitForItsHolderAndTheDoorLeadsOn) {
    for (const Trophy& trophy : kShelf) {
        ASSERT_FALSE(PlaceholderColour(trophy.lit) == PlaceholderColour(trophy.dark)) << "told apart: " << trophy.lit;
    }
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    sample::SampleTitleOptions options;
    options.user_files = {{"Awards.ini", kFastestSpeedToSlot0}};
    WriteSampleTitle(options);
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(test_support::PassTheOpening(stage, run));
    ASSERT_TRUE(test_support::SignInToTheHub(stage, run));
    ASSERT_TRUE(test_support::EnterFromTheHub(stage, run, kTrophyRoom, sample::kHubPressRect));

    // An idle movie may cover a trophy for a moment.
    EXPECT_TRUE(test_support::WaitUntil([&] { return ShelfShowsTheFastestSpeedLit(stage); }))
        << "the shelf shows the lit fastest-speed trophy and three dark ones";

    ASSERT_TRUE(ActUntilProbe(kPressRoom, stage, run, [&] { stage.ClickAt(CentreOfRect(sample::kTrophyDoorRect)); }))
        << "the player said:\n" << run.Output();

    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

}  // namespace
}  // namespace vardo
