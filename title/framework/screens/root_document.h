#pragma once
// The title's one document: the title document the title application makes
// when its run begins. It makes the screen of each `scr_` context when the
// engine reports the context entered (through the screen factory) and
// deletes it when the context is left; it owns the four full-stage covers
// that block input while screens change or clips play, and the
// after-display timer whose first tick lifts the block once the new screen
// has been drawn; and it holds the title's shared state.
//
// The covers: the keyboard cover takes every event while it takes the mouse
// (from the leaving of a screen until the next one's tick); the interrupt
// cover brings clicks, and keys while it takes the mouse, to the screen's
// FilterInput; the screen cover and the key cover swallow clicks.
//
// A screen name whose subsystem registered no factory gets a stand-in
// screen. A context that no screen is made for (a name not in the table, or
// a factory that answers none) leaves the title without a screen, the covers
// as the leaving of the last screen left them, and a line naming the
// context on the standard output.
//
// Screens are deleted only when their context is left (engine event 28),
// which the engine posts: never while a screen's own handler runs.
//
// Transitions: a screen's LeaveWithTransition names the next screen and the
// animation and starts the switch step. Each step runs on a timer of its own
// on the next clock pass: the switch (the screen fades to the root palette,
// the context switches with the stage still redrawing, the animation's
// picture shows and its sprite plays); the uncover step, which the new screen's FadeIn
// starts once it has darkened the picture (the animation goes); and the
// fade-in step (the new screen fades in, the after-display timer starts, no
// transition runs any more).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "title/records/awards.h"
#include "title/records/car.h"
#include "title/records/player_files.h"
#include "title/framework/screens/screen_factory.h"
#include "title/framework/base/short_ptr_list.h"
#include "title/framework/base/title_document.h"

namespace vardo {

class CycleTimer;
class HotspotProxy;
class ImageProxy;
class PaletteProxy;
class ScreenBase;
class SpriteProxy;
class TimerProxy;
class VolumeControl;

// The race as it stood when a racer first crossed the lap line on its last
// lap, kept while the race is left and resumed. The race writes it and reads
// it back; block 0 is player 1's (and its copy's), block 1 player 2's.
struct RacerSnapshot {
    int32_t x = 0;
    int32_t y = 0;
    int16_t speed = 0;
    int16_t damage = 0;
    int16_t heading = 0;
    int16_t lap = 0;
    int16_t acceleration_timer = 0;
    int16_t steering_timer = 0;
    int16_t acceleration_interval = 0;
    int16_t steering_interval = 0;
    bool running = false;
    bool busy = false;
    bool turning = false;
    bool crash_pending = false;
    bool bounce_pending = false;
    bool pushed_back = false;
    bool pushed_forward = false;
    bool jump_pending = false;
    bool crashed = false;
    bool vehicle_contact = false;
    bool bounced = false;
    bool bounce_right = false;
    bool bounce_left = false;
    bool raised = false;
    int16_t ramp_step = 0;
    bool shadow_shown = false;
    bool lap_wrap = false;
    int16_t saved_speed = 0;
    bool first_update = false;
    bool operator==(const RacerSnapshot&) const = default;
};

// A course's scroll and the car's place on it: its stage's position, the
// current tile and a turn's step on it (0 elsewhere).
struct CourseSnapshot {
    int32_t stage_x = 0;
    int32_t stage_y = 0;
    int16_t tile_index = 0;
    int16_t turn_step = 0;
    bool operator==(const CourseSnapshot&) const = default;
};

struct RaceSnapshot {
    // The race mode that ran, and the rotating counter as it stood.
    int32_t saved_mode = 0;
    int16_t rotation = 0;
    std::array<CourseSnapshot, 2> courses{};
    std::array<RacerSnapshot, 2> racers{};
    // The controller's half-tick toggle and its clock in tenths.
    int16_t tick_parity = 0;
    int32_t clock = 0;
    bool operator==(const RaceSnapshot&) const = default;
};

class RootDocument : public TitleDocument {
public:
    static constexpr const char* kKeyboardCoverName = "hsp_8x00_KeyboardAndScreenCover";
    static constexpr const char* kInterruptCoverName = "hsp_8x00_ScreenInterruptCover";
    static constexpr const char* kScreenCoverName = "hsp_8x00_screenCover";
    static constexpr const char* kKeyCoverName = "hsp_8x00_Kbd";
    static constexpr const char* kAfterDisplayTimerName = "tmr_8x00_AfterDisplayUpdate";
    static constexpr const char* kRootPaletteName = "pal_8x00_root";

