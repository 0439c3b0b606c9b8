#pragma once
// The track editor ("scr_8x13"): a track is laid on the diamond grid from
// the tool bar's pieces, turned piece by piece and blown up again with the
// detonator, over the terrain's own pictures and sounds, which a context of
// their own brings ("cxt_8x13_<Terrain>"). The screen fades itself in once
// that context has come and its pictures are bound, then enters the layout
// phase: a new track gets its landmarks, an existing one its stored layout.
// The whole track can be blown up from the destroy panel, which keeps the
// landmarks and the start pieces. A track that passes the check gets its
// obstacles from the terrain's palette, then is saved from the save panel
// with its name and its two pictures, and the editor leaves for the race
// setup.
//
// Drags use the screen base's drag: a press during a drag arms the drop,
// and the pointer-entered event that follows decides it: over the tool
// bar's cover the drag is cancelled, over the grid the piece is dropped on
// an empty cell (or the detonator on any cell), elsewhere the drag goes on.
//
// Besides what the editor has always done: any editor mode but 0 on entry
// is a new track; the track an edit opened is remembered with its three
// files, so that saving writes over no other track; a stored layout that
// the reader refuses leaves only the start pieces. A save writes its three
// files whole or not at all, and one that fails stays on the save panel
// and says so in a message box. A new track, a stock track and a renamed
// track are saved as a new numbered set in the player's folder; only a
// player's own track saved under its own name is written over.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "title/framework/screens/screen_base.h"
#include "title/tracks/editor_layout.h"
#include "title/tracks/files/track_file.h"

namespace vardo {

class ButtonGroup;
class CanvasProxy;
class ContextHolder;
class DrawingCanvasProxy;
class HotspotProxy;
class ImageProxy;
class MovieProxy;
class SoundPair;
class SoundProxy;
class SpriteProxy;
class TextProxy;
class TimerProxy;

class TrackEditorScreen final : public ScreenBase {
public:
    static constexpr const char* kScreenName = "scr_8x13";
    static constexpr const char* kTrackListName = "scr_8x11";
    static constexpr const char* kRaceSetupName = "scr_8x12";

    static constexpr int32_t kEditTrackMode = 0;
    static constexpr int32_t kNewTrackMode = 5;
    static constexpr int32_t kLayoutLoadedMode = 6;
    static constexpr int32_t kDestroyedMode = 7;
    static constexpr int32_t kObstaclePhaseMode = 8;
    static constexpr int32_t kSavePanelMode = 10;

    static constexpr std::array<const char*, kTerrainCount> kTerrainContextNames = {
        "cxt_8x13_Jungle", "cxt_8x13_Rural", "cxt_8x13_Tundra", "cxt_8x13_Desert"};
    static constexpr const char* kLayoutContextName = "cxt_8x13_Layout";
    // The words of the terrains in the pictures' names.
    static constexpr std::array<const char*, kTerrainCount> kTerrainWords = {"jungle", "rural", "tundra", "desert"};
    static constexpr std::array<const char*, kTerrainCount> kBackgroundNames = {
        "img_8x13gb700all_jungleBkgnd", "img_8x13gb400all_ruralBkgnd", "img_8x13gb600all_tundraBkgnd",
        "img_8x13gb500all_desertBkgnd"};

