#pragma once
// The race ("scr_8x10"): built from the document's race fields. The
// screen reads the chosen track's layout file, lays course 1 (and course 2
// in versus and two-player mode) in the track's terrain, whose own context
// ("cxt_8x10_<Terrain>") it asks for as it enters, and once that context
// has come builds the tiles, the obstacles, the pick-ups and the racers
// with their frame sets, sets the terrain's palette at once and puts the
// racers on the start line.
//
// Modes: time trial is player 1 alone on course 1 in a 640-wide window;
// versus puts the computer's car on course 2, whose window lies off the
// screen; two players split the screen, player 1 (W, A, S, D) on the left
// and player 2 (the arrows) on the right. In a race of two each course also
// shows a copy of the other player's car.
//
// A track that does not open (a missing file, or one its reader refuses)
// leaves for the hub: no course, racer or terrain is built.
//
// The flow: once built, displayed and faded in, the race explains its keys
// the first time a mode is raced while the program runs (OK, by click or
// Enter, goes on), then plays its opening sound, opens the start arches and
// starts 2.0 s later. Between the start and the first finish P pauses and
// resumes and Esc leaves for the hub. The finish shows the chequered flag and
// the winner's celebration (its last frame stays), announces the win in a
// race of two, and asks whether to race again: Ok puts the race back on its
// start line and starts it again; No way leaves for the hub.
//
// A race is saved once, when a racer first crosses the lap line on its last
// lap: the mode, the rotating counter, each course's scroll, tile and turn
// step with its race objects' states, each player's car and the clock, into
// the document. While the race screen is current the title's data may load
// the interlude's context (one the screen holds no holder for): its intro
// plays, and its end sets race mode 3. Built in mode 3, the screen resumes
// the saved race: its mode, its cars, scroll, clock and knocked-over
// obstacles, started at once without the start timer or the started flag
// (so Esc and P do nothing); it records no result, and the end of its
// celebration leaves for the hub. Without a saved race mode 3 leaves for
// the hub at once, with nothing built.
//
// Teardown: the controller (its courses, tiles and racers) goes before the
// obstacle field whose pictures the tiles show, and before the sound bank.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/runtime/core/chance_generator.h"
#include "title/framework/screens/screen_base.h"
#include "title/race/base/race_kinds.h"
#include "title/race/control/race_screen_side.h"
#include "title/race/course/course_assembly.h"
#include "title/race/screen/race_track.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {

class Car;
class CycleTimer;
class ContextHolder;
class HotspotProxy;
class ImageProxy;
class MovieProxy;
class ObstacleField;
class PaletteProxy;
class RaceController;
class RaceCourse;
class RaceHud;
class RaceIntro;
class RaceMinimap;
class RaceSoundBank;
class SoundPair;
class SoundProxy;
class SpriteProxy;
class StageProxy;
class TextProxy;
class TimerProxy;
class ViewerProxy;
struct CarToRender;

class RaceScreen final : public ScreenBase, public RaceScreenSide {
public:
    static constexpr const char* kScreenName = "scr_8x10";
    static constexpr const char* kRaceTimerName = "tmr_8x10_race";
    static constexpr const char* kFadeTimerName = "tmr_8x10_Fade";
    static constexpr const char* kViewStageNames[2] = {"stg_8x10_Stage_1", "stg_8x10_Stage_2"};
    static constexpr const char* kCourseStageNames[2] = {"stg_8x10_Stage", "stg_8x10_Stage2"};
    static constexpr const char* kHudPrefixes[2] = {"overlay_", "overlay2_"};
    static constexpr std::array<const char*, kTerrainCount> kTerrainContextNames = {
        "cxt_8x10_Jungle", "cxt_8x10_Rural", "cxt_8x10_Tundra", "cxt_8x10_Desert"};
    static constexpr const char* kPlayer1TextName = "text_8x10_player1";
    static constexpr const char* kPlayer2TextName = "text_8x10_player2";
    static constexpr const char* kSplitBarName = "img_splitbar";
    // Where player 1's name stands outside two-player mode.
    static constexpr int32_t kLonePlayerTextX = 246;
    static constexpr int32_t kLonePlayerTextY = 62;
    static constexpr int16_t kFirstCopy = 3;   // player 1's, on course 2
    static constexpr int16_t kSecondCopy = 4;  // player 2's, on course 1

    // The opponent's portrait: "img_8x10gg9<nn>" for the opponent's car
    // index.
    static std::string PortraitName(int32_t car_index);

