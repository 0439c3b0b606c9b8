/*
 * Runs a race from the loading of its track to the question whether to race again. The constructor
 * makes the proxies, reads the track and builds the controller and courses; OnEnter then asks for
 * the terrain's context, and its arrival lays the tiles, creates the racers and loads their
 * frames. The start prompt waits until the screen is displayed, the racers are ready and the fade
 * timer has ticked. After that, timer ticks drive the controller, and the end of each sprite,
 * sound or movie triggers the next step. mode_ and resuming_ decide the branches throughout.
 */
#include "title/race/screen/race_screen.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "title/framework/base/context_holder.h"
#include "title/framework/base/title_hooks.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/viewer_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"
#include "title/race/base/race_document.h"
#include "title/race/control/race_controller.h"
#include "title/race/course/obstacle_field.h"
#include "title/race/course/race_course.h"
#include "title/race/display/race_hud.h"
#include "title/race/display/race_minimap.h"
#include "title/race/screen/car_frame_render.h"
#include "title/race/screen/car_frames.h"
#include "title/race/screen/race_intro.h"
#include "title/race/sounds/race_sound_bank.h"
#include "title/race/vehicles/computer_driver.h"

namespace vardo {
namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kHalfWidth = 320;
// Versus: course 2 is driven by the computer, out of sight.
constexpr int32_t kOffScreenX = 800;

// Key codes in the order left, right, up, down.
constexpr DrivingKeys kArrowKeys{37, 39, 38, 40};
// A, D, W and S, in the same order as the arrows.
constexpr DrivingKeys kLetterKeys{65, 68, 87, 83};
// The copies read no keys.
constexpr DrivingKeys kNoKeys{-1, -1, -1, -1};

// The portraits of opponents 1 to 23; any other index shows 4.
constexpr int kPortraitNumbers[24] = {4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 29,
                                      16, 18, 19, 20, 21, 22, 23, 25, 28, 24, 26, 27};
constexpr int kOtherPortrait = 4;

constexpr const char* kFlagWaverNames[2] = {"spr_8x10_1flagDweeble", "spr_8x10_2flagDweeble"};
constexpr const char* kWinnerPictureNames[3] = {"img_winner_p1", "img_winner_p2", "img_winner_tt"};
constexpr const char* kKeyPictureNames[2] = {"img_8x10_keys1", "img_8x10_keys2"};
constexpr const char* kAnswerSpriteNames[2] = {"spr_8x10_raceAgainOk", "spr_8x10_raceAgainNoWay"};
constexpr const char* kAnswerHotspotNames[2] = {"hsp_8x10_raceAgainOk", "hsp_8x10_raceAgainNoWay"};
constexpr const char* kCelebrationNames[2] = {"mov_8x10_celeb1", "mov_8x10_celeb2"};
constexpr const char* kLastFrameNames[2] = {"img_8x10_LastFrameCeleb1", "img_8x10_LastFrameCeleb2"};
constexpr const char* kPlayerWonNames[2] = {"snd_chad_Player1Won", "snd_chad_Player2Won"};
constexpr const char* kVersusWonNames[3] = {"snd_chad_VersusWon1", "snd_chad_VersusWon2", "snd_chad_VersusWon3"};
// The opening sound's end to the start.
constexpr double kStartMoments[] = {2.0};
constexpr int32_t kEscKey = 27;
constexpr int32_t kEnterKey = 13;
constexpr int32_t kUpperP = 80;
constexpr int32_t kLowerP = 112;

// The keys-explained flag of each mode: time trial, versus, two players.
size_t KeysExplainedIndex(RaceMode mode) { return mode == kTimeTrial ? 0 : mode == kVersus ? 1 : 2; }

constexpr const char* kIntroPaletteName = "pal_8x10_50";
// A dropped intro goes on the next clock pass.
constexpr double kDropMoments[] = {0.0};

// The mode a saved race ran: versus, two players, else a time trial.
RaceMode RunnableMode(int32_t mode) {
    // Any value besides the two becomes a time trial, the resume mode included, so the result is
    // one of three modes that can be raced.
    return mode == kVersus || mode == kTwoPlayers ? static_cast<RaceMode>(mode) : kTimeTrial;
}

constexpr const char* kCrashMovies[2] = {"fixit1", "fixit2"};
constexpr const char* kWrapMovies[2] = {"pitstop1", "pitstop2"};

VehicleStats StatsOf(const Car& car) {
    const auto stat = [&](CarStat which) {
        // The negative values are raised to 0 before the cast; −1 would otherwise turn into 65535,
        // an enormous stat.
        return static_cast<uint16_t>(std::max<int16_t>(0, car.body.stats[which]));
    };
    return {stat(kAcceleration), stat(kTopSpeed), stat(kHandling), stat(kDurability)};
}

}  // namespace

// Index 7 looks up 12 and gives "img_8x10gg912"; 0 and 24 are outside the range and give
// "img_8x10gg904". The two-digit padding keeps the names of numbers below 10 in the same form.
std::string RaceScreen::PortraitName(int32_t car_index) {
    const int number = car_index >= 1 && car_index <= 23 ? kPortraitNumbers[car_index] : kOtherPortrait;
    char name[32];
    std::snprintf(name, sizeof name, "img_8x10gg9%02d", number);
    return name;
}