    static constexpr const char* kTrackExplosionName = "mov_8x13aa007all_TrackExplosion";
    static constexpr const char* kObstacleExplosionName = "mov_8x13aa008all_ObstacleExplosion";
    static constexpr const char* kHugeExplosionName = "mov_8x13aa009all_HugeExplosion";
    static constexpr const char* kOkaySpriteName = "mov_8x13aa001lang_Okay";
    static constexpr const char* kNoWaySpriteName = "mov_8x13aa002lang_NoWay";
    static constexpr const char* kCursorTimerName = "tmr_8x13_Cursor";
    static constexpr std::array<const char*, 3> kCanvasNames = {"cvs_8x13_TrackCanvas", "cvs_8x13_SaveCanvas",
                                                                "cvs_8x13_SaveDoubleCanvas"};
    static constexpr const char* kTempCanvasName = "cvs_8x13_TempCanvas";
    static constexpr const char* kLayoutBarName = "img_8x13gg100lang_layout";
    static constexpr const char* kObstacleBarName = "img_8x13gg200lang_obstacles";
    static constexpr const char* kDetonatorPictureName = "img_8x13gt009all_detonator";
    static constexpr const char* kObstacleDetonatorPictureName = "img_8x13gt010all_ObstacleDetonator";
    static constexpr const char* kGridLinesName = "img_8x13gg003all_littleGrid";
    static constexpr const char* kHighlightName = "img_8x13gg097all_highlight";
    static constexpr const char* kDestroyPanelName = "img_8x13gg804lang_confirmDestoy";
    static constexpr const char* kSavePanelName = "img_8x13gg802lang_SaveTrack";
    static constexpr const char* kInterfaceBarCoverName = "hsp_8x13_InterfaceBarCover";
    static constexpr const char* kDestroyOkayName = "hsp_8x13_destroyOkay";
    static constexpr const char* kDestroyNoWayName = "hsp_8x13_destroyNoWay";
    static constexpr const char* kDestroyCoverName = "hsp_8x13_destroyCover";
    static constexpr const char* kTrackGridName = "hsp_8x13_TrackGrid";
    static constexpr const char* kSaveNameName = "text_8x13_SaveName";

    struct ButtonNames {
        const char* hotspot;
        const char* rollover;
        const char* click;
    };
    static constexpr const char* kLayoutNarrationName = "snd_8x13sv102lang";
    // The layout tools: the six pieces (kinds 0 to 5), then check,
    // detonator, grid lines and destroy.
    enum LayoutMember : int16_t {
        kFirstPieceMember = 0,
        kCheckMember = 6,
        kDetonatorMember = 7,
        kGridLinesMember = 8,
        kDestroyMember = 9,
    };
    static constexpr int kLayoutToolCount = 10;
    static constexpr std::array<ButtonNames, kLayoutToolCount> kLayoutTools = {{
        {"hsp_8x13_Crossing", "img_8x13gg105all_CrossDep", "snd_8x13sv106lang"},
        {"hsp_8x13_SCurve", "img_8x13gg109all_SCurveDep", "snd_8x13sv105lang"},
        {"hsp_8x13_Curve", "img_8x13gg108all_CurveDep", "snd_8x13sv104lang"},
        {"hsp_8x13_Squeeze", "img_8x13gg107all_SqueezeDep", "snd_8x13sv107lang"},
        {"hsp_8x13_Straight", "img_8x13gg104all_StraightDep", "snd_8x13sv103lang"},
        {"hsp_8x13_Jump", "img_8x13gg106all_JumpDep", "snd_8x13sv108lang"},
        {"hsp_8x13_CheckTrack", "img_8x13gg103all_CheckTrackDep", "snd_8x13sv117lang"},
        {"hsp_8x13_Detonator", "img_8x13gg102all_DetonatorDep", "snd_8x13sv109lang"},
        {"hsp_8x13_ToggleGrid", "img_8x13gg002all_gridHigh", "snd_8x13sv433lang"},
        {"hsp_8x13_DestroyTrack", "img_8x13gg001all_explodeHigh", "snd_8x13sv428lang"},
    }};
    static constexpr int kObstacleToolCount = 8;
    static constexpr const char* kObstacleToolFormat = "hsp_8x13_Obstacle%d";
    static constexpr ButtonNames kObstacleDetonatorTool = {
        "hsp_8x13_ObstacleDetonator", "img_8x13gg102all_ObstacleDetonatorDep", "snd_8x13sv427lang"};
    static constexpr ButtonNames kSaveTool = {"hsp_8x13_Save", "img_8x13gg204lang_SaveDep", "snd_8x13sv430lang"};
    static constexpr ButtonNames kOkTool = {"hsp_8x13_ok", "img_8x13gg803lang_okayHighlight", nullptr};
    static constexpr ButtonNames kNoWayTool = {"hsp_8x13_noWay", "img_8x13gg804all_cancelHighlight", nullptr};

