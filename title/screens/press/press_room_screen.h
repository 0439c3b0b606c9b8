#pragma once
// The press room ("scr_8x41"), behind the trophy room's door: a printing
// press with five categories of pages (cars, track, news, the brand and
// trophies), paged with two arrows and printed with the print button. A
// page is a picture for the screen and one for the printer, over which the
// room places the player's name, the crash count and a car or track
// picture, where the page's layout says.
//
// Which news and trophy pages exist is decided once, as the room is built,
// from Awards.ini, the last race's result and the tracks the player has
// built. Each category keeps the page last seen, so coming back to it shows
// that page again.
//
// The pictures: car and opponent pictures (.msp) and track pictures (.map,
// .ma2) are loaded into full-size canvases and halved through the easel
// for the screen. A print gathers the page's actors on the print stage and
// prints that stage; the stage keeps them until the next print.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "easel/protocol/easel_dispatch.h"
#include "engine/runtime/script/script_function.h"
#include "engine/runtime/core/chance_generator.h"
#include "title/framework/base/short_ptr_list.h"
#include "title/framework/scene/media_parts.h"
#include "title/framework/screens/screen_base.h"
#include "title/screens/press/press_page_catalogue.h"

namespace vardo {

class ActorProxy;
class ButtonGroup;
class CanvasProxy;
class CycleTimer;
class DrawingCanvasProxy;
class HotspotProxy;
class ImageProxy;
class MovieProxy;
class PrinterProxy;
class RecurrentScheduler;
class SoundPair;
class SoundProxy;
class SpriteProxy;
class StageProxy;
class TextProxy;

// Where a page's name and picture go; the texts are the room's.
struct PressPageLayout {
    PressPageLayout(bool name, bool picture, bool question, bool number)
        : name(name), picture(picture), question(question), number(number) {}
    void SetPicturePlaces(int32_t print_x, int32_t print_y, int32_t screen_x, int32_t screen_y);
    void SetNameTexts(int32_t print_x, int32_t print_y, int32_t screen_x, int32_t screen_y, bool left_align,
                      TextProxy* print_text, TextProxy* screen_text);

    bool name;
    bool picture;
    bool question;
    bool number;
    bool left_aligned = false;
    TextProxy* print_name = nullptr;
    TextProxy* screen_name = nullptr;
    PressPlace picture_print;
    PressPlace picture_screen;
    PressPlace name_print;
    PressPlace name_screen;
};

class PressRoomScreen final : public ScreenBase {
public:
    static constexpr const char* kScreenName = "scr_8x41";
    static constexpr const char* kTrophyRoomScreenName = "scr_8x40";
    static constexpr const char* kBackgroundName = "img_8x41gb001all";

    static constexpr const char* kDefaultPictureName = "img_8x41_defaultImage";
    static constexpr std::array<const char*, 7> kNameTextNames = {
        "text_8x41_name3", "text_8x41_name4", "text_8x41_midName4", "text_8x41_name5",
        "text_8x41_name6", "text_8x41_name7", "text_8x41_bigName4"};
    static constexpr const char* kPrintNumberName = "text_8x41_number";
    static constexpr const char* kScreenNumberName = "text_8x41_displayNumber";
    static constexpr const char* kPrinterName = "prt_8x41_Printer";
    static constexpr const char* kPrintStageName = "stg_8x41_ImagePrintStage";
    static constexpr const char* kCarStageName = "stg_8x41_CarPrintStage";
    static constexpr const char* kCarsPanelName = "img_8x41gg649lang";
    static constexpr const char* kCarsPrintPanelName = "img_8x41gg648lang";
    static constexpr std::array<const char*, 4> kStatisticsTextNames = {
        "text_8x41_durability", "text_8x41_acceleration", "text_8x41_topspeed", "text_8x41_handling"};
    static constexpr const char* kHandleName = "mov_8x41_handle";
    static constexpr const char* kAmbientFirstName = "snd_8x41sa001all";
    static constexpr const char* kAmbientSecondName = "snd_8x41sa002all";
    static constexpr const char* kIntroName = "snd_8x41sv001";
    static constexpr const char* kArrowSoundName = "snd_8x41_Arrow";
    static constexpr const char* kWaitCoverName = "hsp_8x41_ScreenWaitCover";
    static constexpr const char* kGroupNarrationName = "snd_8x41sv002";
    static constexpr const char* kHelpSpeechName = "snd_8x41sv013";
    static constexpr std::array<const char*, 2> kArrowHighlightNames = {"mov_8x41_leftHlite", "mov_8x41_rightHlite"};
    static constexpr const char* kRecurrentTimerName = "tmr_8x00_Recurrents";
    static constexpr std::array<const char*, 4> kIdleMovieNames = {"mov_8x41_rec5", "mov_8x41_rec6", "mov_8x41_rec7",
                                                                   "mov_8x41_rec8"};
    static constexpr int32_t kIdleLevel = 1;