// Two early returns, for a resume with nothing saved and for a track that can't be read, leave the
// screen partly built while the switch to the hub is pending. That is why the destructor and the
// event handling test so many members for null. Code added here should keep to that, and should
// place anything the terrain build needs before the final OnEnter.
RaceScreen::RaceScreen(RootDocument& document)
    : ScreenBase(document, kScreenName, std::nullopt), chance_(ChanceGenerator::Process()) {
    ContextHolder* holder = &ScreenHolder();
    EnableInterruptCover();
    // Sets the race document for the code that asks RaceDocument() for it; the destructor clears
    // it again if it is still this one.
    SetRaceDocument(&document, &document.player_files);
    document.StepTransition();
    document.player_files.ResetRotation();
    document.crash_count = 0;
    lap_total_ = document.lap_count;
    // Speeds logged in an earlier race are dropped here, and again in RaceAgain.
    for (ShortPtrList<int16_t>& log : document.speed_logs) log.ClearOwned();

    // One holder is made per terrain, though one terrain is raced, so a context event can be
    // matched to its terrain by the holder's address.
    for (size_t terrain = 0; terrain < terrain_holders_.size(); ++terrain) {
        terrain_holders_[terrain] = std::make_unique<ContextHolder>(kTerrainContextNames[terrain]);
    }

    // Mode 3 resumes the race saved on its final lap, in the mode it ran.
    // An empty first tile-state list means none was saved: the screen
    // leaves, and builds nothing while the switch is pending.
    if (document.race_mode == kResumedRace) {
        if (document.tile_states[0].Count() == 0) {
            document.resume = 0;
            SwitchScreen(kHubScreenName, TitleDocument::kFreezeRedraw);
            return;
        }
        resuming_ = true;
        mode_ = RunnableMode(document.race_snapshot.saved_mode);
    } else {
        mode_ = RunnableMode(document.race_mode);
    }

    // The proxies from here on are given the screen's holder, and the destructor deletes none of
    // them itself.
    race_timer_ = new TimerProxy(kRaceTimerName, this, holder);
    race_timer_->SetRepeatCount(TimerProxy::kRepeatForEver);
    for (size_t i = 0; i < view_stages_.size(); ++i) view_stages_[i] = new StageProxy(kViewStageNames[i], this, holder);
    for (size_t i = 0; i < flag_wavers_.size(); ++i) flag_wavers_[i] = new SpriteProxy(kFlagWaverNames[i], this, holder);
    for (size_t i = 0; i < winner_pictures_.size(); ++i) {
        winner_pictures_[i] = new ImageProxy(kWinnerPictureNames[i], this, holder);
    }
    split_bar_ = new ImageProxy(kSplitBarName, this, holder);
    player1_text_ = new TextProxy(kPlayer1TextName, this, holder);
    player2_text_ = new TextProxy(kPlayer2TextName, this, holder);
    player1_text_->SetText(document.race_player_names[0]);
    if (mode_ == kTwoPlayers) {
        player2_text_->SetText(document.race_player_names[1]);
    } else {
        // Versus comes here as well as the time trial, since the computer's name is not shown.
        player1_text_->MoveTo(kLonePlayerTextX, kLonePlayerTextY);
    }
    for (size_t i = 0; i < key_pictures_.size(); ++i) key_pictures_[i] = new ImageProxy(kKeyPictureNames[i], this, holder);
    paused_picture_ = new ImageProxy("img_paused", this, holder);
    check_flag_ = new ImageProxy("img_8x10_checkFlag", this, holder);
    race_again_picture_ = new ImageProxy("img_8x10_raceAgain", this, holder);
    for (size_t i = 0; i < celebrations_.size(); ++i) {
        celebrations_[i] = new MovieProxy(kCelebrationNames[i], this, holder);
        last_frames_[i] = new ImageProxy(kLastFrameNames[i], this, holder);
    }
    ok_sprite_ = new SpriteProxy("spr_8x10_ok", this, holder);
    for (size_t i = 0; i < answer_sprites_.size(); ++i) {
        answer_sprites_[i] = new SpriteProxy(kAnswerSpriteNames[i], this, holder);
    }
    ok_hotspot_ = new HotspotProxy("hsp_8x10_ok", this, holder);
    for (size_t i = 0; i < answer_hotspots_.size(); ++i) {
        answer_hotspots_[i] = new HotspotProxy(kAnswerHotspotNames[i], this, holder);
    }
    starting_ = new SoundProxy("snd_starting", this, holder);
    stopping_ = new SoundProxy("snd_stopping", this, holder);
    opening_ = new SoundProxy("snd_opening", this, holder);
    keys_saying_ = new SoundProxy("snd_chad_keys", this, holder);
    ok_click_ = new SoundProxy("snd_8x00_okClick", this, holder);
    race_again_saying_ = new SoundProxy("snd_chad_raceAgain", this, holder);
    for (size_t i = 0; i < player_won_.size(); ++i) player_won_[i] = new SoundProxy(kPlayerWonNames[i], this, holder);
    for (size_t i = 0; i < versus_won_.size(); ++i) versus_won_[i] = new SoundProxy(kVersusWonNames[i], this, holder);

    const std::string path = document.player_files.TrackFilePath(document.current_track_index, ".dat");
    document.current_track_path = path;
    // The track comes before the controller and the courses because its piece count sets the stage
    // height and its pieces feed the minimap.
    if (!ReadTrack(path)) {
        SwitchScreen(kHubScreenName, TitleDocument::kFreezeRedraw);
        return;
    }

    // Made before the controller, whose tiles play its sounds, and destroyed after it.
    bank_ = std::make_unique<RaceSoundBank>(this, nullptr, chance_);
    RaceSoundBank::SetCurrent(bank_.get());

    controller_ = std::make_unique<RaceController>(mode_, this);
    // The controller learns of the resume before any course or vehicle is made with it.
    controller_->SetResuming(resuming_);
    const int32_t stage_height = CourseStageHeight(track_->piece_count);
    course1_ = new RaceCourse(controller_.get(), kCourseStageNames[0]);
    course1_->SetStageArea(0, 0, kCourseStageWidth, stage_height);
    controller_->AddCourse(course1_);

    // Copies are crossed: car 2's copy goes on course 1 and car 1's copy on course 2, so that each
    // course has both cars. The screen owns them until CreateRacers moves each into its racer.
    if (TwoCourses()) second_copy_ = MakeCopy(kSecondCopy, course1_, document.second_car);

    minimap_ = std::make_unique<RaceMinimap>(track_->Course(), controller_.get());
    controller_->SetMinimap(minimap_.get());
    hud1_ = new RaceHud(kHudPrefixes[0]);
    controller_->AddHud(hud1_);

    // Versus gives view 1 the whole 640 by 480 and puts view 2 at x = 800, past the right edge.
    // Two players get halves starting at x = 0 and x = 320, with the bar and a second HUD. A time
    // trial leaves both stage areas as they are.
    if (mode_ == kVersus) {
        view_stages_[0]->SetStageRect(0, 0, kScreenWidth, kScreenHeight);
        view_stages_[1]->SetStageRect(kOffScreenX, 0, kHalfWidth, kScreenHeight);
    } else if (mode_ == kTwoPlayers) {
        view_stages_[0]->SetStageRect(0, 0, kHalfWidth, kScreenHeight);
        hud2_ = new RaceHud(kHudPrefixes[1]);
        controller_->AddHud(hud2_);
        split_bar_->Show();
        view_stages_[1]->SetStageRect(kHalfWidth, 0, kHalfWidth, kScreenHeight);
    }
    if (TwoCourses()) {
        course2_ = new RaceCourse(controller_.get(), kCourseStageNames[1]);
        course2_->SetStageArea(0, 0, kCourseStageWidth, stage_height);
        controller_->AddCourse(course2_);
        // Made here so that course 2's tiles can take it as their other car.
        first_copy_ = MakeCopy(kFirstCopy, course2_, document.player_car);
    }

    // The timer has to exist before OnEnter: a terrain that is loaded already can answer the
    // request at once, and the build then plays this timer.
    fade_timer_ = new TimerProxy(kFadeTimerName, this, holder);
    OnEnter();
}

