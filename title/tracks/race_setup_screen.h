#pragma once
// The race setup ("scr_8x12"), between the hub and the race. Three phases,
// each on an animated sign board: the race's mode (time trial, two players
// with the second player's name typed in, or versus the computer), the
// track (two a page, with the lap count), and the racers (racer_choice.h).
// The boards' sequences drive the phases: a board's sequence 1200 brings it
// down, 1201 takes it up, and the end of each starts what comes next. The
// return button walks the phases back the same way.
//
// The start of the race leaves in the document what the race reads: the
// mode, the lap count, the chosen track (the document's own current track,
// not the track list's remembered page), the second player's name and the
// two racer cars (in versus the second is the opponent, its catalogue index
// the driver's). A player car without its pictures has them rendered first
// (car_picture_pre_render.h), under a black screen while a narration plays.
//
// Besides what the race setup has always done: with no track at all no
// window loads and no window can be chosen; a track whose name does not
// read shows an empty name; the typed name reaches the document without
// its control characters and cut to 99 bytes; the first click of a visit
// or of a page never counts as the second of a double click; and a clip
// the screen waits on that cannot play moves it on as its end would.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/core/geometry.h"
#include "title/framework/base/short_ptr_list.h"
#include "title/tracks/narrating_screen.h"
#include "title/tracks/car_picture_pre_render.h"
#include "title/tracks/racer_choice.h"
#include "title/tracks/track_pages.h"

namespace vardo {

class ButtonGroup;
class CanvasProxy;
class CycleTimer;
class ImageProxy;
class SoundPair;
class SoundProxy;
class SpriteProxy;
class TextProxy;
class TimerProxy;

class RaceSetupScreen final : public NarratingScreen {
public:
    static constexpr const char* kScreenName = "scr_8x12";
    static constexpr const char* kRaceScreenName = "scr_8x10";
    static constexpr const char* kBackgroundName = "img_8x12gg821lang_archBackground";