    // The canvases.
    static constexpr const char* kFullDrawingCanvasName = "cvs_8x41_FullDrawingCanvas";
    static constexpr const char* kFullDrawingTrackName = "cvs_8x41_FullDrawingTrack";
    static constexpr const char* kDoubleDrawingCanvasName = "cvs_8x41_DoubleDrawingCanvas";
    static constexpr const char* kDoubleDrawingTrackName = "cvs_8x41_DoubleDrawingTrack";
    static constexpr const char* kFullCanvasName = "cvs_8x41_FullCanvas";
    static constexpr const char* kHalfCarName = "cvs_8x41_HalfRacerCanvas";
    static constexpr const char* kHalfCarPrintName = "cvs_8x41_HalfRacerPrintCanvas";
    static constexpr const char* kHalfOpponentName = "cvs_8x41_HalfOpponentCanvas";
    static constexpr const char* kHalfOpponentPrintName = "cvs_8x41_HalfOpponentPrintCanvas";
    static constexpr const char* kFullTrackName = "cvs_8x41_FullTrack";
    static constexpr const char* kHalfTrackName = "cvs_8x41_HalfTrack";
    static constexpr const char* kDoubleTrackName = "cvs_8x41_DoubleTrack";
    static constexpr const char* kDoubleCanvasName = "cvs_8x41_DoubleCanvas";

    // The text actor's horizontal alignments.
    static constexpr int16_t kLeftAligned = 604;
    static constexpr int16_t kCentred = 606;
    // The crash count is shown within this many characters.
    static constexpr size_t kLongestCrashCount = 9;

    // The browsers' codes.
    enum BrowseCode : int32_t { kPrevious = 8, kNext = 9, kCurrent = 10, kLast = 11, kFirst = 12 };

    // The group's members, by index.
    enum Member : int16_t {
        kReturnMember = 0,
        kHelpMember = 1,
        kCarsMember = 2,
        kTrackMember = 3,
        kNewsMember = 4,
        kBrandMember = 5,
        kTrophiesMember = 6,
        kPrintMember = 7,
        kLeftMember = 8,
        kRightMember = 9,
    };
    static constexpr int kMemberCount = 10;
    struct MemberNames {
        const char* hotspot;
        const char* rollover;
        const char* clip;
        const char* speech;
        const char* disabled_image;
    };
    static constexpr std::array<MemberNames, kMemberCount> kMembers = {{
        {ScreenBase::kReturnButtonName, nullptr, nullptr, nullptr, nullptr},
        {ScreenBase::kHelpButtonName, nullptr, nullptr, "snd_8x41sv013", nullptr},
        {"hsp_8x41_racer", "img_8x41_racer", "snd_8x41su001all_Cars", "snd_8x41sv003", nullptr},
        {"hsp_8x41_track", "img_8x41_track", "snd_8x41su004all_Track", "snd_8x41sv004", nullptr},
        {"hsp_8x41_newspaper", "img_8x41_newspaper", "snd_8x41su003all_News", "snd_8x41sv005", nullptr},
        {"hsp_8x41_vardo", "img_8x41_vardo", "snd_8x41su002all_Vardo", "snd_8x41sv006", nullptr},
        {"hsp_8x41_trophy", "img_8x41_trophy", "snd_8x41su005all_Trophies", "snd_8x41sv007", nullptr},
        {"hsp_8x41_print", "img_8x41_printHlite", "snd_8x41su006all_Print", "snd_8x41sv011", nullptr},
        {"hsp_8x41_left", "img_8x41gg011all_leftHighlight", "snd_8x41_Arrow", "snd_8x41sv009", "img_8x41_left"},
        {"hsp_8x41_right", "img_8x41gg012all_rightHighlight", "snd_8x41_Arrow", "snd_8x41sv010", "img_8x41_right"},
    }};
    // The members that blink, and whose roll-overs help hides.
    static constexpr std::array<Member, 7> kBlinkingMembers = {kCarsMember,    kTrackMember, kNewsMember, kBrandMember,
                                                               kTrophiesMember, kLeftMember,  kRightMember};
    // The blink timer's moments, in seconds from its start.
    static constexpr std::array<double, 9> kBlinkMoments = {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5};