RaceScreen::~RaceScreen() {
    // The intro still reaches the screen as it goes.
    drop_timer_.reset();
    intro_.reset();
    intro_palette_.reset();
    // Comes after the intro is gone, as the intro's destructor uses the screen for a fade of its
    // own.
    FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    if (race_timer_ != nullptr) race_timer_->Stop();
    // The controller's tiles show the field's obstacles and play the bank's
    // sounds: it goes first.
    first_copy_.reset();
    second_copy_.reset();
    controller_.reset();
    minimap_.reset();
    field_.reset();
    bank_.reset();
    RootDocument& document = Root();
    // After an early return in the constructor both branches are passed over, since nothing was
    // requested. terrain_requested_ is set only with a track that was read, so the second branch
    // can rely on track_ holding a value.
    if (terrain_holder_ != nullptr) {
        if (document.IsContextLoadedElsewhere(*terrain_holder_)) document.ReleaseContext(*terrain_holder_);
    } else if (terrain_requested_) {
        // Left before the terrain came: its load is stopped, or taken out of
        // the queue, rather than left to finish under the next screen.
        const std::unique_ptr<ContextHolder>& asked = terrain_holders_[static_cast<size_t>(track_->terrain)];
        if (asked != nullptr) document.ReleaseContext(*asked);
    }
    if (RaceDocument() == &document) SetRaceDocument(nullptr, nullptr);
}

bool RaceScreen::ReadTrack(const std::string& path) {
    // A failed read leaves track_ empty, and OnEnter and the terrain build test for that before
    // they use it.
    track_ = ReadRaceTrack(path);
    if (!track_.has_value()) return false;
    Root().terrain = static_cast<int32_t>(track_->terrain);
    return true;
}

// May be called more than once: the context request and the ambient sound are made the first time,
// while the transition step, the base's entry and the hiding of the two sprites happen at each
// call.
bool RaceScreen::OnEnter() {
    RootDocument& document = Root();
    document.StepTransition();
    if (track_.has_value() && !terrain_requested_) {
        terrain_requested_ = true;
        const auto terrain = static_cast<size_t>(track_->terrain);
        document.RequestContext(kTerrainContextNames[terrain], TitleDocument::kFreezeRedraw);
        const std::string word(TerrainWord(static_cast<int32_t>(terrain)));
        ambient_ = new SoundPair("snd_" + word + "_ambient_nofx", {}, this, &ScreenHolder());
    }
    ScreenBase::OnEnter();
    // Hidden after the base has entered, whatever state it left the two sprites in.
    ReturnSprite().Hide();
    HelpSprite().Hide();
    return true;
}

// Matches by address against the holders this screen made. A context with no holder, or with
// somebody else's, gives null, which lets HandleEvent tell a terrain from the interlude.
ContextHolder* RaceScreen::TerrainHolderOf(const EventArgument& argument) const {
    const ContextRecord* record = argument.Context();
    if (record == nullptr || record->holder == nullptr) return nullptr;
    for (const std::unique_ptr<ContextHolder>& holder : terrain_holders_) {
        if (holder.get() == record->holder) return holder.get();
    }
    return nullptr;
}