    // The animations that can cover a screen change.
    enum TransitionMode : int32_t { kNoTransition = 0, kBlimp = 1, kArch = 2, kTrailer = 3 };
    struct TransitionNames {
        const char* sprite;
        const char* picture;
    };
    static constexpr TransitionNames kTransitionNames[] = {
        {"spr_8x00_Blimp", "img_8x00_bkgndBlimp"},
        {"spr_8x00_Arch", "img_8x00_bgndArch"},
        {"spr_8x00_Trailer", "img_8x00_bkgndTrailer"},
    };

    // Binds the covers, the timer, the transition animations and the root
    // palette by name (unbound when the title lacks them), and reads the
    // volume in force. The factory must outlive the document, and so must
    // the CD search the player files look for car pictures with (none: the
    // CD counts as absent); `program_folder` ends in a separator.
    explicit RootDocument(const ScreenFactory& factory, RequirementCheckBase* cd_search = nullptr,
                          std::string program_folder = {});
    ~RootDocument() override;

    // The root event handler: the covers, the transition sprites and the
    // after-display timer; the rest goes to the title document's handling.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // Releases every proxy the document made and the two cars, restores the
    // volume, then asks the engine to quit.
    void Quit() override;
    bool OnStart() override { return true; }
    // Makes the screen of the name (none for a name the factory does not
    // know) and starts the after-display timer.
    bool OnContextLoaded(const std::string& name) override;
    // The keyboard cover on, the other covers off, and the screen deleted.
    bool OnContextUnloaded(const std::string& name, EventTarget* holder_owner) override;

    // The running transition's sprite one frame on (back to the first after
    // the last), and the whole stage redrawn at once: for the lengthy work of
    // a screen, so that the animation keeps moving. Without a transition
    // running the stage is still redrawn.
    void StepTransition();

    ScreenBase* CurrentScreen() const { return screen_.get(); }
    const std::string& CurrentScreenName() const { return current_name_; }
    const std::string& PreviousScreenName() const { return previous_name_; }
    int32_t GetTransitionMode() const { return transition_mode_; }
    void SetTransitionMode(int32_t mode) { transition_mode_ = mode; }
    const std::string& NextScreenName() const { return next_name_; }
    void SetNextScreenName(std::string name) { next_name_ = std::move(name); }

    // None after Quit.
    HotspotProxy* KeyboardCover() const { return keyboard_cover_.get(); }
    HotspotProxy* InterruptCover() const { return interrupt_cover_.get(); }
    HotspotProxy* ScreenCover() const { return screen_cover_.get(); }
    HotspotProxy* KeyCover() const { return key_cover_.get(); }
    TimerProxy* AfterDisplayTimer() const { return after_display_timer_.get(); }
    PaletteProxy* RootPalette() const { return root_palette_.get(); }
    CycleTimer* SwitchTimer() const { return switch_timer_.get(); }
    CycleTimer* UncoverTimer() const { return uncover_timer_.get(); }
    CycleTimer* FadeInTimer() const { return fade_in_timer_.get(); }
    // The picture and the sprite of the running transition; none when no
    // transition runs (or after Quit).
    ImageProxy* RunningTransitionPicture() const;
    SpriteProxy* RunningTransitionSprite() const;

    // The volume keeper of the running title; none when no root document
    // has one.
    static VolumeControl* Volume();

    // ---- The title's shared state ----

    // Empties the two tile-state lists, deleting their items.
    void ClearPlayerLists();

    // The awards of the last race recorded.
    RaceAward award_results;
    Car player_car;
    Car second_car;