    // The idle movies' draws come from `chance`; the easel is reached
    // through `easel` (a test's recorder in place of the easel's entry).
    explicit PressRoomScreen(RootDocument& document, ChanceGenerator& chance = ChanceGenerator::Process(),
                             BuiltinFunction easel = EaselDispatch);
    ~PressRoomScreen() override;

    // The records the current player holds and the crash count.
    void ReadAwards();

    bool OnEnter() override;
    void OnDisplayed() override;
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // Back to the trophy room.
    void GoBack() override;

    void ShowCars();
    void ShowTrack();
    void ShowNews();
    void ShowBrand();
    void ShowTrophies();
    void PageLeft();
    void PageRight();
    void OnHelpClicked();
    void OnBlinkTick();

    // ---- The pictures ----
    void SetUpPictureCanvases();
    void BrowseCars(int32_t code);
    void BrowseOpponents(int32_t code);
    void BrowseTracks(int32_t code);
    void ComposeCarPicture();
    void ComposeOpponentPicture();
    void ComposeTrackPicture();
    void LoadTrackPrintPicture();
    void AddToPrintStage(StageProxy& stage, ActorProxy* proxy);
    void ClearPrintStage(StageProxy& stage);
    void PrintPage();

    // ---- What the room holds ----
    const std::array<bool, kPressRecordCount>& Held() const { return conditions_.held; }
    const std::string& CrashCount() const { return crash_count_; }
    PressCategory ActiveCategory() const { return active_category_; }
    bool HasActivePages() const { return active_ != nullptr; }
    // The display pictures' names of a category, in list order, and the page
    // its cursor is on (-1 for none).
    std::vector<std::string> PageNames(PressCategory category) const;
    int16_t PageOf(PressCategory category) const;
    int16_t CurrentCar() const { return current_car_; }
    int16_t CurrentOpponent() const { return current_opponent_; }
    int16_t CurrentTrack() const { return current_track_; }
    ButtonGroup& Group() const { return *group_; }
    RecurrentScheduler& Scheduler() const { return *scheduler_; }
    CycleTimer& BlinkTimer() const { return *blink_timer_; }

private:
    // A category's three parallel lists, their cursors moving together;
    // the cars have no layouts.
    struct PageLists {
        ShortPtrList<ActorProxy> display;
        ShortPtrList<ActorProxy> print;
        ShortPtrList<PressPageLayout> layouts;

        int16_t Count() const { return display.Count(); }
        int16_t Cursor() const { return display.Cursor(); }
        void SetCursor(int16_t page);
        PressPageLayout* Layout() const { return layouts.Current(); }
    };

    PageLists& ListsOf(PressCategory category);
    const PageLists* ListsOf(PressCategory category) const;
    void BuildCatalogue();
    void AddPages(PressCategory category);
    TextProxy* NameText(const char* name) const;