// Finds the proxy an event came from and takes the step that follows it. What none of the branches
// takes, or what breaks out of the switch, goes on to ScreenBase.
bool RaceScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    switch (event) {
        case TitleEvent::kContextReady:
        // A terrain loaded already answers the request at once, and is as
        // good as one that loads now.
        case TitleEvent::kContextAlreadyLoaded:
            if (ContextHolder* holder = TerrainHolderOf(argument)) {
                OnHeldContextLoaded(holder);
                return true;
            }
            // A context without a holder counts as the interlude when it has just become ready;
            // one reported as already loaded falls through to the base.
            if (event == TitleEvent::kContextReady && argument.Context() != nullptr &&
                argument.Context()->holder == nullptr) {
                OnInterludeLoaded();
                return true;
            }
            break;
        case TitleEvent::kContextReleased:
            if (ContextHolder* holder = TerrainHolderOf(argument)) {
                OnHeldContextUnloaded(holder);
                return true;
            }
            // When the interlude's context goes, the clock and the rotation are put back from the
            // snapshot.
            if (argument.Context() != nullptr && argument.Context()->holder == nullptr) {
                RestoreClock();
                return true;
            }
            break;
        case TitleEvent::kTimerTick:
            if (race_timer_ != nullptr && race_timer_->IsSource(source)) {
                // Ticks are taken but not passed on while paused, so the race stands still even if
                // the timer goes on.
                if (controller_ != nullptr && !paused_) controller_->Tick();
                return true;
            }
            if (fade_timer_ != nullptr && fade_timer_->IsSource(source)) {
                fade_timer_->Stop();
                // The last of the start prompt's conditions to be set in many runs may be another
                // one, so the check is made from each place that sets one.
                fade_ticked_ = true;
                ShowStartPromptWhenDue();
                return true;
            }
            if (start_timer_ != nullptr && source == &start_timer_->Record()) {
                start_timer_->Stop();
                if (controller_ != nullptr) controller_->Start();
                // Lets Esc and P work; before this moment OnKey refuses both.
                race_started_ = true;
                return true;
            }
            break;
        case TitleEvent::kMediaEnded:
            if (opening_ != nullptr && opening_->IsSource(source)) {
                OpeningEnded();
                return true;
            }
            if (ok_sprite_ != nullptr && ok_sprite_->IsSource(source)) {
                OkPlayed();
                return true;
            }
            // Players are numbered from 1 and the arrays from 0, hence the player − 1 here and in
            // the methods called.
            for (int16_t player = 1; player <= 2; ++player) {
                MovieProxy* celebration = celebrations_[static_cast<size_t>(player - 1)];
                if (celebration != nullptr && celebration->IsSource(source)) {
                    CelebrationEnded(player);
                    return true;
                }
            }
            if (IsWinSaying(source)) {
                WinSayingEnded();
                return true;
            }
            for (SpriteProxy* waver : flag_wavers_) {
                if (waver != nullptr && waver->IsSource(source)) {
                    // Rewinding and playing at each end makes the flag wave in a loop until
                    // WinSayingEnded or CelebrationEnded stops it.
                    waver->Rewind();
                    waver->Play();
                    return true;
                }
            }
            // The yes answer takes effect here, when its sprite has finished, not at the click.
            // The sprite is rewound so that it can play from its start if the question comes
            // again.
            if (answer_sprites_[0] != nullptr && answer_sprites_[0]->IsSource(source)) {
                race_again_saying_->Stop();
                answer_sprites_[0]->Rewind();
                for (SpriteProxy* sprite : answer_sprites_) sprite->Hide();
                race_again_picture_->Hide();
                RaceAgain();
                return true;
            }
            if (answer_sprites_[1] != nullptr && answer_sprites_[1]->IsSource(source)) {
                // The no answer marks the race as left before the hub is asked for.
                Root().race_exited = true;
                SwitchScreen(kHubScreenName, TitleDocument::kFreezeRedraw);
                return true;
            }
            break;
        case TitleEvent::kMouseDown:
            if (ok_hotspot_ != nullptr && ok_hotspot_->IsSource(source)) {
                PressOk();
                return true;
            }
            for (size_t i = 0; i < answer_hotspots_.size(); ++i) {
                if (answer_hotspots_[i] == nullptr || !answer_hotspots_[i]->IsSource(source)) continue;
                EnableInterruptCover();
                // Both hotspots go dead at the first press, so a second click cannot choose the
                // other answer while the sprite plays.
                for (HotspotProxy* hotspot : answer_hotspots_) hotspot->DisableMouse();
                answer_sprites_[i]->Play();
                ok_click_->Play();
                return true;
            }
            break;
        case TitleEvent::kKeyDown:
        case TitleEvent::kKeyRepeat:
            if (OnKey(event, argument.Value())) return true;
            break;
        default:
            break;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

// Builds the race once its own terrain is there; built_ keeps a second event from building it
// again, and a different terrain's holder is ignored. The order matters: LoadTileImages lays the
// courses and ends by creating the racers, LoadCarFrames needs those racers, and PlaceRacers comes
// last.
void RaceScreen::OnHeldContextLoaded(ContextHolder* holder) {
    if (built_ || !track_.has_value() || controller_ == nullptr) return;
    if (holder != terrain_holders_[static_cast<size_t>(track_->terrain)].get()) return;
    built_ = true;
    RootDocument& document = Root();
    document.StepTransition();
    terrain_holder_ = holder;
    const std::string word(TerrainWord(static_cast<int32_t>(track_->terrain)));
    terrain_palette_ = new PaletteProxy("pal_8x10_" + word, this, &ScreenHolder());
    LoadTileImages(word);
    controller_->PrepareAll();
    PaletteNow(terrain_palette_, kFirstTitleEntry, kTitleEntryCount, 1);
    document.StepTransition();
    LoadCarFrames();
    EndIncomingTransition();
    fade_timer_->Play();
    PlaceRacers();
    ShowStartPromptWhenDue();
}

// Called when the terrain has been built and again when the interlude loads. If the interlude
// comes first, the early return leaves the placing to the build.
void RaceScreen::PlaceRacers() {
    if (!built_ || course1_ == nullptr) return;
    // A resumed race takes its clock and positions from the snapshot; a new one sets each racer at
    // the start of its own course.
    if (resuming_) {
        const RaceSnapshot& snapshot = Root().race_snapshot;
        RestoreClock();
        course1_->RestoreFromSnapshot(kFirstPlayer, snapshot);
        if (course2_ != nullptr) course2_->RestoreFromSnapshot(kSecondPlayer, snapshot);
        return;
    }
    course1_->PlaceAtStart(kFirstPlayer);
    if (course2_ != nullptr) course2_->PlaceAtStart(kSecondPlayer);
}

void RaceScreen::OnInterludeLoaded() {
    if (intro_ == nullptr) {
        // The palette is made before the intro that is given its pointer, and is destroyed after
        // it.
        intro_palette_ = std::make_unique<PaletteProxy>(kIntroPaletteName, this, nullptr);
        intro_ = std::make_unique<RaceIntro>(*this, intro_palette_.get());
    }
    // The racers are placed again under the intro.
    PlaceRacers();
}

// Arms a timer instead of deleting, because the call comes from a callback of the intro. The timer
// is made at the first call and used again for later ones.
void RaceScreen::DropIntro() {
    if (drop_timer_ == nullptr) {
        drop_timer_ = std::make_unique<CycleTimer>(kDropMoments, this, nullptr, [this] { DeleteDroppedIntro(); });
    }
    drop_timer_->Play();
}

void RaceScreen::DeleteDroppedIntro() {
    // Never under a title object's handling: the intro may be the one.
    if (IsDeliveringTitleEvent()) {
        // Tries again a clock pass later, for as long as an event is being delivered.
        drop_timer_->Play();
        return;
    }
    intro_.reset();
    intro_palette_.reset();
}

bool RaceScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // The intro gets a press first, so a click anywhere on the screen can stop its movie. A press
    // it refuses is filtered as usual.
    if (event == TitleEvent::kMouseDown && intro_ != nullptr && intro_->FilterMouse(event)) return true;
    return ScreenBase::FilterInput(event, source, argument);
}

