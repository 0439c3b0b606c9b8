#pragma once
// The garage ("scr_8x21"), behind the hub's tech button: the current car
// turning on a turntable in a full-stage 3D view, four upgrade buttons, a
// monitor that pages through every car of the catalogue ten at a time (a
// click on one makes it the current car), and a car brought in from drive
// A: onto the monitor. The first visit of a run plays the opening; the
// monitor's first opening plays its explanation.
//
// The view: a viewer of its own beside the screen's actor, the car's part
// meshes loaded into it, five lights, and three poses of the car and the
// camera (the camera frame is the scene's root frame: a pose turns the car
// and places the camera). The turntable turns the car a step at each tick
// and lights the yellow circles in turn.
//
// Cars written: a car shown on the monitor is refreshed in memory, and
// written back only when it is the player's own and read from its file;
// SaveCar writes over the car's own files only when they are the player's,
// and a new car takes a number free for its whole set.
//
// A clip the garage waits on (the opening, a click, an answer, a workshop
// movie) moves it on however it stops, a start that failed included; so
// does an idle movie that cannot play.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "easel/protocol/easel_dispatch.h"
#include "engine/runtime/core/chance_generator.h"
#include "engine/runtime/script/script_function.h"
#include "title/framework/base/member_callback.h"
#include "title/framework/screens/screen_base.h"
#include "title/records/car.h"
#include "title/records/player_files.h"
#include "title/screens/garage/garage_files.h"
#include "title/screens/garage/garage_monitor.h"
#include "title/screens/garage/garage_upgrades.h"

namespace vardo {

class ButtonGroup;
class CanvasProxy;
class CarViewer;
class CycleTimer;
class DrawingCanvasProxy;
class HotspotProxy;
class ImageProxy;
class MovieProxy;
class RecurrentScheduler;
class SoundPair;
class SoundProxy;
class SpriteProxy;
class TextProxy;
class ViewerCamera;
class ViewerProxy;

class GarageScreen;
// The garage's click actions: a member without an argument, or with a
// value.
using GarageCallback = MemberCallbackOf<GarageScreen>;

class GarageScreen final : public ScreenBase {
public:
    static constexpr const char* kScreenName = "scr_8x21";
    static constexpr const char* kBackgroundName = "img_8x21gb001";

    // The 3D view.
    static constexpr const char* kViewerName = "Viewer";
    static constexpr int32_t kViewerLayer = 29000;
    static constexpr float kBackground[3] = {0.501961f, 0.368627f, 0.141176f};
    static constexpr int32_t kFullRangeLast = 254;
    static constexpr int32_t kTurntableRangeLast = 85;

    // Pictures.
    static constexpr const char* kClipBoardBackName = "img_8x21_ClipBoardBack";
    static constexpr const char* kLiftName = "img_8x21_Lift";
    static constexpr std::array<const char*, 3> kYellowCircleNames = {
        "img_8x21_yellowCircle1", "img_8x21_yellowCircle2", "img_8x21_yellowCircle3"};
    static constexpr const char* kLugStandingImageName = "img_8x21_lugStanding";
    static constexpr std::array<const char*, 6> kPanelPictureNames = {
        "img_8x21_tiresBackground",         "img_8x21_shieldBackground",  "img_8x21_chassisBackground",
        "img_8x21_fuelBackground",          "img_8x21gg048all_starburst", "img_8x21gg020lang_credits"};
    static constexpr const char* kMonitorFrameName = "img_8x21_vvw";
    static constexpr const char* kHighlightName = "img_8x21_Hlite_VVW";
    static constexpr const char* kLoadErrorName = "img_8x21_Load_error";
    static constexpr const char* kLoadDepressedName = "img_8x21_Load_depressed";
    static constexpr const char* kLeftDepressedName = "img_8x21_leftDepressed";
    static constexpr const char* kRightDepressedName = "img_8x21_rightDepressed";
    static constexpr const char* kNoCarFormat = "img_8x21gg100all_noCar_";