    static constexpr const char* kIntroductionName = "snd_8x13sv101lang";
    static constexpr const char* kReturnClickName = "snd_8x13sv111lang";
    static constexpr const char* kHelpClickName = "snd_8x13sv112lang";
    static constexpr const char* kObstaclesFullName = "snd_8x13sv115lang";
    static constexpr const char* kCheckFailedName = "snd_8x13sv116lang";
    static constexpr const char* kCheckPassedName = "snd_8x13sv118lang";
    static constexpr const char* kFirstTurnName = "snd_8x13sv141lang";
    static constexpr const char* kFifthPieceName = "snd_8x13sv142lang";
    static constexpr const char* kDestroyPanelSoundName = "snd_8x13sv144lang";
    // The digit of a terrain's sounds ("snd_8x13sa400" is the rural's).
    static constexpr std::array<int, kTerrainCount> kTerrainSoundCodes = {7, 4, 6, 5};
    // Placing: five sounds of a terrain, one at random.
    static constexpr int kPlacingSounds = 5;

    // The picture banks, in the order a cell's pictures are bound.
    enum Bank : int { kBridge = 0, kUnder, kCurve, kSCurve, kJump, kSqueeze, kStraight, kBankCount };
    // Numbers 0 to 82 are the cells' pictures, 83 the one a drag moves.
    static constexpr int kDragPicture = kGridCellCount;
    static constexpr int kPictureNumbers = kGridCellCount + 1;
    // The running transition is ended when the pictures reach this number.
    static constexpr int kTransitionStepPicture = 40;
    static constexpr std::array<std::array<const char*, kLandmarkKinds>, kTerrainCount> kLandmarkWords = {{
        {"Hut", "Logs", "Temple", "Rocks"},
        {"Farm", "Second", "Third", "Fourth"},
        {"Igloo", "Second", "Third", "Fourth"},
        {"Rocks", "Second", "Third", "Fourth"},
    }};
    static constexpr int kLandmarkCells = kLandmarkKinds * kMaxLandmarksOfAKind;
    static constexpr std::array<int32_t, 7> kFixedCells = {0, 1, 7, 8, 15, 75, 82};
    // The track explosion's centre from a cell's picture position.
    static constexpr Point kExplosionOffset{100, 21};
    static constexpr int32_t kSpaceKey = 32;
    static constexpr int kFifthPiece = 5;
    static constexpr int32_t kCaretShownMs = 500;
    static constexpr int32_t kCaretCycleMs = 1000;

    // The obstacle palette: per terrain and kind the button's rollover, its
    // click sound, the board's pictures (numbers 0 to 74 stand on the
    // track, 75 follows the pointer in a drag) and the placing sound.
    struct ObstacleNames {
        const char* rollover;
        const char* click;
        const char* picture_format;  // "%d": the picture's number
        const char* placing;
    };
    static const ObstacleNames& ObstacleKindNames(int terrain, int kind);
    static std::string ObstaclePictureName(int terrain, int kind, int number);
    // The board behind the palette; none for the tundra.
    static const char* ObstacleBoardName(int terrain);
    static constexpr int kObstacleDragPicture = kMaxObstaclesOfAKind;
    static constexpr int kObstaclePictureNumbers = kMaxObstaclesOfAKind + 1;
    // The four distinct click sounds of a terrain's palette.
    static constexpr int kPaletteClickSounds = 4;
    // The obstacle detonator strikes at the pointer's place on the grid plus
    // this, and takes every obstacle whose centre lies nearer than the
    // reach on both axes.
    static constexpr Point kObstacleStrikeOffset{31, 16};
    static constexpr int32_t kDetonatorReach = 15;
    // The easel's tool that takes the whole drawing for scaling, and the
    // background it starts the drawing with.
    static constexpr int32_t kScalingTool = 14;
    static constexpr int32_t kEaselBackground = 254;
    static constexpr Point kDoubleCanvasOffset{-128, -96};
    static constexpr Point kSaveCanvasOffset{-192, -144};
    static constexpr Point kPreviewPlace{140, 152};
    static constexpr const char* kSaveFailedText = "The track could not be saved.";

