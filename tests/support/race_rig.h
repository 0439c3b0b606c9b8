#pragma once
// A race built in code over a running title, as the race screen will build
// one: for the end-to-end tests and the benchmark, while the race's own
// screen is still to come. Over the sample's race stand-in screen it loads
// the jungle's context through a holder of its own and waits for the
// context's event 13; then it builds the sound bank, the controller of the
// race's mode, course 1 with its tiles from the jungle's image sets 1 and 2
// and the obstacles and pick-ups the test asks for, and player 1's car (its
// steering, tilt and crash views filled from the frame set of the sample's
// stock car 0, its pit stop the sample's "pitstop1", its repair "fixit1"). A
// race of two also has course 2 (image sets 3 and 4) with player 2's car
// (the same frames, "pitstop2", "fixit2"): the second player's, driven by
// the arrows while player 1 takes W, A, S and D, or in versus the
// computer's; each player's copy (3 and 4) lies on the other's course as
// its tiles' other car, and each player is the other's opponent. It resets
// the
// rotating counter and the crash count, places the car at the start (as
// the race's controller resets and prepares a race) and starts the race;
// on request with player 1's heads-up display and the minimap. Each tick of
// the race timer ("tmr_8x10_race") is one RaceController::Tick, between
// the test's own hooks.
//
//   RaceRig rig(*Document());
//   rig.LoadTerrain(*DocumentScreen());        // the screen's events pass by the rig
//   ... once rig.TerrainReady():  rig.Build(options); then rig.Start();
//   ... at the end, before the title quits: rig.TearDown();
//
// The rig answers the controller as the race screen will (the race timer,
// the lap total, the flag wavers and the winner's picture shown, the rest of
// the race's end counted) and sets the race's document, with the document's player
// files for the rotating counter.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/core/chance_generator.h"
#include "engine/runtime/core/geometry.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/event_target.h"
#include "title/race/base/race_kinds.h"
#include "title/race/control/race_controller.h"
#include "title/race/control/race_screen_side.h"
#include "title/race/course/obstacle_field.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {

class ImageProxy;
class RaceCourse;
class RaceHud;
class RaceMinimap;
class RaceSoundBank;
class SpriteProxy;
class RootDocument;
class ScreenBase;
class TimerProxy;

namespace test_support {

class RaceRig final : public EventTarget, public RaceScreenSide {
public:
    struct Options {
        RaceMode mode = kTimeTrial;
        std::vector<PieceKind> pieces;
        // The obstacles on the editor's map, and whether the document draws
        // the pick-ups.
        std::vector<PlacedObstacle> obstacles;
        bool pickups = false;
        VehicleStats stats{60, 150, 60, 50};
        // Player 2's car, and in versus the computer's row.
        VehicleStats second_stats{60, 150, 60, 50};
        int16_t driver = 0;
        RaceReferee::InputMode input = RaceReferee::InputMode::kOff;
        // The words played back, for player 1 and player 2.
        std::vector<int32_t> recorded;
        std::vector<int32_t> second_recorded;
        uint32_t chance_seed = 1;
        // The race's laps.
        int16_t laps = 3;
        // Player 1's heads-up display ("overlay_") and the minimap of the
        // pieces, as the race screen binds them.
        bool displays = false;
        // The view windows of the courses, when the test places them.
        std::optional<Rect> first_window;
        std::optional<Rect> second_window;
        // Fills player 1's views in place of the stock car's frame set.
        std::function<void(Vehicle& car)> first_car_frames;
    };
    using TickHook = std::function<void(int tick)>;

    explicit RaceRig(RootDocument& document);
    ~RaceRig() override;

    // The screen's events that it does not take pass by the rig, which
    // watches for the jungle's arrival; then the jungle is asked for.
    void LoadTerrain(ScreenBase& screen);
    bool TerrainReady() const { return terrain_ready_; }
    // The race at its start line.
    void Build(const Options& options);
    // The race goes: its timer plays.
    void Start();
    bool Built() const { return controller_ != nullptr; }
    // The race goes, before its holder, while the title's actors are there.
    void TearDown();

    // Around each tick of the controller, with the tick's number from 1.
    void SetBeforeTick(TickHook hook) { before_ = std::move(hook); }
    void SetAfterTick(TickHook hook) { after_ = std::move(hook); }
    // One tick as the race timer's brings it.
    void Tick();
    int Ticks() const { return ticks_; }

    RaceController& Controller() const { return *controller_; }
    RaceCourse& Course() const { return *course_; }
    ObstacleField& Field() const { return *field_; }
    Vehicle& Car() const { return *car_; }
    // In a race of two.
    RaceCourse& SecondCourse() const { return *second_course_; }
    Vehicle& SecondCar() const { return *second_car_; }
    ContextHolder& TerrainHolder() { return terrain_holder_; }

    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    void PlayRaceTimer() override;
    void StopRaceTimer() override;
    int16_t LapTotal() const override { return laps_; }
    // The race's end, as the screen shows it: the flag waver of a course
    // shown and played, a winner's picture shown; the rest is counted.
    void PlayFlagWaver(int16_t course) override;
    void ShowWinnerPicture(std::string_view name) override;
    void ClearRaceStarted() override { ++race_started_cleared_; }
    void StopAmbientSound() override { ++ambient_stops_; }
    void ShowWinner(int16_t winner) override { winners_shown_.push_back(winner); }
    void SaveSnapshot() override { snapshot_ticks_.push_back(ticks_); }

    // What the race's end asked of the screen.
    int FlagWaves() const { return flag_waves_; }
    const std::vector<std::string>& WinnerPictures() const { return winner_pictures_; }
    const std::vector<int16_t>& WinnersShown() const { return winners_shown_; }
    // The ticks at whose end the snapshot was asked for.
    const std::vector<int>& SnapshotTicks() const { return snapshot_ticks_; }
    int AmbientStops() const { return ambient_stops_; }

    RaceHud* Hud() const { return hud_; }
    RaceMinimap* Minimap() const { return minimap_.get(); }

private:
    RootDocument& document_;
    ChanceGenerator chance_;
    ContextHolder terrain_holder_;
    bool terrain_ready_ = false;
    std::unique_ptr<TimerProxy> timer_;
    std::unique_ptr<RaceSoundBank> bank_;
    std::unique_ptr<RaceController> controller_;
    // Torn down after the controller, whose tiles hold obstacles showing
    // its images.
    std::vector<PlacedObstacle> obstacles_;
    std::unique_ptr<ObstacleField> field_;
    RaceCourse* course_ = nullptr;
    Vehicle* car_ = nullptr;
    RaceCourse* second_course_ = nullptr;
    Vehicle* second_car_ = nullptr;
    // The screen's: it goes after the controller.
    std::unique_ptr<RaceMinimap> minimap_;
    RaceHud* hud_ = nullptr;
    int16_t laps_ = 3;
    std::vector<std::unique_ptr<SpriteProxy>> flag_wavers_;
    std::vector<std::unique_ptr<ImageProxy>> winner_images_;
    int flag_waves_ = 0;
    std::vector<std::string> winner_pictures_;
    std::vector<int16_t> winners_shown_;
    std::vector<int> snapshot_ticks_;
    int race_started_cleared_ = 0;
    int ambient_stops_ = 0;
    TickHook before_;
    TickHook after_;
    int ticks_ = 0;
};

}  // namespace test_support
}  // namespace vardo