    // Movies and sprites.
    static constexpr std::array<const char*, 3> kWorkshopMovieNames = {"mov_8x21_engine", "mov_8x21_robot",
                                                                       "mov_8x21_chassis"};
    static constexpr const char* kLugStandingMovieName = "mov_8x21_lugStanding";
    static constexpr const char* kOpeningName = "mov_8x21_opening";
    static constexpr const char* kTweedName = "mov_8x21_tweed";
    static constexpr const char* kLugSpinningName = "mov_8x21_lugSpinning";
    static constexpr const char* kLeftPulseName = "spr_8x21aa009all_LeftArrowPulse";
    static constexpr const char* kRightPulseName = "spr_8x21aa011all_RightArrowPulse";
    static constexpr const char* kSpinningDiskName = "mov_8x21_spinningDisk";
    static constexpr const char* kMonitorStartName = "mov_8x21_monitorStart";
    static constexpr const char* kMonitorLoopName = "mov_8x21_monitorLoop";
    static constexpr const char* kRecurrentTimerName = "tmr_8x00_Recurrents";
    static constexpr std::array<const char*, 6> kIdleMovieNames = {"mov_8x21_rec36", "mov_8x21_rec37",
                                                                   "mov_8x21_rec38", "mov_8x21_rec41",
                                                                   "mov_8x21_rec42", "mov_8x21_rec43"};
    static constexpr int32_t kIdleLevel = 2;

    // Sounds.
    static constexpr const char* kAmbientFirstName = "snd_8x21sa001all";
    static constexpr const char* kAmbientSecondName = "snd_8x21sa002all";
    static constexpr const char* kMonitorSoundName = "snd_8x21sb001all";
    static constexpr const char* kMonitorIntroName = "snd_8x21sv_016";
    static constexpr const char* kNoFloppyName = "snd_8x21sv_102";
    static constexpr const char* kMonitorHelpName = "snd_8x21sv_100";
    static constexpr const char* kCarClickName = "snd_8x21_CarClick";
    static constexpr const char* kArrowSoundName = "snd_8x21_Arrow";
    static constexpr const char* kMonitorClickName = "snd_8x21_MonitorClick";
    static constexpr const char* kGroupNarrationName = "snd_8x21sv001";
    static constexpr const char* kAlreadyOwnedName = "snd_8x21sv008";
    static constexpr const char* kShortOfPointsName = "snd_8x21sv009";
    static constexpr const char* kOutOfOrderName = "snd_8x21sv_110";
    static constexpr const char* kPanelIntroName = "snd_8x21sv010";
    static constexpr const char* kPanelHelpName = "snd_8x21sv_111";
    static constexpr const char* kOkSoundName = "snd_8x21_Ok";
    static constexpr const char* kNoWaySoundName = "snd_8x21_NoWay";
    // The panels' OK and no buttons.
    static constexpr const char* kOkName = "hsp_8x21_ok";
    static constexpr const char* kOkHighlightName = "img_8x21_okHlite";
    static constexpr const char* kOkSpeechName = "snd_8x21sv933lang";
    static constexpr const char* kNoName = "hsp_8x21_noway";
    static constexpr const char* kNoHighlightName = "img_8x21_noWayHlite";
    static constexpr const char* kNoSpeechName = "snd_8x21sv934lang";
    // The message when an upgrade could not be saved.
    static constexpr const char* kSaveFailedText = "The car could not be saved.";

    // Texts: the four statistics of slots 0 to 9 and of the current car
    // (10), and the previewed values.
    static constexpr int kCurrentCarTexts = MonitorPages::kSlots;
    static constexpr std::array<const char*, 4> kStatFormats = {"text_8x21_durability", "text_8x21_acceleration",
                                                                "text_8x21_topspeed", "text_8x21_handling"};
    static constexpr std::array<const char*, 4> kPreviewTextNames = {
        "text_8x21_UPdurability10", "text_8x21_UPacceleration10", "text_8x21_UPtopspeed10", "text_8x21_UPhandling10"};
    static constexpr const char* kCreditsTextName = "text_8x21_credits";