// The rotation is restored even without a controller, as it belongs to the player files.
void RaceScreen::RestoreClock() {
    const RaceSnapshot& snapshot = Root().race_snapshot;
    if (controller_ != nullptr) controller_->RestoreClock(snapshot.tick_parity, static_cast<uint32_t>(snapshot.clock));
    Root().player_files.SetRotation(snapshot.rotation);
}

// Saves the running race for a later resume, or nothing at all while the controller, course 1 or
// player 1 is missing. The saved tile states are also the sign of a saved race: the constructor
// takes an empty list for course 1 to mean there is none.
void RaceScreen::SaveSnapshot() {
    if (controller_ == nullptr || course1_ == nullptr || player1_ == nullptr) return;
    RootDocument& document = Root();
    RaceSnapshot& snapshot = document.race_snapshot;
    // A race run again saves over the states of the one before.
    document.ClearPlayerLists();
    // Stores the mode actually raced, so the race can be resumed with the same number of courses
    // and cars.
    snapshot.saved_mode = mode_;
    snapshot.rotation = document.player_files.Rotation();
    // Both players write into the one snapshot, while course 2's state goes to index 1 and course
    // 1's to index 0.
    if (TwoCourses() && course2_ != nullptr && player2_ != nullptr) {
        player2_->SaveSnapshot(snapshot);
        course2_->SaveSnapshot(snapshot.courses[1]);
        course2_->SaveTileStates(1);
    }
    course1_->SaveSnapshot(snapshot.courses[0]);
    course1_->SaveTileStates(0);
    player1_->SaveSnapshot(snapshot);
    snapshot.clock = static_cast<int32_t>(controller_->ClockTenths());
    snapshot.tick_parity = controller_->TickParity();
}

// With the holders gone and terrain_holder_ null, the destructor finds nothing left to release, so
// the context is not released a second time.
void RaceScreen::OnHeldContextUnloaded(ContextHolder* /*holder*/) {
    terrain_holder_ = nullptr;
    for (std::unique_ptr<ContextHolder>& terrain : terrain_holders_) terrain.reset();
}

void RaceScreen::LoadTileImages(std::string_view terrain_word) {
    const int sets = TwoCourses() ? 4 : 2;
    for (int set = 1; set <= sets; ++set) {
        // Sets 1 and 2 belong to course 1, sets 3 and 4 to course 2. Set 3, for example, is stored
        // in tile_sets_[2] and its arch is put on course 2's stage.
        RaceCourse* course = set <= 2 ? course1_ : course2_;
        TileImageSet& images = tile_sets_[static_cast<size_t>(set - 1)];
        images = MakeTileImageSet(terrain_word, set, this, &ScreenHolder(), course->Stage());
        images.finish_arch = new MovieProxy("mov_8x10_finishArch" + std::to_string(set), this, &ScreenHolder());
        course->Stage().AdoptActor(images.finish_arch);
    }
    Root().StepTransition();
    // Laying the tiles needs the image sets just filled, so the build goes on from here instead of
    // from the caller.
    BuildCourses();
}

void RaceScreen::BuildCourses() {
    const std::span<const PieceKind> pieces = track_->Course();
    // The tiles take a plain pointer to the copy. It remains valid when CreateRacers moves the
    // copy, since a moved unique_ptr keeps the same object.
    LayCourse(*course1_, pieces, tile_sets_[0], tile_sets_[1], second_copy_.get());
    controller_->AddCourse(course1_);
    if (course2_ != nullptr) {
        LayCourse(*course2_, pieces, tile_sets_[2], tile_sets_[3], first_copy_.get());
        controller_->AddCourse(course2_);
    }
    // The field comes after the laying of the courses because it puts its obstacles and pickups on
    // them. course2_ is null in a time trial.
    field_ = std::make_unique<ObstacleField>(pieces, track_->obstacles, mode_);
    field_->PlaceObstacles(*course1_, course2_);
    field_->PlacePickups(pieces, *course1_, course2_);
    Root().StepTransition();
    CreateRacers();
}