    // Sounds.
    static constexpr const char* kLapClickName = "snd_8x12su001all_lapClick";
    static constexpr const char* kLapBuzzName = "snd_8x12su002all_lapBuzz";
    static constexpr const char* kAmbientFirstName = "snd_8x12sa001all_ambient";
    static constexpr const char* kAmbientSecondName = "snd_8x12sa002all_patch";
    static constexpr const char* kTrackClickName = "snd_8x00_clickTerrain";
    static constexpr const char* kOkClickName = "snd_8x00_okClick";
    static constexpr const char* kSignUpName = "snd_8x12_signUp";
    static constexpr const char* kSignDownName = "snd_8x12_signDown";
    // Bound, never played here.
    static constexpr std::array<const char*, 4> kUnplayedSoundNames = {
        "snd_8x12_clickOnePlayer", "snd_8x12_clickTwoPlayer", "snd_8x12_selectPlayer", "snd_8x00sv025"};
    static constexpr const char* kArrowClickName = "snd_8x00_clickArrows";
    // Narrations: the welcome, the name, the racers, the name asked for
    // again, the track committed and the racers' hint, the mode's hint,
    // no track chosen.
    static constexpr const char* kWelcomeName = "snd_8x12sv300";
    static constexpr const char* kTrackIntroName = "snd_8x12sv301";
    static constexpr const char* kRacersIntroName = "snd_8x12sv322";
    static constexpr const char* kNamePromptName = "snd_8x12sv323";
    static constexpr const char* kNameMissingName = "snd_8x12sv325";
    static constexpr const char* kTrackHintName = "snd_8x12sv326";
    static constexpr const char* kRacersHintName = "snd_8x12sv327";
    static constexpr const char* kModeIntroName = "snd_8x12sv330";
    static constexpr const char* kNoTrackChosenName = "snd_8x00sv329";
    static constexpr const char* kReturnClickName = "snd_8x00sv111";
    static constexpr const char* kHelpClickName = "snd_8x00sv112";
    static constexpr const char* kRenderStartName = "snd_8x12sv950";
    static constexpr const char* kRenderEndName = "snd_8x12sv951";
    // Sprites and images.
    static constexpr const char* kOkSpriteName = "spr_8x12aa001lang_okay";
    static constexpr const char* kTrackSignName = "spr_8x12aa820lang_TrackDown";
    static constexpr const char* kModeSignName = "spr_8x12aa821lang_ModeDown";
    static constexpr const char* kOneRacerBoxName = "img_8x12gg839all_1PlayerBox";
    static constexpr const char* kTwoRacerBoxName = "img_8x12gg840all_2PlayerBox";
    static constexpr const char* kLeftOverlayName = "img_8x12gg842all_LeftOverlay";
    static constexpr const char* kBlackBackgroundName = "img_8x12gg002all_blackBackground";
    static constexpr const char* kNoTrackName = "img_8x12gg001all_noTrack";
    static constexpr const char* kFourArrowsName = "img_8x12gg826lang_4arrows";
    static constexpr const char* kTwoArrowsName = "img_8x12gg827lang_2arrows";
    static constexpr const char* kNamePromptPictureName = "img_8x12gg828lang_2PlayerNameEnter";
    static constexpr const char* kOkSignName = "img_8x12gg819lang_okSign";
    // The highlight of the first window, then of the second.
    static constexpr std::array<const char*, 2> kTrackHighlightNames = {"img_8x12gg830all_TrackHighRight",
                                                                        "img_8x12gg830all_TrackHighLeft"};
    // The opponents' portraits, in the roster's order.
    static constexpr std::array<const char*, 24> kPortraitNames = {
        "img_8x12gg904lang_Aliens",   "img_8x12gg905lang_Bernie",  "img_8x12gg906lang_Booch",
        "img_8x12gg907lang_Chad",     "img_8x12gg908lang_Coach",   "img_8x12gg909lang_Dirk",
        "img_8x12gg910lang_Doug",     "img_8x12gg912lang_Grannie", "img_8x12gg913lang_Hippie",
        "img_8x12gg914lang_Knocks",   "img_8x12gg915lang_Miko",    "img_8x12gg929lang_Lug",
        "img_8x12gg916lang_Nate",     "img_8x12gg918lang_PolarBear", "img_8x12gg919lang_Pops",
        "img_8x12gg920lang_RatBoy",   "img_8x12gg921lang_Rose",    "img_8x12gg922lang_Rudy",
        "img_8x12gg923lang_Rusty",    "img_8x12gg925lang_Suzy",    "img_8x12gg928lang_Thad",
        "img_8x12gg924lang_VardoJoe", "img_8x12gg926lang_Tony",    "img_8x12gg927lang_Tweed"};
    // Texts: the racers' names on the arch; the first player's name, and
    // the second player's name field; the laps and the two tracks' names.
    static constexpr std::array<const char*, 2> kArchNames = {"text_8x12stp_1arch", "text_8x12stp_2arch"};
    static constexpr const char* kFirstSignName = "text_8x12stp_1signBottom";
    static constexpr const char* kNameFieldName = "text_8x12stp_2signBottom";
    static constexpr const char* kLapTextName = "text_8x12stp_lapCount";
    static constexpr std::array<const char*, 2> kTrackNameNames = {"text_8x12_loadName1", "text_8x12_loadName2"};
    static constexpr const char* kCursorTimerName = "tmr_8x12_Cursor";
    static constexpr std::array<const char*, 2> kWindowNames = {"cvs_8x12_Window1", "cvs_8x12_Window2"};

    // The group's members, by index.
    enum Member : int16_t {
        kOkMember = 0,
        kModeOkMember = 1,
        kTrack1Member = 2,
        kTrack2Member = 3,
        kTrackLeftMember = 4,
        kTrackRightMember = 5,
        kTimeTrialMember = 6,
        kTwoPlayerMember = 7,
        kVersusMember = 8,
        kFirstLeftMember = 9,
        kFirstRightMember = 10,
        kSecondLeftMember = 11,
        kSecondRightMember = 12,
        kLapMinusMember = 13,
        kLapPlusMember = 14,
        kThumbMember = 15,
        kReturnMember = 16,
        kHelpMember = 17,
    };
    static constexpr int kMemberCount = 18;
    struct ButtonNames {
        const char* hotspot;
        const char* highlight;  // none: no rollover
        const char* click;      // none: no click media
    };
    static constexpr std::array<ButtonNames, 16> kButtons = {{
        {"hsp_8x12stp_ok", nullptr, nullptr},
        {"hsp_8x12_ModeOkay", nullptr, nullptr},
        {"hsp_8x12stp_track1", nullptr, kTrackClickName},
        {"hsp_8x12stp_track2", nullptr, kTrackClickName},
        {"hsp_8x12stp_trackLeft", nullptr, kArrowClickName},
        {"hsp_8x12stp_trackRight", nullptr, kArrowClickName},
        {"hsp_8x12stp_timeTrial", "img_8x12gg836lang_TimeTrialHigh", nullptr},
        {"hsp_8x12stp_2Player", "img_8x12gg837lang_2PlayerHigh", nullptr},
        {"hsp_8x12stp_Versus", "img_8x12gg838lang_VersusHigh", nullptr},
        {"hsp_8x12stp_1left", "img_8x12gg822all_leftArrow1", nullptr},
        {"hsp_8x12stp_1right", "img_8x12gg823all_rightArrow1", nullptr},
        {"hsp_8x12stp_2left", "img_8x12gg822all_leftArrow2", nullptr},
        {"hsp_8x12stp_2right", "img_8x12gg823all_rightArrow2", nullptr},
        {"hsp_8x12stp_lapminus", "img_8x12gg833lang_MinusHigh", nullptr},
        {"hsp_8x12stp_lapPlus", "img_8x12gg834lang_PlusHigh", nullptr},
        {"hsp_8x12stp_lapThumb", nullptr, nullptr},
    }};