    explicit RaceScreen(RootDocument& document);
    ~RaceScreen() override;

    // The terrain's context asked for, its ambient sound made; the return
    // and help sprites hidden.
    bool OnEnter() override;
    // The start prompt waits for the last of: displayed, ready, faded in.
    void OnDisplayed() override;
    // Event 13 from a terrain's holder builds the race; 16 from one drops
    // the four holders; the race timer's ticks drive the controller.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // A press goes to the running intro first.
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // ---- The controller's side ----
    void PlayRaceTimer() override;
    void StopRaceTimer() override;
    int16_t LapTotal() const override { return lap_total_; }
    void PlayFlagWaver(int16_t course) override;
    void ShowWinnerPicture(std::string_view name) override;
    void ClearRaceStarted() override { race_started_ = false; }
    void StopAmbientSound() override;
    // The chequered flag, and the celebration of player n (1 or 2).
    void ShowWinner(int16_t winner) override;
    // The race as it stands into the document's snapshot, the tile-state
    // lists emptied first.
    void SaveSnapshot() override;

    // ---- A saved race resumed, and the intro ----
    // The snapshot's half-tick toggle and clock into the controller, its
    // rotation into the rotating counter.
    void RestoreClock();
    // Asked by the intro at its end: it goes on the next clock pass, once
    // no title event is being delivered.
    void DropIntro();
    // None while no interlude plays.
    RaceIntro* Intro() const { return intro_.get(); }
    bool IsResuming() const { return resuming_; }

    // ---- The flow ----
    // The key explanation the first time the mode runs, else the opening
    // sound.
    void ShowStartPrompt();
    // Back to the start line, and the start prompt again.
    void RaceAgain();

    // ---- What the race holds ----
    RaceMode Mode() const { return mode_; }
    bool TrackOpened() const { return track_.has_value(); }
    const std::optional<RaceTrack>& Track() const { return track_; }
    // None before the controller is made.
    RaceController* Controller() const { return controller_.get(); }
    RaceCourse* Course(int number) const { return number == 1 ? course1_ : number == 2 ? course2_ : nullptr; }
    Vehicle* Player(int number) const { return number == 1 ? player1_ : number == 2 ? player2_ : nullptr; }
    RaceHud* Hud(int number) const { return number == 1 ? hud1_ : number == 2 ? hud2_ : nullptr; }
    RaceMinimap* Minimap() const { return minimap_.get(); }
    ObstacleField* Field() const { return field_.get(); }
    ContextHolder* TerrainHolder() const { return terrain_holder_; }
    PaletteProxy* TerrainPalette() const { return terrain_palette_; }
    ImageProxy* Portrait() const { return portrait_; }
    bool IsReady() const { return ready_; }
    bool IsDisplayed() const { return displayed_; }
    bool RaceStarted() const { return race_started_; }
    bool IsPaused() const { return paused_; }

    // The viewer that draws cars with no frame set of their own: "Viewer",
    // 180 × 180, beside the screen's actor. A test may have another made.
    static constexpr const char* kFrameViewerName = "Viewer";
    static constexpr int32_t kFrameViewerSize = 180;
    using FrameViewerMaker = std::function<std::unique_ptr<ViewerProxy>(RaceScreen&)>;
    void SetFrameViewerMaker(FrameViewerMaker maker) { frame_viewer_maker_ = std::move(maker); }

private:

    // The track's file into the piece list and the obstacles, and its
    // terrain into the document; whether it opened (a refused file counts
    // as one that did not).
    bool ReadTrack(const std::string& path);
    void OnHeldContextLoaded(ContextHolder* holder);
    void OnHeldContextUnloaded(ContextHolder* holder);
    // The interlude's context, which the screen holds no holder for.
    void OnInterludeLoaded();
    // At the start, or where the snapshot has them when resuming.
    void PlaceRacers();
    void DeleteDroppedIntro();
    // The tile pictures of the terrain, then the courses.
    void LoadTileImages(std::string_view terrain_word);
    // The tiles of each course, the obstacles and pick-ups, then the racers.
    void BuildCourses();
    void CreateRacers();
    // The cars' frame sets into their views, with player 1's (and player
    // 2's) upgrades; a car without a set is drawn from its model.
    void LoadCarFrames();
    // The cars drawn through a viewer made for it and deleted after.
    void RenderCarFrames(std::span<const CarToRender> cars);
    // A copy of a player's car on the other course, from that player's car.
    std::unique_ptr<Vehicle> MakeCopy(int16_t number, RaceCourse* course, const Car& car);
    // The computer's car of a versus race.
    Vehicle* MakeComputerRacer(std::unique_ptr<Vehicle> copy);
    // The players' cars, with their crash and pit-stop movies.
    void FitOut(Vehicle& racer, int16_t player);
    void EndIncomingTransition();
    bool TwoCourses() const { return mode_ == kVersus || mode_ == kTwoPlayers; }
    ContextHolder* TerrainHolderOf(const EventArgument& argument) const;
    void ShowStartPromptWhenDue();
    bool OnKey(TitleEvent event, int32_t key);
    void PressOk();
    void OpeningEnded();
    void OkPlayed();
    void CelebrationEnded(int16_t player);
    void WinSayingEnded();
    void AskRaceAgain();
    void TogglePause();
    bool IsWinSaying(const NameRecord* source) const;