    // Hotspots and canvases.
    static constexpr const char* kCoverName = "hsp_8x21_cover";
    static constexpr const char* kClipboardCoverName = "hsp_8x21_clipboardCover";
    static constexpr const char* kLeftName = "hsp_8x21_left";
    static constexpr const char* kRightName = "hsp_8x21_right";
    static constexpr const char* kLoadName = "hsp_8x21_load";
    static constexpr const char* kSlotFormat = "hsp_8x21_stage";
    static constexpr const char* kTempCanvasName = "cvs_8x21_TempCanvas";
    static constexpr const char* kMonitorCanvasFormat = "cvs_8x21_MonitorCanvas";
    // The highlight sits this far left of a slot's hotspot.
    static constexpr int32_t kHighlightOffset = 3;
    // A car's picture is the view drawn into the temporary canvas here.
    static constexpr int32_t kPictureX = -200;
    static constexpr int32_t kPictureY = -102;
    // The car pictures' background, and the thumbnails' scale (a quarter).
    static constexpr int32_t kPictureBackground = 254;
    static constexpr int32_t kThumbnailScale = -4;
    static constexpr int16_t kArrowPulses = 10;

    // The main group's members, by index.
    enum Member : int16_t {
        kReturnMember = 0,
        kHelpMember = 1,
        kMonitorMember = 2,
        kFuelMember = 3,
        kChassisMember = 4,
        kShieldsMember = 5,
        kTiresMember = 6,
    };
    static constexpr int kMemberCount = 7;
    struct MemberNames {
        const char* hotspot;
        const char* rollover;
        const char* speech;
        const char* click_sound;  // the upgrade buttons'
    };
    static constexpr std::array<MemberNames, kMemberCount> kMembers = {{
        {ScreenBase::kReturnButtonName, nullptr, "snd_8x21sv006", nullptr},
        {ScreenBase::kHelpButtonName, nullptr, "snd_8x21sv007", nullptr},
        {"hsp_8x21_monitor", "mov_8x21_MonitorHlite", "snd_8x21sv_015", nullptr},
        {"hsp_8x21_fuelinjector", "mov_8x21_fuelHlite", "snd_8x21sv920lang", "snd_8x21_Fuel"},
        {"hsp_8x21_chassis", "mov_8x21_chassisHlite", "snd_8x21sv923lang", "snd_8x21_Chassis"},
        {"hsp_8x21_shield", "mov_8x21_shieldHlite", "snd_8x21sv922lang", "snd_8x21_Shields"},
        {"hsp_8x21_tires", "mov_8x21_tiresHlite", "snd_8x21sv921lang", "snd_8x21_Tires"},
    }};

    // The open panel, by upgrade.
    enum Panel : int32_t { kFuelPanel = 0, kChassisPanel = 1, kShieldsPanel = 2, kTiresPanel = 3, kNoPanel = -1 };
    // What the return button does.
    enum ReturnMode : int32_t { kLeave = 0, kClosePanel = 1, kCloseMonitor = 2 };
    // The camera poses.
    enum Pose : int32_t { kPicturePose = 0, kLiftPose = 1, kNormalPose = 2 };

    // The view and the part meshes can be a test's: `make_viewer` makes the
    // viewer (none: a ViewerProxy of its own), and `meshes` loads the
    // car's part meshes (none: the viewer). The easel is reached through
    // `easel`.
    struct Tools {
        BuiltinFunction easel = EaselDispatch;
        std::function<std::unique_ptr<ViewerProxy>(GarageScreen&)> make_viewer;
        CarViewer* meshes = nullptr;
    };

    explicit GarageScreen(RootDocument& document, ChanceGenerator& chance = ChanceGenerator::Process());
    GarageScreen(RootDocument& document, ChanceGenerator& chance, Tools tools);
    ~GarageScreen() override;

    bool OnEnter() override;
    void OnDisplayed() override;
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // By the return mode: to the hub, the panel closed, or the monitor
    // closed.
    void GoBack() override;

    // The garage's own operations, after those of every screen: the hover
    // sprite shown in place of the last one.
    virtual void ShowHoverSprite(SpriteProxy* sprite);
    void HideHoverSprite();

    // Reads the current car's file (catalogue index; one outside the
    // catalogue counts as 0) and builds its meshes in the view.
    void LoadCarIntoView();
    // The pose's car and camera placed, then rendered.
    void SetCameraPose(int32_t pose);
    void StartTurntable();
    void StopTurntable();
    void OnTurntableTick();