    // The sign boards' sequences: down, and up.
    static constexpr uint16_t kSignDown = 1200;
    static constexpr uint16_t kSignUp = 1201;
    // What the next OK commits.
    enum SetupChoice : int16_t { kChoiceTrack = 0, kChoiceRacers = 1, kChoiceSecondName = 2, kChoiceVersus = 3,
                                 kChoiceTimeTrial = 4 };
    // What the return button does.
    enum class BackAction {
        kToHub,
        kBackFromNameEntry,
        kBackFromVersus,
        kBackToModePhase,
        kBackFromTrackPhase,
        kBackFromRacersPhase,
    };
    // Page commands: the page first shown (from the remembered index), a
    // step left, a step right, the last page.
    static constexpr int16_t kFirstShownPage = kFirstShownTrackPage;
    static constexpr int16_t kPageLeft = kTrackPageLeft;
    static constexpr int16_t kPageRight = kTrackPageRight;
    static constexpr int16_t kLastPage = 6;
    static constexpr int16_t kLapsDown = 2;
    static constexpr int16_t kLapsUp = 3;
    static constexpr int16_t kFirstLaps = 3;
    static constexpr int16_t kFewestLaps = 1;
    static constexpr int16_t kMostLaps = 10;
    static constexpr std::array<Point, 2> kWindowPlaces = {Point(178, 73), Point(336, 73)};
    static constexpr int32_t kWindowClearColour = 254;
    static constexpr Point kTwoRacerArchPlace{113, 66};
    static constexpr Point kOneRacerArchPlace{223, 66};
    static constexpr uint32_t kDoubleClickMilliseconds = 3500;
    static constexpr int32_t kEditorModeAfterSetup = 11;
    // The document's name fields hold 99 bytes and the terminator.
    static constexpr size_t kLongestName = 99;
    static constexpr int32_t kEnterKey = 13;
    static constexpr int32_t kCaretShownMs = 500;
    static constexpr int32_t kCaretCycleMs = 1000;
    static constexpr int16_t kCentred = 606;
    static constexpr double kBoundTimerSeconds = 0.001;
    static constexpr double kRenderDelaySeconds = 0.05;

    explicit RaceSetupScreen(RootDocument& document);
    ~RaceSetupScreen() override;

    bool OnEnter() override;
    void OnDisplayed() override;
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // Runs the back action.
    void GoBack() override;

    // The buttons' actions.
    void Ok();
    void ChooseTimeTrial();
    void ChooseTwoPlayers();
    void ChooseVersus();
    void ChooseTrackWindow(int16_t window);
    void ShowTrackPage(int16_t command);
    void StepLaps(int16_t command);
    void StepFirstCar(int16_t direction);
    void StepSecondCar(int16_t direction);
    void StepPortrait(int16_t direction);
    void Help();
    void PlayReturn();

    // A typed name as the document keeps it: no control characters, at
    // most 99 bytes.
    static std::string DocumentName(const std::string& typed);

    ButtonGroup& Group() const { return *group_; }
    Button& Member(int16_t index) const { return *members_[static_cast<size_t>(index)]; }
    int16_t PageStart() const { return page_start_; }
    int16_t LapCount() const { return lap_count_; }
    SetupChoice PendingChoice() const { return pending_; }
    BackAction CurrentBackAction() const { return back_action_; }
    SoundProxy* Hint() const { return hint_; }
    bool IsGoingBack() const { return going_back_; }
    RacerChoice& Racers() { return *racers_; }
    CarPicturePreRender& Pictures() { return pictures_; }

private:
    class ClickEnd;

