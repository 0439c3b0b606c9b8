// A car with no frame set of its own races over the sample, end to end on
// the headless screen: the sample's player car (its upgrade record saying
// it has no set) is drawn from its part models as the race is built. The
// start line shows it; in two-player mode the copy of player 1 on the other
// course shows the same pictures with player 1's masks; and drawn the same
// way, it coasts into a palm tree, which falls over as for a car with a
// frame set, while the lap stays the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/player_app.h"
#include "sample/cars.h"
#include "tests/support/golden_frames.h"
#include "tests/support/race_rig_run.h"
#include "title/framework/proxies/viewer_proxy.h"
#include "title/race/collision/hit_mask_canvas.h"
#include "title/race/base/race_numbers.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tile.h"
#include "title/race/screen/car_frame_render.h"
#include "title/race/screen/race_screen.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::RaceRig;
using test_support::Step;
using Names = std::vector<std::string>;

constexpr const char* kCredits = "scr_8xc1";
constexpr const char* kRace = "scr_8x10";
constexpr int kPlayerSlot = 0;

// The pixels of a canvas, row by row.
std::vector<int16_t> PixelsOf(HitMaskCanvas& canvas) {
    std::vector<int16_t> pixels;
    for (int32_t y = 0; y < canvas.GetHeight(); ++y) {
        for (int32_t x = 0; x < canvas.GetWidth(); ++x) pixels.push_back(canvas.GetPixel(x, y));
    }
    return pixels;
}

struct StartLine {
    RecordedFrame frame;
    int racers = 0;
    int32_t width = 0;
    long drawn = 0;  // frame 16's pixels other than the background
    bool masked = false;
    bool copy_same = false;
    bool copy_masks_shared = false;
    // After two seconds of racing at full pedal: how far the car went up
    // the course, and the laps it counted on the way.
    int32_t climbed = 0;
    std::vector<int32_t> laps;
};

class ModelCarRun final : public test_support::TitleRun {
public:
    void TestBody() override {}

    // In time trial the race is started (its keys taken as explained) and
    // driven for two seconds.
    StartLine Run(RaceMode mode) {
        sample::SampleTitleOptions options;
        options.user_files = {{"USER0\\INFO", std::string(PlayerFiles::kUserInfoBytes, '\0')}};
        BootAt(kCredits, options);
        StartLine line;
        std::vector<Step> steps;
        steps.push_back({"the credits", Displayed(kCredits), [&] { ChooseRace(mode); }});
        steps.push_back({"the start line", AtTheStartLine(), [&] {
                             RaceScreen& race = *Race();
                             line.frame = Snapshot();
                             line.racers = race.Controller()->RacerCount();
                             Vehicle& player = *race.Player(1);
                             HitMaskCanvas& straight = *player.Steering().Canvas(16, 0);
                             line.width = straight.GetWidth();
                             const std::vector<int16_t> pixels = PixelsOf(straight);
                             line.drawn = std::count_if(pixels.begin(), pixels.end(), [](int16_t p) { return p > 0; });
                             line.masked = player.Steering().GetMask(16)->HasBits();
                             if (Vehicle* copy = player.Copy(); copy != nullptr && mode == kTwoPlayers) {
                                 line.copy_same = true;
                                 line.copy_masks_shared = true;
                                 for (int16_t f = 12; f <= 20; ++f) {
                                     for (int16_t v = 0; v < 3; ++v) {
                                         line.copy_same = line.copy_same && PixelsOf(*copy->Steering().Canvas(f, v)) ==
                                                                                PixelsOf(*player.Steering().Canvas(f, v));
                                     }
                                     line.copy_masks_shared = line.copy_masks_shared &&
                                                              copy->Steering().GetMask(f)->bits ==
                                                                  player.Steering().GetMask(f)->bits &&
                                                              copy->Steering().MaskCanvas(f)->MaskBuilds() == 0;
                                 }
                                 line.copy_same = line.copy_same && PixelsOf(*copy->Crash().Canvas(30, 0)) ==
                                                                        PixelsOf(*player.Crash().Canvas(30, 0));
                             }
                             start_y_ = player.CentreY();
                             if (mode != kTimeTrial) Quit();
                         }});
        if (mode == kTimeTrial) {
            steps.push_back({"the start", [this] { return Race()->RaceStarted(); },
                             [&] { host_.input->KeyPressed(StageKey{.arrow = kKeyUpArrow}); }});
            steps.push_back({"racing", [this, &line, later = SecondsLater(2.0)] {
                                 line.laps.push_back(Race()->Player(1)->Lap());
                                 return later();
                             },
                             [&] {
                                 line.climbed = start_y_ - Race()->Player(1)->CentreY();
                                 Quit();
                             }});
        }
        EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
        EXPECT_TRUE(boxes_.Shown().empty());
        EXPECT_EQ(ScreensShown(), (Names{kCredits, kRace}));
        return line;
    }

private:
    int32_t start_y_ = 0;