    // Writes the current car: over its own files (only when they are the
    // player's), or as a new set. True when the car and its picture were
    // both written.
    bool SaveCar(bool overwrite);
    // The floppy's car as a new set in the player's folder, made the
    // current car and shown.
    void ImportFromFloppy();

    void OpenMonitor();
    void CloseMonitor();
    // By the arrow pressed (none: the page shown again).
    void PageMonitor(const NameRecord* sender);
    void FillMonitor();
    // False, with the texts left alone, when the car's file does not read.
    bool FillMonitorSlotStats(int slot, int car);
    void ShowCurrentCarStats(int slot);
    void PickMonitorCar(int slot);

    // ---- The upgrade panels (garage_upgrades.cpp) ----
    void OpenPanel(int32_t panel);
    // The open panel closed; nothing bought.
    void ClosePanel();
    // The purchase rule for a choice, after the upgrade record is read
    // again; the answer is spoken, and an accepted choice previewed.
    UpgradeAnswer ChooseUpgrade(int16_t code, int16_t level);
    void PreviewStats();
    void CancelPreview();
    void ConfirmUpgrade();
    void RejectUpgrade();
    // Buys the accepted choice and saves the car, its picture and its
    // upgrade record, then spends the points and writes INFO. False, with
    // the files, the points and the car as they were, when a write failed.
    bool ApplyUpgrade(int16_t code);
    // Puts the tire set on the car: the rows of its variant, a part's mesh
    // replaced only when its row changes, and the set's own statistics.
    void FitTires(int32_t code);
    void ResetChoice();
    int32_t OpenPanelId() const { return open_panel_; }
    const UpgradeChoice& Choice() const { return choice_; }
    ButtonGroup& PanelGroup(int32_t panel) const { return *panels_[static_cast<size_t>(panel)].group; }
    Button& OkButton() const { return *ok_; }
    Button& NoButton() const { return *no_; }

    // ---- State ----
    int CurrentCarIndex() const;
    const MonitorPages& Pages() const { return pages_; }
    bool SlotHoldsCar(int slot) const { return slot_holds_car_[static_cast<size_t>(slot)]; }
    int32_t Mode() const { return return_mode_; }
    int32_t PendingPanel() const { return pending_panel_; }
    const CarUpgradeRecord& Upgrades() const { return upgrades_; }
    ViewerProxy* View() const { return viewer_.get(); }
    ButtonGroup& Group() const { return *group_; }
    Button& MemberButton(Member member) const { return *members_[static_cast<size_t>(member)]; }
    RecurrentScheduler& Scheduler() const { return *scheduler_; }
    CycleTimer& Turntable() const { return *turntable_; }
    CycleTimer& LoadErrorTimer() const { return *load_error_timer_; }

private:
    void BuildProxies(ChanceGenerator& chance);
    void BuildScene();
    void AddLights();
    void ReleaseCarMeshes();
    void OnReturnClicked();
    void OnHelpClicked();
    void OnMonitorClicked();
    void OnUpgradeClicked(int16_t panel);
    void OnMonitorClickEnded();
    void OpeningOver();
    void BackToTurntable();
    void ShowHighlightAt(int slot);
    void SetMonitorHotspots(bool on);
    int SlotOf(const NameRecord* source) const;
    bool OnClipEnded(TitleEvent event, const NameRecord* source);
    bool OnPointerEnter(const NameRecord* source);
    bool OnPointerLeave(const NameRecord* source);
    bool OnArrowPulseEnded(SpriteProxy* pulse, int16_t& counter);
    void ReleaseMesh(std::unique_ptr<CarViewer::Model>& model);
    void BuildPanels();
    void OnChoiceClicked(int16_t code_and_level);
    void OnAnswerBlink();
    void EndChoice();
    bool OnPanelClipEnded(const NameRecord* source);
    bool OnChoicePointer(bool entered, const NameRecord* source);
    void ShowPreviewedStats(const std::array<int16_t, 4>& before, const std::array<int16_t, 4>& after);
    void ReportSaveFailure();