// A copy is made with null for its own copy and for the sounds, and with no keys, so it has the
// car's stats but no driver of its own.
std::unique_ptr<Vehicle> RaceScreen::MakeCopy(int16_t number, RaceCourse* course, const Car& car) {
    return std::make_unique<Vehicle>(number, controller_.get(), course, nullptr, nullptr, nullptr, nullptr, StatsOf(car),
                                     kNoKeys);
}

Vehicle* RaceScreen::MakeComputerRacer(std::unique_ptr<Vehicle> copy) {
    // The opponent's car carries its driver's place in the roster; the
    // driver, not the keys it is given, steers it.
    const Car& car = Root().second_car;
    // The computer's car is given none of the three sounds that a human player's car gets two of.
    return new ComputerDriver(kSecondPlayer, controller_.get(), course2_, std::move(copy), nullptr, nullptr, nullptr,
                              StatsOf(car), kArrowKeys, car.catalogue_index);
}

void RaceScreen::FitOut(Vehicle& racer, int16_t player) {
    // Player numbers are 1 and 2, so player 1 gets "fixit1" and "pitstop1".
    racer.SetCrashMovie(kCrashMovies[player - 1]);
    racer.SetWrapMovie(kWrapMovies[player - 1]);
}

// Creates the racers, joins each to its course, its HUD and its opponent, and restores them when
// resuming. It has to run after the courses are laid, as it empties first_copy_ and second_copy_
// into the racers.
void RaceScreen::CreateRacers() {
    RootDocument& document = Root();
    // With two players the second has the arrows, so the first moves over to the letters; a lone
    // player keeps the arrows.
    const DrivingKeys& first_keys = mode_ == kTwoPlayers ? kLetterKeys : kArrowKeys;
    // In a time trial first_copy_ is null, so the racer has no copy, and later code tests Copy()
    // before using it.
    player1_ = new Vehicle(kFirstPlayer, controller_.get(), course1_, std::move(first_copy_), starting_, nullptr,
                           stopping_, StatsOf(document.player_car), first_keys);
    player1_->SetHud(hud1_);
    FitOut(*player1_, kFirstPlayer);
    if (mode_ == kTwoPlayers) {
        player2_ = new Vehicle(kSecondPlayer, controller_.get(), course2_, std::move(second_copy_), starting_, nullptr,
                               stopping_, StatsOf(document.second_car), kArrowKeys);
        player2_->SetHud(hud2_);
    } else if (mode_ == kVersus) {
        player2_ = MakeComputerRacer(std::move(second_copy_));
    }
    // In a time trial player2_ stays null, and the steps for it are passed over from here on.
    if (player2_ != nullptr) FitOut(*player2_, kSecondPlayer);

    controller_->AddRacer(player1_);
    course1_->SetDrivingVehicle(player1_);
    if (player2_ != nullptr) {
        controller_->AddRacer(player2_);
        course2_->SetDrivingVehicle(player2_);
        // Set in both directions, once both racers exist.
        player1_->SetOpponent(player2_);
        player2_->SetOpponent(player1_);
    }
    if (resuming_) {
        // Each car, and its copy from the same block, as it was saved.
        for (Vehicle* player : {player1_, player2_}) {
            if (player == nullptr) continue;
            player->RestoreSnapshot(document.race_snapshot);
            if (Vehicle* copy = player->Copy()) copy->RestoreSnapshot(document.race_snapshot);
        }
    }
    if (mode_ == kVersus) {
        portrait_ = new ImageProxy(PortraitName(document.second_car.catalogue_index), this, &ScreenHolder());
        portrait_->Show();
    }
    // One of the three conditions of the start prompt.
    ready_ = true;
}

// Gives each car the shields and tyres of its upgrade record and then its pictures, read from
// files when the record names a set and rendered from the models when it does not.
void RaceScreen::LoadCarFrames() {
    // An upgrade record's picture index for a car with no frame set.
    constexpr int16_t kNoFrameSet = -1;
    RootDocument& document = Root();
    const PlayerFiles& files = document.player_files;
    // Passed on as `between`, so the transition also moves on halfway through a long load.
    const auto step = [&document] { document.StepTransition(); };

    const CarUpgradeRecord first = files.ReadUpgradeFile(document.player_car);
    player1_->SetCollisionBonus(first.shields_level);
    player1_->AdjustForTires(first.tyre_kind);
    // In versus the computer never meets the copy of player 1, which shows
    // nothing.
    Vehicle* first_copy = mode_ == kTwoPlayers ? player1_->Copy() : nullptr;
    if (first.catalogue_index == kNoFrameSet) {
        // Both cars are drawn; player 2's record is not read.
        std::vector<CarToRender> cars = {{&document.player_car, player1_, first_copy}};
        // Car 2 joins the same rendering together with its copy, so one viewer serves both.
        if (player2_ != nullptr) cars.push_back({&document.second_car, player2_, player2_->Copy()});
        RenderCarFrames(cars);
        return;
    }
    const auto paths_of = [&files](int index) {
        // The index is captured by value, since it has to outlive the call that returns this
        // function; files is a reference that lasts as long as LoadCarFrames.
        return [&files, index](std::string_view suffix) { return files.RaceCarPicturePath(index, suffix); };
    };
    // The list is written out in two forms so that a null copy is never put among the vehicles.
    if (first_copy != nullptr) {
        LoadCarFrameSet(paths_of(first.catalogue_index), {player1_, first_copy}, step);
    } else {
        LoadCarFrameSet(paths_of(first.catalogue_index), {player1_}, step);
    }
    document.StepTransition();
    if (player2_ == nullptr) return;

    const CarUpgradeRecord second = files.ReadUpgradeFile(document.second_car);
    player2_->SetCollisionBonus(second.shields_level);
    player2_->AdjustForTires(second.tyre_kind);
    Vehicle* second_copy = player2_->Copy();
    // Player 2's own record decides for player 2's car: one without a set
    // would race unseen, with no mask to collide with.
    if (second.catalogue_index == kNoFrameSet) {
        const CarToRender car{&document.second_car, player2_, second_copy};
        RenderCarFrames({&car, 1});
        return;
    }
    int index = second.catalogue_index;
    // An opponent's pictures are numbered after the stock cars and the other players' cars. With
    // 10 stock cars and 2 others, for example, opponent 3 uses index 3 + 12 = 15.
    if (mode_ == kVersus) index += files.StockCarCount() + files.OtherPlayerCarCount();
    if (second_copy != nullptr) {
        LoadCarFrameSet(paths_of(index), {player2_, second_copy}, step);
    } else {
        LoadCarFrameSet(paths_of(index), {player2_}, step);
    }
}

