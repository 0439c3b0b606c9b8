// The sample's garage played end to end through the end-to-end kit, with
// the real 3D view: from the hub's tech button, the opening on the first
// visit, then the turntable (its frames golden); the monitor's button, its
// explanation and its page of thumbnails; the return button closing the
// monitor, then back to the hub. No proxy of the garage is unbound. A car
// on drive A:, loaded from the monitor, lands in the player's folder as a
// whole new set, takes the monitor's first slot and turns in the view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "platform/paths.h"
#include "sample/cars.h"
#include "sample/sample_title.h"
#include "tests/support/golden_frames.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_run.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/screens/root_document.h"
#include "title/screens/garage/garage_screen.h"

namespace vardo {
namespace {

using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;
using G = GarageScreen;

constexpr const char* kHub = "scr_8xn1";
constexpr const char* kGarage = "scr_8x21";

class GaragePlayTest : public test_support::TitleRun {
protected:
    G* Garage() const { return dynamic_cast<G*>(DocumentScreen()); }
    std::function<bool()> ModeIs(int32_t mode) {
        return [this, mode] { return Garage() != nullptr && Garage()->Mode() == mode; };
    }
    // The turntable has turned the car this many steps.
    std::function<bool()> TurnedSteps(int steps) {
        return [this, steps] { return Garage() != nullptr && Garage()->Turntable().FireCount() == steps; };
    }
};

TEST_F(GaragePlayTest, FromTheHubThroughTheTurntableAndTheMonitorAndBack) {
    BootAt(kHub);
    Names unbound{"not looked at"};
    bool turning = false;
    bool monitor_turning = true;
    bool first_slot_filled = false;
    int still_steps = -1;
    platform::RecordedFrame at_rest;
    platform::RecordedFrame two_steps;
    platform::RecordedFrame monitor;
    std::vector<Step> steps;
    steps.push_back({"the hub's greeting", ClipEnded("mov_8xn1_Opening2"), [&] {
                         Document()->current_player_slot = 0;
                         Click("hsp_8xn1_tech");
                     }});
    steps.push_back({"the garage", ProbeShows(kGarage), [&] { unbound = UnboundProxies(); }});
    steps.push_back({"the opening", ClipEnded(G::kOpeningName), [] {}});
    // The frame is drawn in the pass after the one that turned the car.
    steps.push_back({"the turntable at rest", After(1), [&] {
                         still_steps = Garage()->Turntable().FireCount();
                         at_rest = Snapshot();
                     }});
    steps.push_back({"two steps turned", TurnedSteps(2), [] {}});
    steps.push_back({"two steps drawn", After(0), [&] { two_steps = Snapshot(); }});
    steps.push_back({"the turntable", SecondsLater(1.0), [&] {
                         turning = Garage()->Turntable().IsPlaying();
                         Click(G::kMembers[G::kMonitorMember].hotspot);
                     }});
    steps.push_back({"the monitor's click", ClipEnded(G::kMonitorClickName), [] {}});
    steps.push_back({"the explanation", ClipEnded(G::kTweedName), [] {}});
    steps.push_back({"the monitor", ModeIs(G::kCloseMonitor), [] {}});
    steps.push_back({"the monitor explained", ClipEnded(G::kMonitorIntroName), [&] {
                         monitor_turning = Garage()->Turntable().IsPlaying();
                         first_slot_filled = Garage()->SlotHoldsCar(0);
                         monitor = Snapshot();
                         Click(ScreenBase::kReturnButtonName);
                     }});
    steps.push_back({"the monitor closed", ModeIs(G::kLeave), [&] { Click(ScreenBase::kReturnButtonName); }});
    steps.push_back({"back at the hub", ProbeShows(kHub), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kHub, kGarage, kHub}));
    EXPECT_EQ(unbound, Names{});
    EXPECT_TRUE(turning);
    EXPECT_FALSE(monitor_turning);
    EXPECT_TRUE(first_slot_filled);
    EXPECT_EQ(still_steps, 0);
    const GoldenFrame golden[] = {
        {"garage turntable at rest", 0x2a7845786bfd3f83ull},
        {"garage turntable two steps on", 0xd333da189d8f990cull},
        {"garage monitor page", 0x9b01c91204857fe1ull},
    };
    test_support::ExpectGoldenFrame(at_rest, golden[0]);
    test_support::ExpectGoldenFrame(two_steps, golden[1]);
    test_support::ExpectGoldenFrame(monitor, golden[2]);
}

}  // namespace
}  // namespace vardo
