#pragma once
// The hub ("scr_8xn1"), where a signed-in player comes back between
// activities: eight buttons in one group lead to the race setup, the track
// layouts (after the layout movie), the garage and the trophy building, back
// to the sign-in, to help, to the narrator's character movies and to the
// blimp, which replays the race's interlude once a race has been run.
//
// The narrator speaks each button's name: a newly typed player hears the
// first-visit speeches as the pointer enters a button, until help is used;
// everyone else hears the later ones in help's preview. On arrival the
// narrator greets the player once a run (the first opening movie for a new
// name, the second for a returning player), thanks the players back from a
// race, and then names the record they set; otherwise idle movies come at
// random. The narrator's resting picture is the first opening movie, which
// every spoken button name hides while it plays.
//
// While the hub lives the context manager reads streamed movies without
// read-ahead; its going also clears the document's name-typed flag.

#include <array>
#include <cstdint>

#include "engine/runtime/core/chance_generator.h"
#include "title/framework/screens/screen_base.h"

namespace vardo {

class ButtonGroup;
class CycleTimer;
class ImageProxy;
class MovieProxy;
class RecurrentScheduler;
class SoundPair;
class SoundProxy;
class SpriteProxy;
class TimerProxy;

class HubScreen final : public ScreenBase {
public:
    static constexpr const char* kScreenName = "scr_8xn1";
    static constexpr const char* kSignInScreenName = "scr_8xp1";
    static constexpr const char* kRaceSetupScreenName = "scr_8x12";
    static constexpr const char* kLoadTrackScreenName = "scr_8x11";
    static constexpr const char* kGarageScreenName = "scr_8x21";
    static constexpr const char* kTrophyRoomScreenName = "scr_8x40";
    static constexpr const char* kInterstitialScreenName = "scr_8x50";
    // The screens a race comes back through.
    static constexpr const char* kRaceScreenName = "scr_8x10";

    static constexpr const char* kBackgroundName = "img_8xn1_background";
    static constexpr const char* kOpening1Name = "mov_8xn1_Opening1";
    static constexpr const char* kOpening2Name = "mov_8xn1_Opening2";
    static constexpr const char* kThanks1Name = "mov_8xn1_thanks1";
    static constexpr const char* kThanks2Name = "mov_8xn1_thanks2";
    static constexpr const char* kLayoutMovieName = "mov_8xn1_Layout";
    static constexpr const char* kIdleSpriteName = "mov_8xn1_Rec_8";
    static constexpr const char* kRecurrentTimerName = "tmr_8x00_Recurrents";
    static constexpr const char* kBlimpTimerName = "tmr_8xn1_blimp";
    static constexpr const char* kBlimpImageName = "img_8xn1_blimp";
    static constexpr const char* kPressImageName = "img_8xn1_press";
    static constexpr const char* kNarrationName = "mov_8xn1_sv015";
    static constexpr const char* kAmbientFirstName = "snd_8xn1sa001all";
    static constexpr const char* kAmbientSecondName = "snd_8xn1sa002all";
    // Before any race, after a close finish, after a clear one; the fourth
    // is bound and never played.
    static constexpr const char* kBlimpRemarkName = "snd_sv_020";
    static constexpr const char* kCloseFinishName = "snd_sv_021";
    static constexpr const char* kClearFinishName = "snd_sv_022";
    static constexpr const char* kUnplayedRemarkName = "snd_sv_023";

    // The record movies by record kind: 1 top ten, 2 fastest race, 3
    // longest race, 4 most crashes, 5 fastest average speed.
    static constexpr std::array<const char*, 5> kRecordMovieNames = {
        "mov_8xn1_topTen", "mov_8xn1_fastestRace", "mov_8xn1_longestRace", "mov_8xn1_mostCrashes",
        "mov_8xn1_fastestAvgSpeed"};
    static constexpr std::array<const char*, 4> kCharacterMovieNames = {
        "mov_8xn1aa050all_JoeEye", "mov_8xn1aa051all_JoeTap", "mov_8xn1aa052all_JoeFinger",
        "mov_8xn1aa053all_JoeSpin"};
    // The idle movies, in the order they are added.
    static constexpr std::array<const char*, 17> kIdleMovieNames = {
        "mov_8xn1_Rec_40", "mov_8xn1_Rec_4",  "mov_8xn1_Rec_38", "mov_8xn1_Rec_6",  "mov_8xn1_Rec_42",
        "mov_8xn1_Rec_9",  "mov_8xn1_Rec_10", "mov_8xn1_Rec_36", "mov_8xn1_Rec_13", "mov_8xn1_Rec_35",
        "mov_8xn1_Rec_37", "mov_8xn1_Rec_11", "mov_8xn1_Rec_39", "mov_8xn1_Rec_12", "mov_8xn1_Rec_41",
        "mov_8xn1_Rec_7",  "mov_8xn1_Rec_43"};
    static constexpr int32_t kIdleLevel = 2;