void RaceScreen::RenderCarFrames(std::span<const CarToRender> cars) {
    // A maker that has been set replaces the real viewer. The viewer belongs to this call and is
    // destroyed when it returns.
    std::unique_ptr<ViewerProxy> viewer =
        frame_viewer_maker_ ? frame_viewer_maker_(*this)
                            : std::make_unique<ViewerProxy>(kFrameViewerName, this, *this, nullptr, 0, 0,
                                                            kFrameViewerSize, kFrameViewerSize, 0, 1.0, 1.0);
    // Without a viewer nothing is rendered, and the cars keep the views they had.
    if (viewer == nullptr) return;
    // Never seen: the renderings go into the cars' views.
    viewer->Hide();
    RenderFramesFromModels(*viewer, cars);
    viewer->Hide();
}

void RaceScreen::EndIncomingTransition() {
    RootDocument& document = Root();
    const int32_t mode = document.GetTransitionMode();
    // Other transitions are left to finish in their own way.
    if (mode != RootDocument::kBlimp && mode != RootDocument::kArch) return;
    // Each of the three may be missing, so each is tested on its own; the timer is played even if
    // no sprite was running.
    if (SpriteProxy* sprite = document.RunningTransitionSprite()) {
        sprite->Stop();
        sprite->Hide();
    }
    if (ImageProxy* picture = document.RunningTransitionPicture()) picture->Hide();
    if (TimerProxy* timer = document.AfterDisplayTimer()) timer->Play();
}

void RaceScreen::OnDisplayed() {
    displayed_ = true;
    ShowStartPromptWhenDue();
}

void RaceScreen::ShowStartPromptWhenDue() {
    // Whichever of the three comes last shows the prompt, once.
    if (!displayed_ || !ready_ || !fade_ticked_) return;
    // Cleared so that a later call cannot show the prompt twice; the fade timer's tick has to set
    // it again.
    fade_ticked_ = false;
    ShowStartPrompt();
}

// Chooses one of three ways to begin: the keys picture with its OK the first time a mode is raced,
// an immediate start for a resumed race, or the opening sound. RaceAgain calls it directly,
// without waiting for a fade.
void RaceScreen::ShowStartPrompt() {
    if (!displayed_ || !ready_) return;
    DisableKeyboardCover();
    // A reference into the root document, so the mark made below is kept after this screen is
    // gone. Each mode has its own.
    bool& explained = Root().keys_explained[KeysExplainedIndex(mode_)];
    if (!explained) {
        explained = true;
        // The cover is lifted while the prompt waits for OK, and OkPlayed puts it back.
        DisableInterruptCover();
        if (mode_ == kTwoPlayers) {
            key_pictures_[1]->Show();
            player2_text_->Show();
        } else {
            key_pictures_[0]->Show();
        }
        keys_saying_->Play();
        ok_hotspot_->EnableMouse();
        // Lets Enter do the same as a click on the hotspot.
        ok_enabled_ = true;
        player1_text_->Show();
        ok_sprite_->Show();
        return;
    }
    if (resuming_) {
        if (controller_ != nullptr) controller_->Start();
        return;
    }
    opening_->Play();
}

// Reached by the mouse or by Enter. The race does not go on from here but from OkPlayed, when the
// sprite has played to its end.
void RaceScreen::PressOk() {
    ok_click_->Play();
    ok_sprite_->Play();
    keys_saying_->Stop();
    ok_hotspot_->DisableMouse();
    // Cleared along with the hotspot, so neither way can press OK a second time.
    ok_enabled_ = false;
}

void RaceScreen::OkPlayed() {
    EnableInterruptCover();
    ok_sprite_->Hide();
    // Both pictures and both names are hidden without asking which of them the mode had shown.
    for (ImageProxy* picture : key_pictures_) picture->Hide();
    player1_text_->Hide();
    player2_text_->Hide();
    opening_->Play();
}

void RaceScreen::OpeningEnded() {
    if (ambient_ != nullptr) ambient_->Play();
    // Made at the first start and used again for each race run after it.
    if (start_timer_ == nullptr) start_timer_ = new CycleTimer(kStartMoments, this, &ScreenHolder());
    if (tile_sets_[0].finish_arch != nullptr) tile_sets_[0].finish_arch->Play();
    // Set 3's arch stands on course 2, which versus keeps out of sight, so it is played for two
    // players alone.
    if (mode_ == kTwoPlayers && tile_sets_[2].finish_arch != nullptr) tile_sets_[2].finish_arch->Play();
    start_timer_->Play();
}