    ChanceGenerator& chance_;
    RaceMode mode_ = kTimeTrial;
    int16_t lap_total_ = 0;
    bool resuming_ = false;
    bool displayed_ = false;
    bool ready_ = false;
    bool race_started_ = false;
    bool paused_ = false;
    bool fade_ticked_ = false;
    bool ok_enabled_ = false;
    bool terrain_requested_ = false;
    bool built_ = false;
    std::optional<RaceTrack> track_;
    FrameViewerMaker frame_viewer_maker_;

    TimerProxy* race_timer_ = nullptr;
    TimerProxy* fade_timer_ = nullptr;
    std::array<StageProxy*, 2> view_stages_{};
    TextProxy* player1_text_ = nullptr;
    TextProxy* player2_text_ = nullptr;
    ImageProxy* split_bar_ = nullptr;
    ImageProxy* portrait_ = nullptr;
    std::array<SpriteProxy*, 2> flag_wavers_{};
    std::array<ImageProxy*, 3> winner_pictures_{};
    SoundProxy* starting_ = nullptr;
    SoundProxy* stopping_ = nullptr;

    // The flow's own.
    std::array<ImageProxy*, 2> key_pictures_{};
    SpriteProxy* ok_sprite_ = nullptr;
    HotspotProxy* ok_hotspot_ = nullptr;
    ImageProxy* paused_picture_ = nullptr;
    ImageProxy* check_flag_ = nullptr;
    ImageProxy* race_again_picture_ = nullptr;
    // Ok, then No way.
    std::array<SpriteProxy*, 2> answer_sprites_{};
    std::array<HotspotProxy*, 2> answer_hotspots_{};
    std::array<MovieProxy*, 2> celebrations_{};
    std::array<ImageProxy*, 2> last_frames_{};
    SoundProxy* opening_ = nullptr;
    SoundProxy* keys_saying_ = nullptr;
    SoundProxy* ok_click_ = nullptr;
    SoundProxy* race_again_saying_ = nullptr;
    std::array<SoundProxy*, 2> player_won_{};
    std::array<SoundProxy*, 3> versus_won_{};
    CycleTimer* start_timer_ = nullptr;

    std::array<std::unique_ptr<ContextHolder>, kTerrainCount> terrain_holders_;
    ContextHolder* terrain_holder_ = nullptr;
    SoundPair* ambient_ = nullptr;
    PaletteProxy* terrain_palette_ = nullptr;
    std::array<TileImageSet, 4> tile_sets_{};

    // Torn down in this order, the reverse of the declarations below it.
    std::unique_ptr<RaceSoundBank> bank_;
    std::unique_ptr<ObstacleField> field_;
    std::unique_ptr<RaceMinimap> minimap_;
    std::unique_ptr<RaceController> controller_;
    RaceCourse* course1_ = nullptr;
    RaceCourse* course2_ = nullptr;
    RaceHud* hud1_ = nullptr;
    RaceHud* hud2_ = nullptr;
    Vehicle* player1_ = nullptr;
    Vehicle* player2_ = nullptr;
    // Made before their players, who then own them.
    std::unique_ptr<Vehicle> first_copy_;
    std::unique_ptr<Vehicle> second_copy_;

    // While an interlude plays: its palette and the intro; the timer that
    // deletes a dropped intro a clock pass later.
    std::unique_ptr<PaletteProxy> intro_palette_;
    std::unique_ptr<RaceIntro> intro_;
    std::unique_ptr<CycleTimer> drop_timer_;
};

}  // namespace vardo
