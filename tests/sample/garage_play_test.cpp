// The sample's garage played end to end through the end-to-end kit, with
// the real 3D view: from the hub's tech button, the opening on the first
// visit, then the turntable (its frames golden); the monitor's button, its
// explanation and its page of thumbnails; the return button closing the
// monitor, then back to the hub. No proxy of the garage is unbound. A car
// on drive A:, loaded from the monitor, lands in the player's folder as a
// whole new set, takes the monitor's first slot and turns in the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// A friend's car on drive A:: the player's car of the sample, and a
// picture of a block in a frame.
std::string FloppyCarFile(const std::filesystem::path& scratch) {
    const std::filesystem::path made = scratch / "made.car";
    EXPECT_TRUE(sample::PlayerCar().WriteFile(made.string()));
    return test_support::TempRoot::Read(made);
}
std::string FloppyPictureFile() {
    return FramedBlockPictureFile(sample::kCarPictureWidth, sample::kCarPictureHeight, Rect(100, 70, 160, 120));
}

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

// The player's folder holds a lone car and a lone picture of older sets:
// the friend's car takes set 3, both its files, and with them the
// monitor's first slot and the view; nothing else is left behind.
TEST_F(GaragePlayTest, ACarFromDriveALandsWholeOnTheMonitorAndInTheView) {
    namespace fs = std::filesystem;
    const std::string car_bytes = FloppyCarFile(root_.Path());
    const std::string picture_bytes = FloppyPictureFile();
    sample::SampleTitleOptions options;
    options.user_files = {{"USER0\\INFO", std::string(PlayerFiles::kUserInfoBytes, '\0')},
                          {"A:\\floppy.car", car_bytes},
                          {"A:\\floppy.msp", picture_bytes},
                          {"USER0\\2.msp", picture_bytes}};
    BootAt(kHub, options);
    const std::string own = PlayerFiles::PlayerSlotFolder(0);
    const fs::path player = *platform::Paths().ToHost(own);
    int base = -1;
    std::optional<int> first_slot;
    bool first_slot_filled = false;
    int16_t current = -1;
    std::string current_file;
    platform::RecordedFrame monitor;
    platform::RecordedFrame view;
    std::vector<Step> steps;
    steps.push_back({"the hub's greeting", ClipEnded("mov_8xn1_Opening2"), [&] {
                         Document()->current_player_slot = 0;
                         Document()->player_files.SetPlayerFolder(own);
                         ASSERT_TRUE(sample::PlayerCar().WriteFile(own + "1.car"));
                         Click("hsp_8xn1_tech");
                     }});
    steps.push_back({"the opening", ClipEnded(G::kOpeningName), [] {}});
    steps.push_back({"the turntable", SecondsLater(0.5),
                     [&] { Click(G::kMembers[G::kMonitorMember].hotspot); }});
    steps.push_back({"the explanation", ClipEnded(G::kTweedName), [] {}});
    steps.push_back({"the monitor explained", ClipEnded(G::kMonitorIntroName), [&] { Click(G::kLoadName); }});
    steps.push_back({"the car loaded", [&] { return fs::exists(player / "3.car"); }, [] {}});
    steps.push_back({"its thumbnail drawn", After(1), [&] {
                         base = Garage()->Pages().Base();
                         first_slot = Garage()->Pages().CarAt(0);
                         first_slot_filled = Garage()->SlotHoldsCar(0);
                         current = Document()->player_car.catalogue_index;
                         current_file = Document()->player_files.CarFilePath(current, ".car");
                         monitor = Snapshot();
                         Click(ScreenBase::kReturnButtonName);
                     }});
    steps.push_back({"the monitor closed", ModeIs(G::kLeave), [] {}});
    steps.push_back({"a step turned", SecondsLater(0.3), [&] {
                         view = Snapshot();
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());

    EXPECT_EQ(current_file, own + "3.car");
    EXPECT_EQ(base, current);
    EXPECT_EQ(first_slot, std::optional<int>(current));
    EXPECT_TRUE(first_slot_filled);
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(player)) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (Names{"1.car", "2.msp", "3.car", "3.msp", "INFO"}));
    // The car shown is written back refitted from the part table (its tyres
    // in their default colours): its parts and its body's colours are the
    // friend's.
    Car landed;
    ASSERT_TRUE(landed.ReadFile(own + "3.car"));
    const Car sent = sample::PlayerCar();
    for (size_t part = 0; part < sent.body.parts.size(); ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(landed.body.parts[part].model_name, sent.body.parts[part].model_name);
    }
    for (const CarPartRole body : {kFrontBody, kMiddleBody, kBackBody}) {
        EXPECT_EQ(landed.body.parts[body].colours, sent.body.parts[body].colours) << body;
    }
    EXPECT_EQ(test_support::TempRoot::Read(player / "3.msp"), picture_bytes);
    const GoldenFrame golden[] = {
        {"garage monitor after an import", 0x9140aa569cb4fddeull},
        {"garage imported car turning", 0x4b9703bbefc843afull},
    };
    test_support::ExpectGoldenFrame(monitor, golden[0]);
    test_support::ExpectGoldenFrame(view, golden[1]);
}

}  // namespace
}  // namespace vardo