    void OnReturnClicked();
    void ChooseCategory(PressCategory category, Member member);
    void HideActivePage(bool category_change);
    void ShowName(const PressPageLayout& layout);
    // The name as a layout shows it: a "?" only on a question page.
    std::string NameFor(const PressPageLayout& layout) const;
    void ShowCurrentPage();
    void TurnPage(int step);
    void TurnTrackPage(int step);
    void HideBlinkingRollovers();
    void EndNarration();
    bool IsButtonSpeech(const NameRecord* source) const;
    // The full canvas shows the current car again (for a news or trophy
    // print after the brand pages).
    void ReloadCarPicture();
    void HalvePicture(DrawingCanvasProxy& easel, int32_t colour, CanvasProxy& full, CanvasProxy* half,
                      CanvasProxy* half_print, int32_t x, int32_t y);
    void ShowStatistics(int16_t index);

    // The buttons' speeches end the narration; their ends go to the
    // buttons, which tell this.
    struct SpeechListener final : MediaListener {
        explicit SpeechListener(PressRoomScreen& room) : room(room) {}
        void OnMediaStarted() override {}
        void OnMediaEnded(TitleEvent /*end*/) override { room.EndNarration(); }
        PressRoomScreen& room;
    };

    BuiltinFunction easel_dispatch_;
    SpeechListener speech_listener_{*this};
    PressConditions conditions_;
    std::string crash_count_ = "1";

    ImageProxy* default_picture_ = nullptr;
    std::array<TextProxy*, kNameTextNames.size()> name_texts_{};
    TextProxy* print_number_ = nullptr;
    TextProxy* screen_number_ = nullptr;
    PrinterProxy* printer_ = nullptr;
    StageProxy* print_stage_ = nullptr;
    StageProxy* car_stage_ = nullptr;
    ImageProxy* cars_panel_ = nullptr;
    ImageProxy* cars_print_panel_ = nullptr;
    std::array<TextProxy*, kStatisticsTextNames.size()> statistics_{};

    DrawingCanvasProxy* full_drawing_canvas_ = nullptr;
    DrawingCanvasProxy* full_drawing_track_ = nullptr;
    DrawingCanvasProxy* double_drawing_canvas_ = nullptr;
    DrawingCanvasProxy* double_drawing_track_ = nullptr;
    CanvasProxy* full_canvas_ = nullptr;
    CanvasProxy* half_car_ = nullptr;
    CanvasProxy* half_car_print_ = nullptr;
    CanvasProxy* half_opponent_ = nullptr;
    CanvasProxy* half_opponent_print_ = nullptr;
    CanvasProxy* full_track_ = nullptr;
    CanvasProxy* half_track_ = nullptr;
    CanvasProxy* double_track_ = nullptr;
    CanvasProxy* double_canvas_ = nullptr;

    PageLists cars_;
    PageLists track_;
    PageLists news_;
    PageLists brand_;
    PageLists trophies_;
    PageLists* active_ = nullptr;
    PressCategory active_category_ = kNoPressCategory;
    TextProxy* current_text_ = nullptr;
    ShortPtrList<ActorProxy> print_stage_list_;

    int16_t current_car_ = 0;
    int16_t current_opponent_ = 0;
    int16_t current_track_ = 0;

    MovieProxy* handle_ = nullptr;
    SoundPair* ambient_ = nullptr;
    SoundProxy* intro_ = nullptr;
    SoundProxy* arrow_sound_ = nullptr;
    HotspotProxy* wait_cover_ = nullptr;
    SoundProxy* group_narration_ = nullptr;
    ButtonGroup* group_ = nullptr;
    std::array<Button*, kMemberCount> members_{};
    std::array<SoundProxy*, kMemberCount> speeches_{};
    std::array<SpriteProxy*, 2> arrow_highlights_{};
    CycleTimer* blink_timer_ = nullptr;
    RecurrentScheduler* scheduler_ = nullptr;
};

}  // namespace vardo
