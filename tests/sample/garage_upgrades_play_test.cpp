// The sample's garage upgrades played end to end through the end-to-end kit,
// with the real 3D view: from the hub into the garage, the fuel injector's
// panel with the player's points, its first level previewed, OK, the engine
// movie and back to the turntable, where the next panel opens. The stock car bought for becomes the
// player's first car, with its picture, its upgrade record and INFO's
// points four fewer; no proxy of the garage is unbound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "platform/paths.h"
#include "sample/sample_title.h"
#include "tests/support/golden_frames.h"
#include "tests/support/record_image.h"
#include "tests/support/title_run.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/screens/root_document.h"
#include "title/screens/garage/garage_screen.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::GoldenFrame;
using test_support::Step;
using test_support::TempRoot;
using Names = std::vector<std::string>;
using G = GarageScreen;

constexpr const char* kHub = "scr_8xn1";
constexpr const char* kGarage = "scr_8x21";

class GarageUpgradesPlayTest : public test_support::TitleRun {
protected:
    // Null while the screen shown is not a garage. The first wait for a panel checks for that; the
    // later steps run with the garage already up.
    G* Garage() const { return dynamic_cast<G*>(DocumentScreen()); }
};

// An INFO image with three 16-bit fields in front, the points being the third, at byte 4. Those
// fields take 6 bytes, and zeros fill the rest up to kUserInfoBytes.
std::string InfoWithPoints(int16_t points) {
    return test_support::RecordImage().I16(0).I16(0).I16(points).Zeros(PlayerFiles::kUserInfoBytes - 6).AsString();
}

// A step has a name, a condition to wait for and an action. The actions only click and store what
// they see in the locals here, which they capture by reference; most checks follow once Play has
// returned. The order of the steps matters, as a click relies on the state the step before it
// waited for.
TEST_F(GarageUpgradesPlayTest, TheFuelInjectorsFirstLevelBoughtForTheStockCar) {
    sample::SampleTitleOptions options;
    options.user_files.push_back({"USER0\\INFO", InfoWithPoints(8)});
    BootAt(kHub, options);
    // Starts non-empty so that the later comparison with an empty list fails if the garage step
    // never ran.
    Names unbound{"not looked at"};
    platform::RecordedFrame panel, preview;
    std::string points_shown;
    bool lifted = false;
    bool turning_after = false;
    std::vector<Step> steps;
    steps.push_back({"the hub's greeting", ClipEnded("mov_8xn1_Opening2"), [&] {
                         // The run boots straight at the hub, so this step picks the player's slot
                         // and folder itself. The folder is set before ReadUserInfo, which takes
                         // no path, and both come before the click that leads to the garage.
                         RootDocument& document = *Document();
                         document.current_player_slot = 0;
                         document.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
                         document.player_files.ReadUserInfo();
                         Click("hsp_8xn1_tech");
                     }});
    steps.push_back({"the garage", ProbeShows(kGarage), [&] { unbound = UnboundProxies(); }});
    steps.push_back({"the opening", ClipEnded(G::kOpeningName), [] {}});
    steps.push_back({"the turntable", SecondsLater(1.0), [&] { Click(G::kMembers[G::kFuelMember].hotspot); }});
    steps.push_back({"the panel", [this] { return Garage() != nullptr && Garage()->OpenPanelId() == G::kFuelPanel; },
                     [] {}});
    steps.push_back({"the panel explained", ClipEnded(G::kPanelIntroName), [] {}});
    // The picture is taken before the click, as choosing a level changes what the panel shows.
    steps.push_back({"the panel drawn", SecondsLater(0.1), [&] {
                         panel = Snapshot();
                         Click("hsp_8x21_fuelinjector1");
                     }});
    steps.push_back({"the preview", [this] { return Garage()->Choice().choosing; }, [] {}});
    // After the answer's blink.
    steps.push_back({"the preview drawn", SecondsLater(2.0), [&] {
                         preview = Snapshot();
                         Click(G::kOkName);
                     }});
    // The closed panel marks the purchase as done. The movie is looked at in that same step, so it
    // must already be playing when the panel is seen closed.
    steps.push_back({"bought", [this] { return Garage()->OpenPanelId() == G::kNoPanel; },
                     [&] { lifted = IsPlaying("mov_8x21_engine"); }});
    steps.push_back({"the engine", ClipEnded("mov_8x21_engine"), [&] {
                         turning_after = Garage()->Turntable().IsPlaying();
                     }});
    // The garage takes the mouse again.
    steps.push_back({"the turntable again", SecondsLater(0.5),
                     [&] { Click(G::kMembers[G::kShieldsMember].hotspot); }});
    // Opening a different panel shows that the garage reacts to clicks again after the movie. The
    // run quits here without going back, so the hub appears only once in the list of screens.
    steps.push_back({"the next panel", [this] { return Garage()->OpenPanelId() == G::kShieldsPanel; },
                     [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kHub, kGarage}));
    EXPECT_EQ(unbound, Names{});
    EXPECT_TRUE(lifted);
    EXPECT_TRUE(turning_after);

    const fs::path player = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
    for (const char* name : {"1.car", "1.msp", "1.ugd"}) EXPECT_TRUE(fs::is_regular_file(player / name)) << name;
    const std::string record = TempRoot::Read(player / "1.ugd");
    // The size is asserted first because substr throws when its start lies beyond the end of the
    // string.
    ASSERT_EQ(record.size(), CarUpgradeRecord::kBytes);
    // Three 16-bit values, low byte first, starting at byte 8. The length 6 is spelled out because
    // the literal begins with a zero byte, and without it the string would come out empty.
    EXPECT_EQ(record.substr(8, 6), std::string("\0\0\1\0\0\0", 6)) << "shields 0, fuel injector 1, chassis 0";
    const std::string info = TempRoot::Read(player / "INFO");
    ASSERT_EQ(info.size(), PlayerFiles::kUserInfoBytes);
    // The points field again, at byte 4 as InfoWithPoints lays it out: 8 before the purchase, 4
    // after it, low byte first.
    EXPECT_EQ(info.substr(4, 2), std::string("\4\0", 2));

    const GoldenFrame golden[] = {
        {"garage fuel injector panel", 0x249b8386189e0c82ull},
        {"garage fuel injector preview", 0x5b49743d0df9e905ull},
    };
    test_support::ExpectGoldenFrame(panel, golden[0]);
    test_support::ExpectGoldenFrame(preview, golden[1]);
}

}  // namespace
}  // namespace vardo