    // The group's members, by index.
    enum Member : int16_t {
        kRaceMember = 0,
        kReturnMember = 1,
        kHelpMember = 2,
        kLayoutMember = 3,
        kTechMember = 4,
        kPressMember = 5,
        kCharacterMember = 6,
        kBlimpMember = 7,
    };
    static constexpr int kMemberCount = 8;
    struct MemberNames {
        // None for the return and help buttons, which are the screen base's.
        const char* hotspot;
        const char* rollover;
        const char* first_speech;
        const char* later_speech;
    };
    static constexpr std::array<MemberNames, kMemberCount> kMembers = {{
        {"hsp_8xn1_race", "img_8xn1_hlite_race", "mov_8xn1_sv002", "mov_8xn1_sv009"},
        {nullptr, nullptr, "mov_8xn1_sv005", "mov_8xn1_sv012"},
        {nullptr, nullptr, "mov_8xn1_sv006", "mov_8xn1_sv013"},
        {"hsp_8xn1_layout", "img_8xn1_hlite_layout", "mov_8xn1_sv001", "mov_8xn1_sv008"},
        {"hsp_8xn1_tech", "img_8xn1_hlite_tech", "mov_8xn1_sv003", "mov_8xn1_sv010"},
        {"hsp_8xn1_press", "img_8xn1_hlite_press", "mov_8xn1_sv004", "mov_8xn1_sv011"},
        {"hsp_8xn1_joe", nullptr, nullptr, nullptr},
        {"hsp_8xn1_blimp", "mov_8xn1_BlimpLight", "mov_8xn1_sv007", "mov_8xn1_sv014"},
    }};
    // The main buttons, in the order their highlights blink; and the
    // members whose pointer keeps the blink from starting again.
    static constexpr std::array<Member, 4> kMainMembers = {kLayoutMember, kRaceMember, kTechMember, kPressMember};
    static constexpr std::array<Member, 7> kBlinkWatchedMembers = {
        kLayoutMember, kRaceMember, kTechMember, kPressMember, kReturnMember, kHelpMember, kBlimpMember};
    // Each half of the blink.
    static constexpr double kBlinkSeconds = 0.5;

    // The blimp bobs between these heights, one pixel a tick of its timer.
    static constexpr int32_t kBlimpTop = -5;
    static constexpr int32_t kBlimpBottom = 5;

    // The idle movies' draws come from the generator given.
    explicit HubScreen(RootDocument& document, ChanceGenerator& chance = ChanceGenerator::Process());
    ~HubScreen() override;

    // The layout movie, the idle sprite, the members, the blimp and the
    // press building show; a newly typed player's members speak as the
    // pointer enters them; the narrator's picture shows.
    bool OnEnter() override;
    // The blimp bobs, the idle sprite plays, input comes, the narrator
    // speaks on arrival and the ambient sound plays.
    void OnDisplayed() override;
    // What the narrator says on arrival.
    void PlayArrivalClip();
    // A click cuts an opening movie short; any input, a thanks or record
    // movie or a remark.
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // Back to the sign-in.
    void GoBack() override;

    // The click callbacks.
    void OnRaceClicked();
    void OnLayoutClicked();
    void OnCharacterClicked();
    void OnBlimpClicked();
    void OnHelpClicked();
    // The members' later-visit speeches.
    void UseLaterVisitSpeech();
    // One step of the blimp; a blimp placed outside its heights is first
    // brought to the nearer one, so that it bobs.
    void MoveBlimp();

    ButtonGroup& Group() const { return *group_; }
    RecurrentScheduler& Scheduler() const { return *scheduler_; }
    bool UsesFirstVisitSpeech() const { return first_visit_; }
    int16_t CharacterIndex() const { return character_index_; }
    bool BlimpMovingUp() const { return blimp_moving_up_; }
    CycleTimer& FirstBlinkTimer() const { return *blink_on_timer_; }
    CycleTimer& SecondBlinkTimer() const { return *blink_off_timer_; }

private:
    void OnReturnClicked();
    // thanks1 for record kinds 0, 6, 7 and 8, thanks2 for the others.
    MovieProxy* ThanksMovie() const;
    // None for a kind without a record.
    MovieProxy* RecordMovie() const;
    bool IsRecordMovie(const NameRecord* source) const;
    bool IsCharacterMovie(const NameRecord* source) const;
    bool IsNarratorSound(const NameRecord* source) const;
    bool CameBackFromARace() const;
    // The narrator rests again and the idle movies come.
    void BackToRest();
    void OnFirstBlinkTick();
    void OnSecondBlinkTick();

    MovieProxy* opening1_ = nullptr;
    MovieProxy* opening2_ = nullptr;
    std::array<MovieProxy*, kRecordMovieNames.size()> record_movies_{};
    MovieProxy* thanks1_ = nullptr;
    MovieProxy* thanks2_ = nullptr;
    MovieProxy* layout_movie_ = nullptr;
    SpriteProxy* idle_sprite_ = nullptr;
    std::array<MovieProxy*, kCharacterMovieNames.size()> character_movies_{};
    RecurrentScheduler* scheduler_ = nullptr;
    TimerProxy* blimp_timer_ = nullptr;
    CycleTimer* blink_on_timer_ = nullptr;
    CycleTimer* blink_off_timer_ = nullptr;
    ImageProxy* blimp_ = nullptr;
    ImageProxy* press_ = nullptr;
    ButtonGroup* group_ = nullptr;
    std::array<Button*, kMemberCount> members_{};
    SoundPair* ambient_ = nullptr;
    SoundProxy* blimp_remark_ = nullptr;
    SoundProxy* close_finish_ = nullptr;
    SoundProxy* clear_finish_ = nullptr;
    SoundProxy* unplayed_remark_ = nullptr;
    bool first_visit_ = false;
    int16_t character_index_ = 0;
    bool blimp_moving_up_ = true;
};

}  // namespace vardo