// Returns true for a key it used; false sends the key on to the base's handling.
bool RaceScreen::OnKey(TitleEvent event, int32_t key) {
    if (key == kEscKey) {
        if (!race_started_) return false;
        SwitchScreen(kHubScreenName, TitleDocument::kFreezeRedraw);
        return true;
    }
    if (key == kUpperP || key == kLowerP) {
        // A held key repeats; only its press toggles.
        if (!race_started_ || event != TitleEvent::kKeyDown) return false;
        TogglePause();
        return true;
    }
    if (key == kEnterKey && ok_enabled_) {
        PressOk();
        return true;
    }
    return false;
}

// paused_ is changed first, and HandleEvent drops the race ticks while it is set. The ambient
// sound is stopped and played along with the controller.
void RaceScreen::TogglePause() {
    if (controller_ == nullptr) return;
    paused_ = !paused_;
    if (paused_) {
        controller_->Pause();
        paused_picture_->Show();
        StopAmbientSound();
    } else {
        controller_->Resume();
        paused_picture_->Hide();
        if (ambient_ != nullptr) ambient_->Play();
    }
}

void RaceScreen::ShowWinner(int16_t winner) {
    if (winner < 1 || winner > 2) return;
    check_flag_->Show();
    MovieProxy* celebration = celebrations_[static_cast<size_t>(winner - 1)];
    // A repeated call during the celebration leaves the movie running instead of starting it over.
    if (!celebration->IsPlaying()) {
        celebration->Show();
        celebration->Play();
    }
}

// Goes on from the winner's movie. A time trial has no winner's saying, so it leaves or asks at
// once; the other modes play a saying, and WinSayingEnded takes the next step when that ends.
void RaceScreen::CelebrationEnded(int16_t player) {
    // Paused, its last frame stays; a movie that has ended shows nothing,
    // so its last frame's picture stands in until the question.
    celebrations_[static_cast<size_t>(player - 1)]->Pause();
    last_frames_[static_cast<size_t>(player - 1)]->Show();
    if (player == 1) {
        if (mode_ == kTimeTrial) {
            if (resuming_) {
                SwitchScreen(kHubScreenName, TitleDocument::kFreezeRedraw);
                return;
            }
            last_frames_[0]->Hide();
            flag_wavers_[0]->Hide();
            flag_wavers_[0]->Stop();
            AskRaceAgain();
            return;
        }
        player_won_[0]->Play();
        return;
    }
    if (mode_ == kVersus) {
        // The clamp keeps the index inside the three sayings, whatever the random call returns.
        versus_won_[static_cast<size_t>(std::clamp(RandomInt(0, 2), 0, 2))]->Play();
    } else if (mode_ == kTwoPlayers) {
        player_won_[1]->Play();
    }
}

// Covers the two player sayings and the three versus ones, as all five lead to the same next step.
bool RaceScreen::IsWinSaying(const NameRecord* source) const {
    const auto from = [source](const SoundProxy* sound) { return sound != nullptr && sound->IsSource(source); };
    return std::any_of(player_won_.begin(), player_won_.end(), from) ||
           std::any_of(versus_won_.begin(), versus_won_.end(), from);
}

void RaceScreen::WinSayingEnded() {
    // A resumed race is not offered again: it returns straight to the hub.
    if (resuming_) {
        SwitchScreen(kHubScreenName, TitleDocument::kFreezeRedraw);
        return;
    }
    for (ImageProxy* picture : last_frames_) picture->Hide();
    for (SpriteProxy* waver : flag_wavers_) {
        waver->Hide();
        waver->Stop();
    }
    AskRaceAgain();
}

// Clears the result from the screen before asking. The answer comes back as a press on one of the
// two hotspots, which are enabled here and disabled again by that press.
void RaceScreen::AskRaceAgain() {
    check_flag_->Hide();
    for (ImageProxy* picture : winner_pictures_) picture->Hide();
    DisableInterruptCover();
    race_again_saying_->Play();
    for (HotspotProxy* hotspot : answer_hotspots_) hotspot->EnableMouse();
    for (SpriteProxy* sprite : answer_sprites_) sprite->Show();
    race_again_picture_->Show();
}

// Runs the race again on the same courses and with the same racers; nothing is loaded or built
// anew. With the keys explained already, the prompt goes on to the opening sound.
void RaceScreen::RaceAgain() {
    displayed_ = ready_ = true;
    // With resuming_ false, the new race ends in the question and not in the hub, even if the one
    // before had been resumed.
    resuming_ = race_started_ = paused_ = false;
    for (ShortPtrList<int16_t>& log : Root().speed_logs) log.ClearOwned();
    if (controller_ != nullptr) {
        // Stopped before it is reset, so the old race is no longer running when its state is
        // cleared.
        controller_->Stop();
        controller_->Reset();
    }
    StopAmbientSound();
    ShowStartPrompt();
}

// Starts the ticks that HandleEvent turns into controller steps. The timer is null if the
// constructor left early.
void RaceScreen::PlayRaceTimer() {
    if (race_timer_ != nullptr) race_timer_->Play();
}

void RaceScreen::StopRaceTimer() {
    if (race_timer_ != nullptr) race_timer_->Stop();
}

// Takes a course number of 1 or 2 and ignores others. One call is enough, as HandleEvent replays
// the sprite at each end.
void RaceScreen::PlayFlagWaver(int16_t course) {
    if (course < 1 || course > 2) return;
    SpriteProxy* waver = flag_wavers_[static_cast<size_t>(course - 1)];
    waver->Show();
    waver->Play();
}

// The name is compared with each picture's own; one that matches none of the three shows nothing.
void RaceScreen::ShowWinnerPicture(std::string_view name) {
    for (ImageProxy* picture : winner_pictures_) {
        if (picture != nullptr && picture->Name() == name) picture->Show();
    }
}

void RaceScreen::StopAmbientSound() {
    // Null until OnEnter has requested the terrain, so the call does nothing before then.
    if (ambient_ != nullptr) ambient_->Stop();
}

}  // namespace vardo