    // One picture name of a bank, e.g. "img_ruralLayoutCurved_12_LD".
    static std::string PictureName(int terrain, Bank bank, int orientation, int number);
    static std::string LandmarkName(int terrain, int landmark, int number);

    explicit TrackEditorScreen(RootDocument& document);
    ~TrackEditorScreen() override;

    // The terrain's context is asked for (none for a terrain outside 0 to
    // 3); then what every screen does on entry.
    bool OnEnter() override;
    void OnDisplayed() override;
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // The screen cover on, then back to the track list.
    void GoBack() override;

    // The layout phase.
    void EnterLayoutPhase();
    void PlaceLandmarks();
    void ReadLayout(const std::string& path);
    void StartPieceDrag(int16_t kind);
    void StartDetonatorDrag();
    void ToggleGridLines();
    void DestroyTrack();
    // The failing cell of a check, marked; -1 takes the marker away.
    void MarkFailedCell(int cell);
    // The name field's caret, while the save panel edits it.
    void SetCaretTarget(TextProxy* text) { caret_target_ = text; }

    void PlayReturn();
    void Help();

    // The check: a closed loop opens the obstacle phase; a broken one marks
    // the cell where the road breaks off.
    void CheckTrack();
    // Binds the terrain's palette once a screen; later calls do nothing.
    void BuildObstaclePalette();
    void EnterObstaclePhase();
    void StartObstacleDrag(int16_t kind);
    void StartObstacleDetonatorDrag();
    // The drop of the obstacle phase, once a press armed it.
    void DropObstacle();

    // Saving.
    void OpenSavePanel();
    // The grid and its obstacles drawn into the track canvas, then halved
    // into the double canvas and quartered into the save canvas, which
    // shows on the panel.
    void DrawTrackPictures();
    // Saves and leaves for the race setup; a save that fails stays.
    void ConfirmSave();
    // The three files, written whole or not at all: as a new numbered set
    // in the player's folder, or over the files of the track the editor
    // opened. False when nothing was written.
    bool SaveTrackFiles(bool as_new);
    void CancelSave();
    // The record the track's ".dat" is written from: the field's name, cut
    // to 99 bytes, the terrain, the grid, the path of the last check and
    // the obstacles.
    TrackFileRecord TrackRecord() const;