    RaceScreen* Race() const { return dynamic_cast<RaceScreen*>(DocumentScreen()); }

    // The player's car in the player's folder, its record saying it has no
    // frame set; stock car 1 for player 2.
    void ChooseRace(RaceMode mode) {
        RootDocument& document = *Document();
        PlayerFiles& files = document.player_files;
        files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(kPlayerSlot));
        Car car = sample::PlayerCar();
        ASSERT_TRUE(car.WriteFile(PlayerFiles::PlayerSlotFolder(kPlayerSlot) + "1.car"));
        CarUpgradeRecord record;
        record.tyre_kind = 41;
        record.catalogue_index = -1;
        ASSERT_TRUE(files.WriteUpgradeFile(car, record));
        files.ScanCars();
        files.ScanTracks();
        document.race_mode = mode;
        document.keys_explained[0] = true;  // time trial's
        document.lap_count = 3;
        document.current_track_index = 0;
        document.race_player_names = {"ANA", "BEN"};
        ASSERT_TRUE(document.player_car.ReadFile(car.body.path));
        document.player_car.FindCatalogueIndex(files);
        ASSERT_TRUE(document.second_car.ReadFile(files.CarFilePath(1, ".car")));
        document.second_car.FindCatalogueIndex(files);
        DocumentScreen()->SwitchScreen(kRace, TitleDocument::kFreezeRedraw);
    }
    std::function<bool()> AtTheStartLine() {
        return [this, in = ProbeShows(kRace)] {
            return Race() != nullptr && Race()->IsReady() && in() && !StageRefresher::Instance()->HasDirty();
        };
    }
};

