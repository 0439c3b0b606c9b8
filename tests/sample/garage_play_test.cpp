// The sample's garage played end to end through the end-to-end kit, with
// the real 3D view: the opening on the first visit, then the turntable,
// and the return button back to the hub. No proxy of the garage is
// unbound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "sample/sample_title.h"
#include "tests/support/title_run.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/screens/root_document.h"
#include "title/screens/garage/garage_screen.h"

namespace vardo {
namespace {

using test_support::Step;
using Names = std::vector<std::string>;
using G = GarageScreen;

constexpr const char* kHub = "scr_8xn1";
constexpr const char* kGarage = "scr_8x21";

class GaragePlayTest : public test_support::TitleRun {
protected:
    G* Garage() const { return dynamic_cast<G*>(DocumentScreen()); }
};

TEST_F(GaragePlayTest, TheOpeningThenTheTurntableAndBackToTheHub) {
    BootAt(kGarage);
    Names unbound{"not looked at"};
    bool turning = false;
    std::vector<Step> steps;
    steps.push_back({"the garage", ProbeShows(kGarage), [&] { unbound = UnboundProxies(); }});
    steps.push_back({"the opening", ClipEnded(G::kOpeningName), [] {}});
    steps.push_back({"the turntable", SecondsLater(1.0), [&] {
                         turning = Garage()->Turntable().IsPlaying();
                         Click(ScreenBase::kReturnButtonName);
                     }});
    steps.push_back({"back at the hub", ProbeShows(kHub), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kGarage, kHub}));
    EXPECT_EQ(unbound, Names{});
    EXPECT_TRUE(turning);
}

}  // namespace
}  // namespace vardo
