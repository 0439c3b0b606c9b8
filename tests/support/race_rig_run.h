#pragma once
// A title run whose race the rig builds in code (race_rig.h): booted at the
// race's stand-in screen, its first steps make the rig there with the
// test's tick hooks and load the jungle, then build the race once the
// jungle is ready; its last ends the race and the run.

#include <functional>
#include <optional>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "tests/support/race_rig.h"
#include "tests/support/title_run.h"

namespace vardo::test_support {

inline constexpr const char* kRaceStandInScreen = "scr_8x10";

class RaceRigRun : public TitleRun {
protected:
    // The sample booted at the race's screen, a stand-in for the rig to
    // build its race over.
    void BootAtTheRaceStandIn() {
        BootAt(kRaceStandInScreen);
        UseStandIns({kRaceStandInScreen});
    }
    // The stand-in shown: the rig made over it, with the hooks, and the
    // jungle asked for. The jungle ready: `build` builds the race.
    void AddRigSteps(std::vector<Step>& steps, std::optional<RaceRig>& rig, RaceRig::TickHook before,
                     RaceRig::TickHook after, std::function<void()> build) {
        steps.push_back({"the race's stand-in", Displayed(kRaceStandInScreen),
                         [this, &rig, before = std::move(before), after = std::move(after)] {
                             rig.emplace(*Document());
                             rig->SetBeforeTick(before);
                             rig->SetAfterTick(after);
                             rig->LoadTerrain(*DocumentScreen());
                         }});
        steps.push_back({"the jungle", [&rig] { return rig->TerrainReady(); }, std::move(build)});
    }
    // Plays the steps, the last `end`: after its act the race goes and the
    // title quits, and the run ends as a run should, with no message box.
    void PlayRigRace(std::vector<Step> steps, std::optional<RaceRig>& rig, Step end) {
        steps.push_back({end.what, std::move(end.ready), [this, &rig, act = std::move(end.act)] {
                             if (act) act();
                             rig->TearDown();
                             Quit();
                         }});
        EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
        EXPECT_TRUE(boxes_.Shown().empty());
    }
};

}  // namespace vardo::test_support