    // The signed-in player's INFO, folder and catalogues.
    PlayerFiles player_files;
    // The player signed in at the sign-in: the slot 0 to 9 (-1 for none)
    // and the name; the folder is the player files'.
    int16_t current_player_slot = -1;
    std::string current_player_name;
    // A name was typed at the sign-in in this run of the title.
    bool name_typed = false;
    // The hub's opening movie has played in this run of the title.
    bool hub_intro_played = false;
    // The trophy room's opening has played in this run of the title.
    bool trophy_room_visited = false;
    // The press room's introduction has played in this run of the title.
    bool press_room_visited = false;
    // The garage's opening, and the explanation of its monitor, have played
    // in this run of the title.
    bool garage_intro_played = false;
    bool monitor_intro_played = false;
    // The race setup has been visited in this run of the title.
    bool race_setup_visited = false;
    // The way the hub was left: 1 to the race setup, 0 to the track layouts.
    int32_t race_path = 0;
    // A race was left (the players declined another, or left through the
    // interlude); the hub thanks them and clears it.
    bool race_exited = false;
    // The race's mode: 0 versus, 1 two players, 2 time trial, 3 resume the
    // race saved when it was left.
    int32_t race_mode = 0;
    // The terrain the interlude shows (0 jungle, 1 rural, 2 tundra, 3
    // desert).
    int32_t interlude_terrain = 0;
    // The hit states of each course's race objects, row 0 for course 1 and
    // row 1 for course 2, kept while a race is left and resumed.
    std::array<ShortPtrList<int32_t>, 2> tile_states;
    // The race saved on its final lap, which a resumed race (mode 3) runs
    // from; the tile states are its race objects'.
    RaceSnapshot race_snapshot;

    // The track screens': the track list was visited in this run of the
    // title; the track chosen in a track list (a track catalogue index, -1
    // for none); what the track editor is to do (0 edit the chosen track, 4
    // the list was closed by a terrain's choice, 5 build a new track) and
    // the terrain of a new track (0 to 3).
    bool load_track_visited = false;
    int16_t current_track_index = -1;
    int32_t editor_mode = 0;
    int32_t new_track_terrain = 0;

    // The race the race setup chose: its laps, the track's path (as the
    // race read it), the names of players 1 and 2, whether each kind of race
    // (time trial, versus, two players) has had its keys explained in this
    // run of the title, and the resume field (0 when a resume found no
    // saved race).
    int16_t lap_count = 0;
    std::string current_track_path;
    std::array<std::string, 2> race_player_names;
    std::array<bool, 3> keys_explained{};
    int32_t resume = 0;
    // The race's: its terrain (a Terrain; -1 before a track was read), and
    // for players 1 and 2 their speed logs (each speed as the car moves on
    // from a tile) and their input lists (a car's controls, one word a race
    // tick, when a race is recorded or played back). The lists own their
    // items.
    int32_t terrain = -1;
    ShortPtrList<int16_t> speed_logs[2];
    ShortPtrList<int32_t> input_lists[2];
    // The race's crashes so far, for the most-crashes award (which resets
    // it); a race starts it at 0.
    int32_t crash_count = 0;

private:
    struct Transition {
        std::unique_ptr<SpriteProxy> sprite;
        std::unique_ptr<ImageProxy> picture;
    };

    // The transition whose sprite is the source; none for other sources.
    Transition* TransitionOfSprite(const NameRecord* source);
    // Of the running mode; none when no transition runs.
    const Transition* RunningTransition() const;
    void SwitchStep();
    void UncoverStep();
    void FadeInStep();
    // Deletes every proxy the document made.
    void ReleaseMedia();

    const ScreenFactory& factory_;
    std::unique_ptr<ScreenBase> screen_;
    std::string current_name_;
    std::string previous_name_;
    std::string next_name_;
    int32_t transition_mode_ = kNoTransition;

    std::unique_ptr<HotspotProxy> keyboard_cover_;
    std::unique_ptr<HotspotProxy> interrupt_cover_;
    std::unique_ptr<HotspotProxy> screen_cover_;
    std::unique_ptr<HotspotProxy> key_cover_;
    std::unique_ptr<TimerProxy> after_display_timer_;
    Transition transitions_[std::size(kTransitionNames)];
    std::unique_ptr<CycleTimer> switch_timer_;
    std::unique_ptr<CycleTimer> uncover_timer_;
    std::unique_ptr<CycleTimer> fade_in_timer_;
    std::unique_ptr<PaletteProxy> root_palette_;
    std::unique_ptr<VolumeControl> volume_;
};

}  // namespace vardo
