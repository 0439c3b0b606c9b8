#pragma once
// The trophy room ("scr_8x40"), reached from the hub: the records of
// Awards.ini on three boards in one window (the top ten in two halves of
// five rows, the last race's headline, and the four awards in turn, paged
// with the arrows), four trophies on a shelf, lit for the awards the
// current player holds (a press on a lit one plays its speech), and a door
// to the press room that opens while the pointer rests on it, with the
// gears turning behind it. The first visit of a run plays the opening under
// the interrupt cover; later visits start the ambient sound and the idle
// movies at once.
//
// The awards file is read once, as the room is built. The award shown
// keeps its place while the other boards show.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/runtime/core/chance_generator.h"
#include "title/framework/screens/screen_base.h"
#include "title/screens/trophy/trophy_awards.h"

namespace vardo {

class ButtonGroup;
class HotspotProxy;
class ImageProxy;
class MovieProxy;
class RecurrentScheduler;
class ScreenLinkHotspot;
class SoundPair;
class SoundProxy;
class SpriteProxy;
class TextProxy;

class TrophyRoomScreen final : public ScreenBase {
public:
    static constexpr const char* kScreenName = "scr_8x40";
    static constexpr const char* kPressRoomScreenName = "scr_8x41";

    static constexpr const char* kBackgroundName = "img_8x40gb001all";
    static constexpr const char* kWindowFrameName = "img_8x40_window";
    static constexpr const char* kArrowPanelName = "img_8x40_arrows";
    static constexpr const char* kTopTenBoardName = "img_8x40_topTen";
    static constexpr const char* kHeadlinePictureName = "img_8x40_headlines1";
    static constexpr const char* kOpeningName = "mov_8x40_opening";
    static constexpr const char* kDoorOpenName = "mov_8x40_doorOpen";
    static constexpr const char* kDoorCloseName = "mov_8x40_doorClose";
    static constexpr const char* kGearsName = "mov_8x40_gears";
    static constexpr const char* kAmbientName = "snd_8x40sb001all_bkgndSound";
    static constexpr const char* kHelpSpeechName = "snd_8x40sv007";
    static constexpr const char* kArrowSoundName = "snd_8x40_Arrow";
    static constexpr const char* kWaitCoverName = "hsp_8x40_ScreenWaitCover";
    static constexpr const char* kDoorName = "hsp_8x40_pressesRoom";
    static constexpr const char* kRecurrentTimerName = "tmr_8x00_Recurrents";
    // The fastest-speed movie plays only for the record's holder.
    static constexpr std::array<const char*, 4> kIdleMovieNames = {
        "mov_8x40_recurrent_1", "mov_8x40_recurrent_2", "mov_8x40_recurrent_3", "mov_8x40_recurrent_4"};
    static constexpr size_t kFastestSpeedIdleMovie = 1;
    static constexpr size_t kReturnIdleMovie = 3;
    static constexpr int32_t kIdleLevel = 0;

    // The top ten's texts: a row's name and its speed, five rows at a time.
    static constexpr int kShownRows = 5;
    static constexpr std::array<const char*, kShownRows> kRowNameTextNames = {
        "text_8x40_name0", "text_8x40_name1", "text_8x40_name2", "text_8x40_name3", "text_8x40_name4"};
    static constexpr std::array<const char*, kShownRows> kRowSpeedTextNames = {
        "text_8x40_mph0", "text_8x40_mph1", "text_8x40_mph2", "text_8x40_mph3", "text_8x40_mph4"};
    // The award and headline texts; the first serves two awards and the
    // headline.
    static constexpr const char* kFont2TextName = "text_8x40_font2Name";
    static constexpr const char* kFont40TextName = "text_8x40_font40Name";
    static constexpr const char* kFont8TextName = "text_8x40_font8Name";

    // The text actor's horizontal alignments.
    static constexpr int16_t kLeftAligned = 604;
    static constexpr int16_t kCentred = 606;

    // Where a holder's name is written on a board.
    struct Placement {
        const char* text;
        int32_t x;
        int32_t y;
        bool left_aligned;
    };
    static constexpr Placement kHeadlinePlacement = {kFont2TextName, 197, 191, false};

    // An award's media, by TrophyAward.
    struct AwardNames {
        const char* lit_trophy;
        const char* dark_trophy;
        const char* trophy_hotspot;
        const char* speech;
        const char* picture;
        Placement placement;
    };
    static constexpr std::array<AwardNames, kTrophyAwardCount> kAwards = {{
        {"img_8x40_trph_longest", "img_8x40gg030all_longestDark", "hsp_8x40_longestRace", "snd_8x40sv004",
         "img_8x40_img_longest", {kFont2TextName, 201, 68, true}},
        {"img_8x40_trph_fastestSpeed", "img_8x40gg031all_fastestSpeedDark", "hsp_8x40_fastestSpeed",
         "snd_8x40sv002", "img_8x40_img_fastestSpeed", {kFont40TextName, 210, 150, false}},
        {"img_8x40_trph_fastestFinish", "img_8x40gg032all_fastestFinishDark", "hsp_8x40_fastestFinish",
         "snd_8x40sv003", "img_8x40_img_fastestFinish", {kFont2TextName, 202, 200, false}},
        {"img_8x40_trph_mostCrashes", "img_8x40gg033all_mostCrashesDark", "hsp_8x40_mostCrashes", "snd_8x40sv005",
         "img_8x40_img_mostCrashes", {kFont8TextName, 210, 203, false}},
    }};
    // The order the trophies are lit in as the room is entered.
    static constexpr std::array<TrophyAward, kTrophyAwardCount> kShelfOrder = {
        kLongestRaceTrophy, kFastestFinishTrophy, kFastestSpeedTrophy, kMostCrashesTrophy};