    const EditorLayout& Layout() const { return layout_; }
    const std::string& TrackName() const { return track_name_; }
    // The track an edit opened: its three files; none for a new track.
    // A stock track's files lie in the install and are only read.
    struct OpenedTrack {
        std::string dat;
        std::string map;
        std::string ma2;
        bool stock = false;
    };
    const std::optional<OpenedTrack>& Opened() const { return opened_; }
    const std::vector<TrackObstacleRecord>& Obstacles() const { return obstacles_; }
    int ObstacleCount(int kind) const { return obstacle_counts_[static_cast<size_t>(kind)]; }
    int LandmarksUsed(int landmark) const { return landmarks_used_[static_cast<size_t>(landmark)]; }
    int FailedCell() const { return failed_cell_; }
    int PiecesPlaced() const { return pieces_placed_; }
    bool IsContentBuilt() const { return content_built_; }
    bool SavesAsNew() const { return save_as_new_; }
    bool IsNarrationBlocking() const { return narration_blocking_; }
    bool IsDropArmed() const { return drop_armed_; }
    int DraggedKind() const { return dragged_kind_; }
    ButtonGroup& LayoutTools() const { return *layout_group_; }
    Button& LayoutTool(int member) const { return *layout_tools_[static_cast<size_t>(member)]; }
    ImageProxy* Picture(Bank bank, int orientation, int number) const;
    ImageProxy* LandmarkPicture(int landmark, int number) const;
    int Terrain() const { return terrain_; }
    const TrackPath& Path() const { return path_; }
    bool IsObstaclePhase() const { return obstacle_phase_; }
    bool IsPaletteBuilt() const { return palette_built_; }
    bool IsSavePanelOpen() const { return save_panel_open_; }
    // The picture of an obstacle in the list.
    int ObstaclePictureNumber(size_t obstacle) const { return obstacle_pictures_[obstacle]; }
    ImageProxy* ObstaclePicture(int kind, int number) const;
    Button& ObstacleTool(int kind) const { return *obstacle_tools_[static_cast<size_t>(kind)]; }

private:
    // The pictures of one number: a bank by orientation.
    using Looks = std::array<ImageProxy*, kOrientations>;

    void ReadTrackHeader();
    bool OnContextAvailable(const std::string& name, bool already_loaded) override;
    void BuildTerrainContent();
    void BindPictures();
    void BindTerrainSounds();
    bool OnClipEnded(TitleEvent event, const NameRecord* source);
    void OnButtonClickEnded();
    void PlayNarration(SoundProxy* clip);
    void StopNarration();
    void OnPress(const NameRecord* source, const EventArgument& argument);
    void OnPointerEntered(const NameRecord* source);
    void OnDragKey(int32_t key);
    void Drop();
    void CancelDrag();
    void FinishDrag();
    void TurnCell(int cell);
    void OnDestroyCue();
    void OnCaretTick(int32_t elapsed_ms);
    void AnswerDestroy(SpriteProxy* answer);
    // The back and help buttons given to a group, with the help of that
    // group's phase.
    void GiveBackAndHelp(ButtonGroup* group, void (TrackEditorScreen::*help)());
    void HelpObstacles();
    void HelpSavePanel();
    // Every kind with 75 obstacles has its button off and its rollover
    // hidden.
    void DisableFullKinds();
    void ShowObstacleBoard(bool show);
    void RemoveObstacle(size_t obstacle);
    // After a save: no picture shows and every cell and path entry is
    // unused.
    void EmptyEditor();
    void ReportSaveFailure();
    class ClickEnd;
    std::unique_ptr<ClickEnd> click_end_;
    int PointerCell();

    // The pictures of a cell's kind: its upper bank, and the lower bank of
    // a crossing; -1 for none.
    static int UpperBankOf(EditorCellKind kind);
    void ShowLook(int cell, bool show);
    void HidePiecePictures(int cell);
    ImageProxy* DragPicture(int orientation, bool lower) const;
    void ShowDragLook(uint8_t showing);

    std::array<std::unique_ptr<ContextHolder>, kTerrainCount> terrain_holders_;
    std::unique_ptr<ContextHolder> layout_holder_;