    Tools tools_;
    MonitorPages pages_;
    std::array<bool, MonitorPages::kSlots> slot_holds_car_{};
    int32_t return_mode_ = kLeave;
    int32_t pending_panel_ = kNoPanel;
    CarUpgradeRecord upgrades_;
    Car monitor_car_;
    std::array<int16_t, 2> pulse_counts_ = {kArrowPulses, kArrowPulses};
    SpriteProxy* hover_sprite_ = nullptr;
    int32_t open_panel_ = kNoPanel;
    bool panel_opened_this_visit_ = false;
    UpgradeChoice choice_;
    std::array<UpgradePanel, 4> panels_{};
    Button* ok_ = nullptr;
    Button* no_ = nullptr;
    SoundProxy* already_owned_ = nullptr;
    SoundProxy* short_of_points_ = nullptr;
    SoundProxy* out_of_order_ = nullptr;
    SoundProxy* panel_intro_ = nullptr;
    SoundProxy* panel_help_ = nullptr;
    SoundProxy* ok_sound_ = nullptr;
    SoundProxy* no_way_sound_ = nullptr;

    std::unique_ptr<ViewerProxy> viewer_;
    std::unique_ptr<ViewerCamera> root_frame_;
    CarBody::Models meshes_;
    bool lights_made_ = false;

    ImageProxy* clip_board_back_ = nullptr;
    ImageProxy* lift_ = nullptr;
    std::array<ImageProxy*, 3> yellow_circles_{};
    ImageProxy* lug_standing_image_ = nullptr;
    std::array<ImageProxy*, kPanelPictureNames.size()> panel_pictures_{};
    ImageProxy* monitor_frame_ = nullptr;
    ImageProxy* highlight_ = nullptr;
    ImageProxy* load_error_ = nullptr;
    ImageProxy* load_depressed_ = nullptr;
    ImageProxy* left_depressed_ = nullptr;
    ImageProxy* right_depressed_ = nullptr;
    std::array<ImageProxy*, MonitorPages::kSlots> no_car_{};

    std::array<MovieProxy*, 3> workshop_movies_{};
    MovieProxy* lug_standing_movie_ = nullptr;
    MovieProxy* opening_ = nullptr;
    MovieProxy* tweed_ = nullptr;
    MovieProxy* lug_spinning_ = nullptr;
    SpriteProxy* left_pulse_ = nullptr;
    SpriteProxy* right_pulse_ = nullptr;
    SpriteProxy* spinning_disk_ = nullptr;
    SpriteProxy* monitor_start_ = nullptr;
    SpriteProxy* monitor_loop_ = nullptr;
    RecurrentScheduler* scheduler_ = nullptr;

    SoundPair* ambient_ = nullptr;
    SoundProxy* monitor_sound_ = nullptr;
    SoundProxy* monitor_intro_ = nullptr;
    SoundProxy* no_floppy_ = nullptr;
    SoundProxy* monitor_help_ = nullptr;
    SoundProxy* car_click_ = nullptr;
    SoundProxy* arrow_sound_ = nullptr;
    SoundProxy* monitor_click_ = nullptr;
    std::array<SoundProxy*, 4> upgrade_clicks_{};

    std::array<std::array<TextProxy*, 4>, MonitorPages::kSlots + 1> stat_texts_{};
    std::array<TextProxy*, 4> preview_texts_{};
    TextProxy* credits_ = nullptr;

    ButtonGroup* group_ = nullptr;
    std::array<Button*, kMemberCount> members_{};
    HotspotProxy* cover_ = nullptr;
    HotspotProxy* clipboard_cover_ = nullptr;
    HotspotProxy* left_ = nullptr;
    HotspotProxy* right_ = nullptr;
    HotspotProxy* load_ = nullptr;
    std::array<HotspotProxy*, MonitorPages::kSlots> slots_{};

    CanvasProxy* temp_canvas_ = nullptr;
    int32_t car_picture_width_ = 0;
    int32_t car_picture_height_ = 0;
    std::array<DrawingCanvasProxy*, MonitorPages::kSlots> monitor_canvases_{};

    CycleTimer* answer_blink_timer_ = nullptr;
    CycleTimer* load_error_timer_ = nullptr;
    CycleTimer* points_blink_timer_ = nullptr;
    CycleTimer* turntable_ = nullptr;
};

}  // namespace vardo