    // What the window shows; none before the room is entered.
    enum Window : int32_t { kTopTenWindow = 0, kHeadlinesWindow = 1, kAwardsWindow = 2, kNoWindow = 3 };

    // The group's members, by index.
    enum Member : int16_t {
        kReturnMember = 0,
        kHelpMember = 1,
        kTopTenMember = 2,
        kHeadlinesMember = 3,
        kAwardsMember = 4,
        kLeftMember = 5,
        kRightMember = 6,
    };
    static constexpr int kMemberCount = 7;
    // The return and help buttons are the screen base's.
    struct MemberNames {
        const char* hotspot;
        const char* rollover;  // none for the arrows
        const char* pressed_image;
    };
    static constexpr std::array<MemberNames, kMemberCount> kMembers = {{
        {ScreenBase::kReturnButtonName, nullptr, nullptr},
        {ScreenBase::kHelpButtonName, nullptr, nullptr},
        {"hsp_8x40_top10", "mov_8x40_top10Hlite", "img_8x40_top10Hilite"},
        {"hsp_8x40_headlines", "mov_8x40_headlinesHlite", "img_8x40_HeadlinesHilite"},
        {"hsp_8x40_awards", "mov_8x40_awardsHlite", "img_8x40_awardsHilite"},
        {"hsp_8x40_left", nullptr, "img_8x40_leftHilite"},
        {"hsp_8x40_right", nullptr, "img_8x40_rightHilite"},
    }};

    // The idle movies' draws come from the generator given.
    explicit TrophyRoomScreen(RootDocument& document, ChanceGenerator& chance = ChanceGenerator::Process());
    ~TrophyRoomScreen() override;

    // Reads the awards file (made with the default holders when missing)
    // for the current player.
    void ReadAwards();

    // The door at rest, the trophies lit or dark, the opening on a first
    // visit, the members and the door taking the mouse, and the top ten.
    bool OnEnter() override;
    // The opening on the first visit of a run; otherwise the ambient sound
    // and the idle movies.
    void OnDisplayed() override;
    // A click cuts the opening, or else help's speech, short.
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // The window buttons' callbacks; each does nothing when its board
    // shows already.
    void ShowTopTen();
    void ShowHeadlines();
    void ShowAwards();
    void HideTopTen();
    void HideHeadlines();
    void HideAwards();
    // The arrows: the other half of the top ten, or the next or previous
    // award (round the four).
    void PageLeft();
    void PageRight();
    // The ten texts show the other five rows.
    void FlipTopTenHalf();
    void OnHelpClicked();

    const TrophyAwards& Awards() const { return awards_; }
    int32_t ShownWindow() const { return window_; }
    int32_t TopTenHalf() const { return top_ten_half_; }
    TrophyAward CurrentAward() const { return award_; }
    ButtonGroup& Group() const { return *group_; }
    RecurrentScheduler& Scheduler() const { return *scheduler_; }

private:
    struct ShownPlacement {
        TextProxy* text = nullptr;
        Placement place{};
        std::string name;
    };

    void OnReturnClicked();
    void EnableArrows(bool on);
    void SetTopTenTexts(int first_row);
    void ShowTopTenTexts(bool on);
    // The placement's text becomes the current one, placed and named.
    void ShowPlacement(const ShownPlacement& placement);
    void HideCurrentText();
    void StepAward(int step);
    bool IsSpeech(const NameRecord* source) const;
    // The lit trophy's award whose hotspot is the source; -1 for another.
    int LitTrophyAt(const NameRecord* source) const;
    // After the opening: the idle movies and the ambient sound.
    void OpeningOver();
    TextProxy* TextNamed(const char* name) const;

    TrophyAwards awards_;
    int32_t window_ = kNoWindow;
    int32_t top_ten_half_ = 0;
    TrophyAward award_ = kLongestRaceTrophy;

    ImageProxy* window_frame_ = nullptr;
    ImageProxy* arrow_panel_ = nullptr;
    ImageProxy* top_ten_board_ = nullptr;
    std::array<ImageProxy*, kTrophyAwardCount> lit_trophies_{};
    std::array<ImageProxy*, kTrophyAwardCount> dark_trophies_{};
    ImageProxy* headline_picture_ = nullptr;
    ShownPlacement headline_;
    std::array<ImageProxy*, kTrophyAwardCount> award_pictures_{};
    std::array<ShownPlacement, kTrophyAwardCount> award_placements_{};
    MovieProxy* opening_ = nullptr;
    MovieProxy* door_open_ = nullptr;
    MovieProxy* door_close_ = nullptr;
    SpriteProxy* gears_ = nullptr;
    SoundPair* ambient_ = nullptr;
    std::array<SoundProxy*, kTrophyAwardCount> speeches_{};
    SoundProxy* help_speech_ = nullptr;
    SoundProxy* arrow_sound_ = nullptr;
    HotspotProxy* wait_cover_ = nullptr;
    ButtonGroup* group_ = nullptr;
    std::array<Button*, kMemberCount> members_{};
    ScreenLinkHotspot* door_ = nullptr;
    std::array<HotspotProxy*, kTrophyAwardCount> trophy_hotspots_{};
    std::array<TextProxy*, kShownRows> row_names_{};
    std::array<TextProxy*, kShownRows> row_speeds_{};
    std::array<TextProxy*, 3> award_texts_{};
    TextProxy* current_text_ = nullptr;
    RecurrentScheduler* scheduler_ = nullptr;
};

}  // namespace vardo