    MovieProxy* track_explosion_ = nullptr;
    MovieProxy* obstacle_explosion_ = nullptr;
    MovieProxy* huge_explosion_ = nullptr;
    SpriteProxy* okay_ = nullptr;
    SpriteProxy* no_way_ = nullptr;
    TimerProxy* cursor_timer_ = nullptr;
    DrawingCanvasProxy* temp_canvas_ = nullptr;
    std::array<ImageProxy*, kTerrainCount> backgrounds_{};
    ImageProxy* layout_bar_ = nullptr;
    ImageProxy* obstacle_bar_ = nullptr;
    ImageProxy* detonator_picture_ = nullptr;
    ImageProxy* obstacle_detonator_picture_ = nullptr;
    ImageProxy* grid_lines_ = nullptr;
    ImageProxy* highlight_ = nullptr;
    ImageProxy* destroy_panel_ = nullptr;
    ImageProxy* save_panel_ = nullptr;
    HotspotProxy* interface_bar_cover_ = nullptr;
    HotspotProxy* destroy_okay_ = nullptr;
    HotspotProxy* destroy_no_way_ = nullptr;
    HotspotProxy* destroy_cover_ = nullptr;
    HotspotProxy* track_grid_ = nullptr;
    TextProxy* save_name_ = nullptr;
    TextProxy* caret_target_ = nullptr;
    CanvasProxy* track_canvas_ = nullptr;
    CanvasProxy* save_canvas_ = nullptr;
    CanvasProxy* double_canvas_ = nullptr;

    ButtonGroup* layout_group_ = nullptr;
    ButtonGroup* obstacle_group_ = nullptr;
    ButtonGroup* save_group_ = nullptr;
    std::array<Button*, kLayoutToolCount> layout_tools_{};
    std::array<ActorProxy*, kLayoutToolCount> tool_rollovers_{};
    std::array<Button*, kObstacleToolCount> obstacle_tools_{};
    Button* ok_button_ = nullptr;
    Button* no_way_button_ = nullptr;

    SoundProxy* introduction_ = nullptr;
    std::vector<SoundProxy*> blocking_narrations_;
    SoundProxy* obstacles_full_ = nullptr;
    SoundProxy* check_failed_ = nullptr;
    SoundProxy* check_passed_ = nullptr;
    SoundProxy* first_turn_ = nullptr;
    SoundProxy* fifth_piece_ = nullptr;
    SoundProxy* destroy_sound_ = nullptr;
    SoundPair* background_sound_ = nullptr;
    std::array<SoundProxy*, kPlacingSounds> placing_sounds_{};
    SoundProxy* turn_sound_ = nullptr;
    std::array<SoundProxy*, kObstacleKinds> obstacle_placing_sounds_{};
    std::array<SoundProxy*, kPaletteClickSounds> palette_click_sounds_{};
    ImageProxy* obstacle_board_ = nullptr;
    std::array<std::array<ImageProxy*, kObstaclePictureNumbers>, kObstacleKinds> obstacle_pictures_by_kind_{};

    std::array<std::array<Looks, kPictureNumbers>, kBankCount> pictures_{};
    std::array<std::array<ImageProxy*, kMaxLandmarksOfAKind>, kLandmarkKinds> landmark_pictures_{};
    std::array<int, kLandmarkKinds> landmarks_used_{};

    EditorLayout layout_;
    std::vector<TrackObstacleRecord> obstacles_;
    std::vector<int> obstacle_pictures_;
    std::array<int, kObstacleKinds> obstacle_counts_{};
    TrackPath path_ = UnusedTrackPath();
    std::string track_name_;
    std::optional<OpenedTrack> opened_;
    int terrain_ = 0;

    // The drag: the kind (a piece, or -1 the detonator), the dragged
    // piece's look, the lit tool rollover.
    int dragged_kind_ = -1;
    uint8_t drag_showing_ = 0;
    ActorProxy* lit_rollover_ = nullptr;
    ImageProxy* dragged_upper_ = nullptr;
    ImageProxy* dragged_lower_ = nullptr;

    bool narration_blocking_ = false;
    bool drop_armed_ = false;
    bool first_turn_done_ = false;
    bool save_as_new_ = true;
    bool displayed_ = false;
    bool content_built_ = false;
    bool obstacle_phase_ = false;
    bool palette_built_ = false;
    bool save_panel_open_ = false;
    bool layout_bar_showing_ = false;
    bool grid_lines_showing_ = false;
    int pieces_placed_ = 0;
    int failed_cell_ = -1;
    int last_pressed_cell_ = -1;
};

}  // namespace vardo