TEST(RaceModelCarTest, ACarWithNoFrameSetIsDrawnFromItsModelAtTheStartLine) {
    const struct {
        RaceMode mode;
        int racers;
        std::optional<GoldenFrame> golden;
    } cases[] = {
        {kTimeTrial, 1, GoldenFrame{"model car at the start line", 0x4fc6976ed073ef08ull}},
        {kTwoPlayers, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        StartLine line;
        {
            ModelCarRun run;
            line = run.Run(c.mode);
        }
        EXPECT_EQ(line.racers, c.racers);
        EXPECT_EQ(line.width, RaceScreen::kFrameViewerSize);
        EXPECT_GT(line.drawn, 1000) << "the car is drawn";
        EXPECT_TRUE(line.masked);
        if (c.mode == kTwoPlayers) {
            EXPECT_TRUE(line.copy_same) << "the copy of player 1 shows player 1's pictures";
            EXPECT_TRUE(line.copy_masks_shared) << "and player 1's masks, building none";
        }
        if (c.golden) test_support::ExpectGoldenFrame(line.frame, *c.golden);
        if (c.mode == kTimeTrial) {
            EXPECT_GT(line.climbed, 300) << "the race went";
            ASSERT_FALSE(line.laps.empty());
            // A car with no pictures would stand at (0, 0), above the last
            // tile, and count a lap at every tick.
            EXPECT_TRUE(std::all_of(line.laps.begin(), line.laps.end(), [](int32_t lap) { return lap == 1; }));
        }
    }
}

// The palm tree of the jungle's first straight in the car's lane, as the
// obstacles' own run places it.
const std::vector<PieceKind> kCourse = {
    PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kStraight, PieceKind::kRightTurn,
    PieceKind::kStraight,    PieceKind::kStraight, PieceKind::kStraight, PieceKind::kStartFinish,
};
constexpr PlacedObstacle kPalmTree{120, 55, 28};
constexpr int kAcceleratingTicks = 10;
constexpr int kMostTicks = 120;

class RaceModelCarDriveTest : public test_support::RaceRigRun {};

TEST_F(RaceModelCarDriveTest, ACarDrawnFromItsModelKnocksOverAPalmTreeOnItsFirstLap) {
    BootAtTheRaceStandIn();
    std::optional<RaceRig> rig;
    RaceObject* palm = nullptr;
    std::vector<int32_t> laps;
    std::vector<int32_t> speeds;
    int hit_tick = 0;
    bool hit_shown = false;
    const auto before = [&](int tick) {
        if (tick == 1) host_.input->KeyPressed(StageKey{.arrow = kKeyUpArrow});
        if (tick == kAcceleratingTicks + 1) host_.input->KeyReleased(StageKey{.arrow = kKeyUpArrow});
    };
    const auto after = [&](int tick) {
        laps.push_back(rig->Car().Lap());
        speeds.push_back(rig->Car().Speed());
        if (hit_tick == 0 && palm->GetHitState() == RaceObject::kHit) {
            hit_tick = tick;
            const auto* picture = dynamic_cast<ImageActor*>(ActorNamed("img_junglePalmTree1Hit_0"));
            hit_shown = picture != nullptr && picture->IsShown();
        }
    };
    std::vector<Step> steps;
    AddRigSteps(steps, rig, before, after, [&] {
        RaceRig::Options options;
        options.pieces = kCourse;
        options.obstacles = {kPalmTree};
        options.first_car_frames = [&](Vehicle& car) {
            ScreenBase& screen = *DocumentScreen();
            ViewerProxy viewer(RaceScreen::kFrameViewerName, &screen, screen, nullptr, 0, 0,
                               RaceScreen::kFrameViewerSize, RaceScreen::kFrameViewerSize, 0, 1.0, 1.0);
            viewer.Hide();
            Car model = sample::PlayerCar();
            const CarToRender drawn{&model, &car, nullptr};
            RenderFramesFromModels(viewer, {&drawn, 1});
        };
        rig->Build(options);
        ShortPtrList<TrackTile>& tiles = rig->Course().Tiles();
        for (int16_t t = 0; t < tiles.Count(); ++t) {
            ShortPtrList<RaceObject>& objects = tiles.ItemAt(t)->RaceObjects();
            for (int16_t i = 0; i < objects.Count(); ++i) {
                if (objects.ItemAt(i)->Kind() == kPalmTree.kind) palm = objects.ItemAt(i);
            }
        }
        ASSERT_NE(palm, nullptr);
    });
    steps.push_back({"the start", [] { return !StageRefresher::Instance()->HasDirty(); }, [&] { rig->Start(); }});
    PlayRigRace(std::move(steps), rig,
                {"past the tree",
                 [&] { return (hit_tick > 0 && rig->Ticks() >= hit_tick + 5) || rig->Ticks() >= kMostTicks; },
                 nullptr});
    // A car whose pictures were missing would stand at (0, 0) and count a
    // lap every tick.
    EXPECT_TRUE(std::all_of(laps.begin(), laps.end(), [](int32_t lap) { return lap == 1; }));
    ASSERT_GT(hit_tick, kAcceleratingTicks) << "the car's mask meets the tree's";
    EXPECT_TRUE(hit_shown) << "knocked over";
    const size_t hit = static_cast<size_t>(hit_tick - 1);
    EXPECT_EQ(speeds[hit], WholePart(speeds[hit - 1] * 0.75));
}

}  // namespace
}  // namespace vardo