    void Enable(std::initializer_list<int16_t> members, bool on);
    void SetBack(BackAction action) { back_action_ = action; }
    void ShowSign(SpriteProxy* sign, uint16_t sequence, bool play);
    void HideSign(SpriteProxy* sign, uint16_t sequence);
    ActorProxy* Highlight(int16_t member) const;
    void ShowHighlight(int16_t member, bool shown) const;
    void HideCarArrowHighlights();
    void HideTrackHighlights();
    void ShowOkay();
    void HideOkay();
    // Once a visit at most (never on later visits of a run).
    void NarrateOnce(bool& played, SoundProxy* clip);
    void CloseNameField();

    bool OnClipEnded(const NameRecord* source);
    void OnSignEnded(bool mode_sign);
    void CommitPending();
    void CommitTrack();
    void EnterModePhase();
    void EnterTrackPhase();
    void EnterRacersPhase();
    void StartRace();
    void PictureStep();
    void OnCaretTick(int32_t elapsed_ms);
    void OnEnterKey();

    void BackToHub();
    void BackFromNameEntry();
    void BackFromVersus();
    void BackToModePhase();
    void BackFromTrackPhase();
    void BackFromRacersPhase();

    ButtonGroup* group_ = nullptr;
    std::array<Button*, kMemberCount> members_{};
    std::array<std::unique_ptr<ClickEnd>, 2> arrow_click_ends_;

    SoundProxy* lap_click_ = nullptr;
    SoundProxy* lap_buzz_ = nullptr;
    SoundPair* ambient_ = nullptr;
    SoundProxy* ok_click_ = nullptr;
    SoundProxy* sign_up_ = nullptr;
    SoundProxy* sign_down_ = nullptr;
    SoundProxy* welcome_ = nullptr;
    SoundProxy* track_intro_ = nullptr;
    SoundProxy* racers_intro_ = nullptr;
    SoundProxy* name_prompt_ = nullptr;
    SoundProxy* name_missing_ = nullptr;
    SoundProxy* track_hint_ = nullptr;
    SoundProxy* racers_hint_ = nullptr;
    SoundProxy* mode_intro_ = nullptr;
    SoundProxy* no_track_chosen_ = nullptr;
    SoundProxy* render_start_ = nullptr;
    SoundProxy* render_end_ = nullptr;
    SpriteProxy* ok_sprite_ = nullptr;
    SpriteProxy* track_sign_ = nullptr;
    SpriteProxy* mode_sign_ = nullptr;
    ImageProxy* one_racer_box_ = nullptr;
    ImageProxy* two_racer_box_ = nullptr;
    ImageProxy* left_overlay_ = nullptr;
    ImageProxy* black_background_ = nullptr;
    ImageProxy* no_track_ = nullptr;
    ImageProxy* four_arrows_ = nullptr;
    ImageProxy* two_arrows_ = nullptr;
    ImageProxy* name_prompt_picture_ = nullptr;
    ImageProxy* ok_sign_ = nullptr;
    std::array<ImageProxy*, 2> track_highlights_{};
    ShortPtrList<ImageProxy> portraits_;
    std::array<TextProxy*, 2> arches_{};
    TextProxy* first_sign_ = nullptr;
    TextProxy* name_field_ = nullptr;
    TextProxy* lap_text_ = nullptr;
    std::array<TextProxy*, 2> track_names_{};
    TimerProxy* cursor_timer_ = nullptr;
    std::array<CycleTimer*, 2> bound_timers_{};
    CycleTimer* arrow_flash_ = nullptr;
    CycleTimer* render_timer_ = nullptr;
    std::array<CanvasProxy*, 2> car_windows_{};
    std::array<CanvasProxy*, 2> windows_{};
    std::array<std::array<TextProxy*, 4>, 2> stats_{};

    std::unique_ptr<RacerChoice> racers_;
    CarPicturePreRender pictures_{*this};

    SetupChoice pending_ = kChoiceTrack;
    SoundProxy* hint_ = nullptr;
    BackAction back_action_ = BackAction::kToHub;
    bool going_back_ = false;
    // The welcome, the mode's, the track's, and the racers' (versus, and
    // the other modes).
    bool welcome_played_ = false;
    bool mode_intro_played_ = false;
    bool track_intro_played_ = false;
    bool versus_intro_played_ = false;
    bool racers_intro_played_ = false;
    uint16_t mode_sign_sequence_ = kSignUp;
    uint16_t track_sign_sequence_ = kSignDown;
    int16_t page_start_ = 0;
    uint32_t last_click_ms_ = 0;
    int16_t last_window_ = -1;
    int16_t lap_count_ = kFirstLaps;
};

}  // namespace vardo
