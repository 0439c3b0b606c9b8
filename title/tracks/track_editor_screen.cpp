/*
 * Runs the track editor screen, where pieces are dragged from a tool bar onto a grid, turned and
 * blown away. The constructor builds what does not depend on the terrain, and ReadTrackHeader
 * settles which terrain it is; OnEnter then requests that terrain's context, and its arrival makes
 * BuildTerrainContent bind pictures and sounds and fill the grid. After that, HandleEvent sorts
 * events into drags, turns, narrations and the destroy panel. The layout is the record of what
 * each cell holds and the pictures follow it, so a cell's pictures are hidden before its state
 * changes and shown afterwards.
 */
#include "title/tracks/track_editor_screen.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "easel/drawing_canvas/drawing_canvas_proxy.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/title/context_manager.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/member_callback.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/screens/root_document.h"

namespace vardo {
namespace {

constexpr int16_t kSoundKind = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kImageKind = static_cast<int16_t>(ProxyKind::kImage);

using Screen = TrackEditorScreen;

// Per bank: the name's word and the sides of each orientation. Two-way
// pieces name only orientations 0 and 1.
struct BankNames {
    const char* word;
    std::array<const char*, kOrientations> sides;
};
// Indexed by Bank, so the rows must keep that order. A null third side is also what marks a bank
// as two-way in BindPictures. Bridge and Under list their sides in opposite order, so at one
// orientation the two parts of a crossing run across each other: "UD" above and "LR" below at 0.
constexpr std::array<BankNames, Screen::kBankCount> kBankNames = {{
    {"Bridge", {"UD", "LR", nullptr, nullptr}},
    {"Under", {"LR", "UD", nullptr, nullptr}},
    {"Curved", {"LD", "LU", "RU", "RD"}},
    {"SCurve", {"LR", "UD", nullptr, nullptr}},
    {"Jump", {"Left", "Up", "Right", "Down"}},
    {"Squeeze", {"LR", "UD", nullptr, nullptr}},
    {"Straight", {"LR", "UD", nullptr, nullptr}},
}};

// Does nothing while there is no context manager.
void SetPreloadFeedRate(uint32_t rate) {
    if (ContextManager* contexts = ContextManager::Instance()) contexts->SetPreloadFeedRate(rate);
}

// Guards the tables indexed by terrain: 0 to kTerrainCount - 1 passes, while a negative or larger
// number must not reach them.
bool ValidTerrain(int terrain) { return terrain >= 0 && terrain < kTerrainCount; }

// The format must take exactly one int. Text beyond 63 characters is cut off, since the buffer
// also holds the closing null.
std::string Formatted(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// The back and help buttons' click sounds, ended or stopped.
class TrackEditorScreen::ClickEnd final : public MediaListener {
public:
    explicit ClickEnd(TrackEditorScreen& screen) : screen_(screen) {}
    void OnMediaStarted() override {}
    // A stopped sound counts as an ended one; otherwise a click cut short would leave the buttons
    // in their clicked state.
    void OnMediaEnded(TitleEvent end) override {
        if (end == TitleEvent::kMediaEnded || end == TitleEvent::kMediaStopped) screen_.OnButtonClickEnded();
    }

private:
    // The screen owns this listener and takes it off both buttons in its destructor, so the
    // reference stays valid for as long as it can be called.
    TrackEditorScreen& screen_;
};

// Builds the name under which a piece's picture is bound. Orientations 2 and 3 of a two-way bank
// fall back to 0 and 1: a straight at orientation 2 with number 7 takes side 2 % 2 = 0 and ends in
// "LayoutStraight_7_LR".
std::string TrackEditorScreen::PictureName(int terrain, Bank bank, int orientation, int number) {
    const BankNames& names = kBankNames[static_cast<size_t>(bank)];
    const char* side = names.sides[static_cast<size_t>(orientation)];
    if (side == nullptr) side = names.sides[static_cast<size_t>(orientation % 2)];
    return std::string("img_") + kTerrainWords[static_cast<size_t>(terrain)] + "Layout" + names.word + "_" +
           std::to_string(number) + "_" + side;
}

// The landmark's word is looked up by terrain as well as by kind, so the same kind number names a
// different entry on each terrain.
std::string TrackEditorScreen::LandmarkName(int terrain, int landmark, int number) {
    return std::string("img_") + kTerrainWords[static_cast<size_t>(terrain)] + "Layout" +
           kLandmarkWords[static_cast<size_t>(terrain)][static_cast<size_t>(landmark)] + "_" + std::to_string(number);
}

TrackEditorScreen::TrackEditorScreen(RootDocument& document) : ScreenBase(document, kScreenName, std::nullopt) {
    ContextHolder* holder = &ScreenHolder();
    obstacles_.reserve(10);

    document.StepTransition();
    // Nothing streams ahead while the editor binds its pictures.
    SetPreloadFeedRate(0);
    obstacle_counts_.fill(0);
    landmarks_used_.fill(0);

    interface_bar_cover_ = new HotspotProxy(kInterfaceBarCoverName, this, holder);
    destroy_okay_ = new HotspotProxy(kDestroyOkayName, this, holder);
    destroy_no_way_ = new HotspotProxy(kDestroyNoWayName, this, holder);
    destroy_cover_ = new HotspotProxy(kDestroyCoverName, this, holder);
    track_grid_ = new HotspotProxy(kTrackGridName, this, holder);

    const ButtonSpec layout_spec{nullptr, holder, kSoundKind, kImageKind};
    // Ties a method without arguments to this screen, for tools that do one fixed thing.
    const auto plain = [this](void (TrackEditorScreen::*member)()) {
        return std::make_unique<MemberCallbackOf<TrackEditorScreen>>(this, member);
    };
    // The value is fixed when the button is built, so many buttons can share one method and still
    // be told apart by the number it receives.
    const auto with_value = [this](void (TrackEditorScreen::*member)(int16_t), int16_t value) {
        auto callback = std::make_unique<MemberCallbackOf<TrackEditorScreen>>(this);
        callback->SetWithValue(member, value);
        return callback;
    };
    layout_group_ = new ButtonGroup(kLayoutNarrationName, kSoundKind, document.InterruptCover(), this, holder);
    ButtonSpec spec = layout_spec;
    // One spec serves all three groups in turn. Its owner has to be changed before the buttons of
    // the next group are built, or they would be built for the previous one.
    spec.owner = layout_group_;
    for (int16_t member = 0; member < kLayoutToolCount; ++member) {
        std::unique_ptr<MemberCallback> action;
        switch (member) {
            case kCheckMember: action = plain(&Screen::CheckTrack); break;
            case kDetonatorMember: action = plain(&Screen::StartDetonatorDrag); break;
            case kGridLinesMember: action = plain(&Screen::ToggleGridLines); break;
            case kDestroyMember: action = plain(&Screen::DestroyTrack); break;
            // The member's index is passed on as the piece kind, and StartPieceDrag casts it to
            // EditorCellKind. The piece tools must therefore stand in kLayoutTools at the
            // positions of their kinds.
            default: action = with_value(&Screen::StartPieceDrag, member); break;
        }
        const ButtonNames& names = kLayoutTools[static_cast<size_t>(member)];
        auto* button = new Button(names.hotspot, names.rollover, names.click, spec, std::move(action), nullptr,
                                  std::nullopt);
        layout_tools_[static_cast<size_t>(member)] = button;
        layout_group_->AddMember(button);
    }
    // Return and Help join all three groups. Which group owns them at a given moment is decided by
    // GiveBackAndHelp.
    layout_group_->AddMember(&ReturnButton());
    layout_group_->AddMember(&HelpButton());

    obstacle_group_ = new ButtonGroup(std::nullopt, kSoundKind, document.InterruptCover(), this, holder);
    spec.owner = obstacle_group_;
    for (int16_t kind = 0; kind < kObstacleToolCount; ++kind) {
        // Their pictures and sounds are the terrain's, set with the obstacles.
        auto* button = new Button(Formatted(kObstacleToolFormat, kind + 1), std::nullopt, std::nullopt, spec,
                                  with_value(&Screen::StartObstacleDrag, kind), nullptr, std::nullopt);
        obstacle_tools_[static_cast<size_t>(kind)] = button;
        obstacle_group_->AddMember(button);
    }
    obstacle_group_->AddMember(new Button(kObstacleDetonatorTool.hotspot, kObstacleDetonatorTool.rollover,
                                          kObstacleDetonatorTool.click, spec,
                                          plain(&Screen::StartObstacleDetonatorDrag), nullptr, std::nullopt));
    obstacle_group_->AddMember(
        new Button(kSaveTool.hotspot, kSaveTool.rollover, kSaveTool.click, spec, plain(&Screen::OpenSavePanel),
                   nullptr, std::nullopt));
    // The destroy tool is shared with the layout group; EnterLayoutPhase hands its ownership back
    // there.
    obstacle_group_->AddMember(&LayoutTool(kDestroyMember));
    obstacle_group_->AddMember(&ReturnButton());
    obstacle_group_->AddMember(&HelpButton());

    save_group_ = new ButtonGroup(std::nullopt, kSoundKind, document.InterruptCover(), this, holder);
    spec.owner = save_group_;
    ok_button_ = new Button(kOkTool.hotspot, kOkTool.rollover, std::nullopt, spec, plain(&Screen::ConfirmSave),
                            nullptr, std::nullopt);
    no_way_button_ = new Button(kNoWayTool.hotspot, kNoWayTool.rollover, std::nullopt, spec,
                                plain(&Screen::CancelSave), nullptr, std::nullopt);
    save_group_->AddMember(ok_button_);
    save_group_->AddMember(no_way_button_);
    save_group_->AddMember(&ReturnButton());
    save_group_->AddMember(&HelpButton());
    // Has to exist before ReadTrackHeader, which writes the track's name into it.
    save_name_ = new TextProxy(kSaveNameName, this, holder);

    for (size_t terrain = 0; terrain < backgrounds_.size(); ++terrain) {
        backgrounds_[terrain] = new ImageProxy(kBackgroundNames[terrain], this, holder);
    }
    layout_bar_ = new ImageProxy(kLayoutBarName, this, holder);
    obstacle_bar_ = new ImageProxy(kObstacleBarName, this, holder);
    detonator_picture_ = new ImageProxy(kDetonatorPictureName, this, holder);
    obstacle_detonator_picture_ = new ImageProxy(kObstacleDetonatorPictureName, this, holder);
    grid_lines_ = new ImageProxy(kGridLinesName, this, holder);
    highlight_ = new ImageProxy(kHighlightName, this, holder);
    destroy_panel_ = new ImageProxy(kDestroyPanelName, this, holder);
    save_panel_ = new ImageProxy(kSavePanelName, this, holder);
    for (size_t member = 0; member < layout_tools_.size(); ++member) {
        // Keeps each tool's rollover under the tool's own index, so that a drag can light it and
        // the destroy panel can hide it without asking the button again.
        tool_rollovers_[member] = layout_tools_[member]->Rollover().visual;
    }

    // Must run before OnEnter below, because the terrain it settles decides which context is
    // requested.
    ReadTrackHeader();

    introduction_ = new SoundProxy(kIntroductionName, this, holder);
    ReturnButton().SetClickMedia(kReturnClickName, kSoundKind);
    HelpButton().SetClickMedia(kHelpClickName, kSoundKind);
    // One listener serves both buttons, since the end of either click is handled alike.
    click_end_ = std::make_unique<ClickEnd>(*this);
    ReturnButton().SetClickMediaListener(click_end_.get());
    HelpButton().SetClickMediaListener(click_end_.get());
    obstacles_full_ = new SoundProxy(kObstaclesFullName, this, holder);
    check_failed_ = new SoundProxy(kCheckFailedName, this, holder);
    check_passed_ = new SoundProxy(kCheckPassedName, this, holder);
    first_turn_ = new SoundProxy(kFirstTurnName, this, holder);
    fifth_piece_ = new SoundProxy(kFifthPieceName, this, holder);
    destroy_sound_ = new SoundProxy(kDestroyPanelSoundName, this, holder);
    // While one of these plays, FilterInput uses up a mouse press to stop it, and the press goes
    // no further.
    blocking_narrations_ = {introduction_, destroy_sound_, check_failed_, obstacles_full_,
                            first_turn_,   fifth_piece_,   check_passed_};

    track_explosion_ = new MovieProxy(kTrackExplosionName, this, holder);
    obstacle_explosion_ = new MovieProxy(kObstacleExplosionName, this, holder);
    huge_explosion_ = new MovieProxy(kHugeExplosionName, this, holder);
    okay_ = new SpriteProxy(kOkaySpriteName, this, holder);
    no_way_ = new SpriteProxy(kNoWaySpriteName, this, holder);
    for (size_t terrain = 0; terrain < terrain_holders_.size(); ++terrain) {
        terrain_holders_[terrain] = std::make_unique<ContextHolder>(kTerrainContextNames[terrain]);
    }
    layout_holder_ = std::make_unique<ContextHolder>(kLayoutContextName);
    cursor_timer_ = new TimerProxy(kCursorTimerName, this, holder);
    track_canvas_ = new CanvasProxy(kCanvasNames[0], this, holder);
    save_canvas_ = new CanvasProxy(kCanvasNames[1], this, holder);
    double_canvas_ = new CanvasProxy(kCanvasNames[2], this, holder);
    temp_canvas_ = new DrawingCanvasProxy(kTempCanvasName, this, holder);

    // Comes last: once the terrain's context is available, BuildTerrainContent uses the groups,
    // proxies and canvases made above. In a constructor the call reaches this class's own OnEnter.
    OnEnter();
    document.StepTransition();
}

// Reads just the name and terrain, enough to choose the context; ReadLayout reads the whole file
// once the pictures are bound. A new track takes the terrain left in the document and an empty
// name. If an existing file cannot be read, the document's terrain stands as well.
void TrackEditorScreen::ReadTrackHeader() {
    RootDocument& document = Root();
    // The list opens the editor for an existing track (0) or a new one (5);
    // whatever else was left in the mode means a new track.
    if (document.editor_mode != kEditTrackMode) document.editor_mode = kNewTrackMode;
    terrain_ = document.new_track_terrain;
    if (document.editor_mode == kNewTrackMode) {
        track_name_.clear();
        save_name_->SetText("");
        return;
    }
    const PlayerFiles& files = document.player_files;
    const int index = document.current_track_index;
    // Stock tracks come first in the list, so the index alone tells them apart: with 4 stock
    // tracks, index 3 is stock and index 4 is the player's. ConfirmSave relies on the flag to keep
    // from writing over them.
    opened_ = OpenedTrack{files.TrackFilePath(index, ".dat"), files.TrackFilePath(index, ".map"),
                          files.TrackFilePath(index, ".ma2"), index < files.StockTrackCount()};
    // An index with no track names no files: saved, it is a new track.
    if (opened_->dat.empty()) opened_.reset();
    const std::optional<TrackFileRecord> record =
        opened_.has_value() ? ReadTrackFile(opened_->dat, TrackReadDepth::kNameAndTerrain) : std::nullopt;
    if (record.has_value()) {
        track_name_ = record->name;
        terrain_ = static_cast<int>(record->terrain);
        // The document is kept in step, so the file's terrain replaces the one chosen for the last
        // new track.
        document.new_track_terrain = terrain_;
    }
    save_name_->SetText(track_name_);
}

TrackEditorScreen::~TrackEditorScreen() {
    FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    // A drag still under way is closed properly, with its pictures hidden before it ends and the
    // bar's cover switched off.
    if (IsDragging()) {
        if (dragged_upper_ != nullptr) dragged_upper_->Hide();
        if (dragged_lower_ != nullptr) dragged_lower_->Hide();
        EndDrag();
        interface_bar_cover_->DisableMouse();
    }
    // The buttons belong to the base class, whose destructor runs after click_end_ is gone.
    // Without this they would be left pointing at a destroyed listener.
    ReturnButton().SetClickMediaListener(nullptr);
    HelpButton().SetClickMediaListener(nullptr);
    RootDocument& document = Root();
    for (const std::unique_ptr<ContextHolder>& holder : terrain_holders_) {
        if (document.IsContextLoadedElsewhere(*holder)) document.ReleaseContext(*holder);
    }
    if (document.IsContextLoadedElsewhere(*layout_holder_)) document.ReleaseContext(*layout_holder_);
    // Undoes the zero rate set in the constructor, which would otherwise go on holding back
    // preloading for the screens that follow.
    SetPreloadFeedRate(ContextManager::kDefaultPreloadFeedRate);
    // The base's buttons belong to the screen again before the groups go.
    ReturnButton().SetOwner(this);
    HelpButton().SetOwner(this);
}

bool TrackEditorScreen::OnEnter() {
    RootDocument& document = Root();
    document.StepTransition();
    // With no valid terrain nothing is requested, and OnContextAvailable then builds nothing
    // either.
    if (ValidTerrain(terrain_)) {
        document.RequestContext(kTerrainContextNames[static_cast<size_t>(terrain_)], TitleDocument::kFreezeRedraw);
    }
    return ScreenBase::OnEnter();
}

bool TrackEditorScreen::OnContextAvailable(const std::string& name, bool /*already_loaded*/) {
    // Other contexts may arrive too, so only the name of this track's terrain counts. The
    // content_built_ test keeps a repeated arrival from binding everything twice.
    if (content_built_ || !ValidTerrain(terrain_) || name != kTerrainContextNames[static_cast<size_t>(terrain_)]) {
        return false;
    }
    BuildTerrainContent();
    return true;
}

void TrackEditorScreen::BuildTerrainContent() {
    RootDocument& document = Root();
    document.StepTransition();
    // The order matters from here on: EnterLayoutPhase may place landmarks and ReadLayout shows
    // pieces, so their pictures must be bound first.
    BindPictures();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    content_built_ = true;
    BindTerrainSounds();
    EnterLayoutPhase();
    // Follows EnterLayoutPhase, which sets the start pieces, because the cells from the file are
    // written over them. Without an opened file, the start pieces are all the grid gets.
    if (document.editor_mode == kEditTrackMode && opened_.has_value()) ReadLayout(opened_->dat);
    document.StepTransition();
}

// Binds one full set of pieces for each picture number. A grid cell uses the set with its own
// number, so the same piece can show in many cells at once, and the set numbered kDragPicture
// serves the piece being dragged.
void TrackEditorScreen::BindPictures() {
    ContextHolder* holder = &ScreenHolder();
    for (int number = 0; number < kPictureNumbers; ++number) {
        for (int bank = 0; bank < kBankCount; ++bank) {
            const bool two_way = kBankNames[static_cast<size_t>(bank)].sides[2] == nullptr;
            Looks& looks = pictures_[static_cast<size_t>(bank)][static_cast<size_t>(number)];
            for (int orientation = 0; orientation < (two_way ? 2 : kOrientations); ++orientation) {
                looks[static_cast<size_t>(orientation)] = new ImageProxy(
                    PictureName(terrain_, static_cast<Bank>(bank), orientation, number), this, holder);
            }
            if (two_way) {
                // A two-way piece looks the same after half a turn, so orientations 2 and 3 point
                // to the pictures of 0 and 1. Callers can then index by orientation without asking
                // which sort of bank it is.
                looks[2] = looks[0];
                looks[3] = looks[1];
            }
        }
        if (number == kTransitionStepPicture) Root().StepTransition();
    }
    for (int number = 0; number < kMaxLandmarksOfAKind; ++number) {
        for (int landmark = 0; landmark < kLandmarkKinds; ++landmark) {
            landmark_pictures_[static_cast<size_t>(landmark)][static_cast<size_t>(number)] =
                new ImageProxy(LandmarkName(terrain_, landmark, number), this, holder);
        }
    }
}

// Builds the sounds' names from the terrain's code. Names count from 1: placing sound 0 ends in
// "01all_placeTrack1" and placing sound 1 in "02all_placeTrack2".
void TrackEditorScreen::BindTerrainSounds() {
    ContextHolder* holder = &ScreenHolder();
    const int code = kTerrainSoundCodes[static_cast<size_t>(terrain_)];
    const std::string prefix = "snd_8x13sa" + std::to_string(code) + "0";
    background_sound_ = new SoundPair(prefix + "0", prefix + "1", this, holder);
    for (int sound = 0; sound < kPlacingSounds; ++sound) {
        placing_sounds_[static_cast<size_t>(sound)] = new SoundProxy(
            "snd_8x13su" + std::to_string(code) + "0" + std::to_string(sound + 1) + "all_placeTrack" +
                std::to_string(sound + 1),
            this, holder);
    }
    turn_sound_ = new SoundProxy("snd_8x13su" + std::to_string(code) + "07all_turnTrack", this, holder);
    for (int kind = 0; kind < kObstacleKinds; ++kind) {
        obstacle_placing_sounds_[static_cast<size_t>(kind)] =
            new SoundProxy(ObstacleKindNames(terrain_, kind).placing, this, holder);
    }
}

// The arguments come as orientation then number, while the table is stored by number then
// orientation. Nothing is checked here, so callers must first rule out a bank of -1.
ImageProxy* TrackEditorScreen::Picture(Bank bank, int orientation, int number) const {
    return pictures_[static_cast<size_t>(bank)][static_cast<size_t>(number)][static_cast<size_t>(orientation)];
}

// The number is the landmark's place among its own kind, not its cell. Callers must rule out -1,
// which marks a cell without a landmark picture.
ImageProxy* TrackEditorScreen::LandmarkPicture(int landmark, int number) const {
    return landmark_pictures_[static_cast<size_t>(landmark)][static_cast<size_t>(number)];
}

// Gives the bank for the upper picture, or -1 for kinds that are not drawn from the banks, such as
// empty cells and landmarks. The finish curve and the start straight share the ordinary curve and
// straight pictures. A crossing gives its bridge; callers add the part beneath from kUnder.
int TrackEditorScreen::UpperBankOf(EditorCellKind kind) {
    switch (kind) {
        case EditorCellKind::kCrossing: return kBridge;
        case EditorCellKind::kSCurve: return kSCurve;
        case EditorCellKind::kCurve:
        case EditorCellKind::kFinishCurve: return kCurve;
        case EditorCellKind::kSqueeze: return kSqueeze;
        case EditorCellKind::kStraight:
        case EditorCellKind::kStartStraight: return kStraight;
        case EditorCellKind::kJump: return kJump;
        default: return -1;
    }
}

// The pictures of the cell's look shown, or hidden.
void TrackEditorScreen::ShowLook(int cell, bool show) {
    const EditorCell& state = layout_.Cell(cell);
    const int bank = UpperBankOf(state.kind);
    // Before the pictures are bound there is nothing to show or hide, so the call does nothing.
    if (bank < 0 || pictures_[0][0][0] == nullptr) return;
    for (int orientation = 0; orientation < kOrientations; ++orientation) {
        if ((state.showing & (1u << orientation)) == 0) continue;
        ImageProxy* upper = Picture(static_cast<Bank>(bank), orientation, cell);
        // Only a crossing has a second picture; for other kinds the null is skipped in the loop
        // below.
        ImageProxy* lower = state.kind == EditorCellKind::kCrossing ? Picture(kUnder, orientation, cell) : nullptr;
        for (ImageProxy* picture : {upper, lower}) {
            if (picture == nullptr) continue;
            if (show) {
                // Cell positions are relative to the grid, so the grid's origin is added to place
                // the picture on the screen.
                const Point place = CellPicturePosition(cell);
                picture->MoveTo(kGridOrigin.x + place.x, kGridOrigin.y + place.y);
                picture->Show();
            } else {
                picture->Hide();
            }
        }
        // A two-way piece's second orientation is the same picture.
        if (IsTwoWayPiece(state.kind)) break;
    }
}

// Hides whatever the cell shows and leaves its state alone, so it must be called before the cell
// is emptied. Landmarks are handled apart because their picture number is stored in the cell
// rather than being the cell's number.
void TrackEditorScreen::HidePiecePictures(int cell) {
    EditorCell& state = layout_.Cell(cell);
    if (IsLandmark(state.kind)) {
        const int landmark = static_cast<int>(state.kind) - static_cast<int>(EditorCellKind::kLandmark1);
        if (state.landmark_picture >= 0) LandmarkPicture(landmark, state.landmark_picture)->Hide();
        return;
    }
    ShowLook(cell, false);
}

// ---- The layout phase ----

void TrackEditorScreen::EnterLayoutPhase() {
    // Reached when the terrain's content is built and again after the whole track has been
    // destroyed, so it has to undo the obstacle phase as well as set up the layout tools.
    RootDocument& document = Root();
    obstacle_phase_ = false;
    obstacle_bar_->Hide();
    obstacle_group_->DisableAll();
    ShowObstacleBoard(false);

    // These two tools may have passed to the obstacle group, so ownership is taken back before the
    // group is enabled.
    LayoutTool(kGridLinesMember).SetOwner(layout_group_);
    LayoutTool(kDestroyMember).SetOwner(layout_group_);
    GiveBackAndHelp(layout_group_, &Screen::Help);

    layout_bar_->Show();
    layout_bar_showing_ = true;
    layout_group_->EnableAll();
    track_grid_->EnableMouse();

    // Only a new track starts from a cleared grid. After a destroyed track the mode is
    // kDestroyedMode, so whatever is left on the grid stays and no second set of landmarks is
    // drawn.
    if (document.editor_mode == kNewTrackMode) {
        layout_.Clear();
    } else {
        save_as_new_ = false;
    }
    // Comes after Clear, which would otherwise wipe out the start pieces.
    layout_.SetStartPieces();
    if (ValidTerrain(terrain_)) backgrounds_[static_cast<size_t>(terrain_)]->Show();
    if (document.editor_mode == kNewTrackMode) PlaceLandmarks();
}

void TrackEditorScreen::PlaceLandmarks() {
    std::vector<int32_t> excluded(kFixedCells.begin(), kFixedCells.end());
    std::array<int, kLandmarkCells> cells{};
    for (int& cell : cells) {
        cell = Root().RandomIntExcept(0, kGridCellCount - 1, excluded);
        // Each cell drawn is barred from the next draws, so two landmarks cannot share a cell, and
        // the fixed cells are barred from the beginning.
        excluded.push_back(cell);
    }
    for (int round = 0; round < kMaxLandmarksOfAKind; ++round) {
        for (int landmark = 0; landmark < kLandmarkKinds; ++landmark) {
            // The cells are dealt out round by round, one to each kind. If there were three kinds,
            // landmark 2 in round 1 would take entry 3 * 1 + 2 = 5.
            const int cell = cells[static_cast<size_t>(kLandmarkKinds * round + landmark)];
            // A draw that did not yield a grid cell leaves that landmark out.
            if (!IsGridCell(cell)) continue;
            ImageProxy* picture = LandmarkPicture(landmark, round);
            const Point place = CellPicturePosition(cell);
            picture->MoveTo(kGridOrigin.x + place.x, kGridOrigin.y + place.y);
            picture->Show();
            // The mask 0x0F sets all four orientation bits, and the round serves as the picture
            // number, since each round uses one more picture of every kind.
            layout_.Cell(cell) = EditorCell{
                static_cast<EditorCellKind>(static_cast<int>(EditorCellKind::kLandmark1) + landmark), 0x0F,
                static_cast<int8_t>(round)};
            landmarks_used_[static_cast<size_t>(landmark)] = round + 1;
        }
    }
}

void TrackEditorScreen::ReadLayout(const std::string& path) {
    RootDocument& document = Root();
    // Set before the file is read, so the mode changes even when the reading fails.
    document.editor_mode = kLayoutLoadedMode;
    // A file the reader refuses is read as one that does not open: only
    // the start pieces stay.
    const std::optional<TrackFileRecord> record = ReadTrackFile(path, TrackReadDepth::kWhole);
    if (!record.has_value()) return;
    track_name_ = record->name;
    save_name_->SetText(track_name_);
    document.new_track_terrain = static_cast<int32_t>(record->terrain);
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const TrackCell& stored = record->cells[static_cast<size_t>(cell)];
        EditorCell& state = layout_.Cell(cell);
        // Starts each cell with no look and no landmark picture, so the early exits below leave a
        // consistent cell that shows nothing.
        state = EditorCell{stored.kind, 0, -1};
        if (IsLandmark(stored.kind)) {
            const int landmark = static_cast<int>(stored.kind) - static_cast<int>(EditorCellKind::kLandmark1);
            int& used = landmarks_used_[static_cast<size_t>(landmark)];
            // The reader keeps to four of a kind; more would find no picture.
            if (used >= kMaxLandmarksOfAKind) {
                state = EditorCell{};
                continue;
            }
            // The count of landmarks used so far is also the next free picture: the first of a
            // kind gets picture 0, the second picture 1.
            ImageProxy* picture = LandmarkPicture(landmark, used);
            const Point place = CellPicturePosition(cell);
            picture->MoveTo(kGridOrigin.x + place.x, kGridOrigin.y + place.y);
            picture->Show();
            state.showing = 0x0F;
            state.landmark_picture = static_cast<int8_t>(used);
            ++used;
            continue;
        }
        // A piece without a stored orientation keeps its kind but has no look, so nothing is shown
        // for it.
        if (stored.kind == EditorCellKind::kEmpty || stored.orientation < 0) continue;
        state.showing = LookOf(stored.kind, stored.orientation);
        // The start pieces keep their pictures hidden.
        if (stored.kind == EditorCellKind::kStartStraight || cell == kStartCurveCell || cell == kFinishCurveCell) {
            state.showing = 0;
            continue;
        }
        ShowLook(cell, true);
    }
    path_ = record->path;
    BuildObstaclePalette();
    obstacles_.clear();
    obstacle_pictures_.clear();
    for (const TrackObstacleRecord& obstacle : record->obstacles) {
        int& count = obstacle_counts_[static_cast<size_t>(obstacle.kind)];
        // The two lists run in parallel: entry i here is the picture number of obstacle i within
        // its kind. Counting from zero, kinds 2, 2 and 5 get pictures 0, 1 and 0.
        obstacle_pictures_.push_back(count);
        obstacles_.push_back(obstacle);
        ++count;
    }
}

void TrackEditorScreen::ToggleGridLines() {
    grid_lines_showing_ = !grid_lines_showing_;
    if (grid_lines_showing_) {
        grid_lines_->Show();
    } else {
        grid_lines_->Hide();
    }
}

// Marks one cell as failed. A number that is not a grid cell, such as the -1 passed by Drop and
// TurnCell, takes the mark away.
void TrackEditorScreen::MarkFailedCell(int cell) {
    failed_cell_ = cell;
    if (!IsGridCell(cell)) {
        failed_cell_ = -1;
        highlight_->Hide();
        return;
    }
    const Point place = CellPicturePosition(cell);
    highlight_->MoveTo(kGridOrigin.x + place.x, kGridOrigin.y + place.y);
    highlight_->Show();
}

// The dragged piece uses the set numbered kDragPicture, so it never borrows a picture that a cell
// may be showing. Only kind 0 has a part beneath; for other kinds the lower picture is null.
ImageProxy* TrackEditorScreen::DragPicture(int orientation, bool lower) const {
    const int bank = lower ? (dragged_kind_ == 0 ? kUnder : -1)
                           : UpperBankOf(static_cast<EditorCellKind>(dragged_kind_));
    if (bank < 0 || pictures_[0][0][0] == nullptr) return nullptr;
    return Picture(static_cast<Bank>(bank), orientation, kDragPicture);
}

void TrackEditorScreen::StartPieceDrag(int16_t kind) {
    // Ends the earlier drag first, because the fields below are about to be overwritten and its
    // pictures and rollover could then no longer be hidden.
    if (IsDragging()) CancelDrag();
    if (pictures_[0][0][0] == nullptr) return;
    ActorProxy* rollover = tool_rollovers_[static_cast<size_t>(kind)];
    if (rollover != nullptr) rollover->Show();
    lit_rollover_ = rollover;
    dragged_kind_ = kind;
    drag_showing_ = LookOf(static_cast<EditorCellKind>(kind), 0);
    dragged_upper_ = DragPicture(0, false);
    dragged_lower_ = DragPicture(0, true);
    BeginDrag(dragged_upper_, 0, 0, dragged_lower_, 0, 0);
    // While the drag lasts, the cover over the bar catches the pointer, and entering it with the
    // drop armed cancels the drag.
    interface_bar_cover_->EnableMouse();
}

void TrackEditorScreen::StartDetonatorDrag() {
    if (IsDragging()) CancelDrag();
    ActorProxy* rollover = tool_rollovers_[kDetonatorMember];
    if (rollover != nullptr) rollover->Show();
    lit_rollover_ = rollover;
    // A kind of -1 marks the detonator: Drop then clears the cell instead of filling it, and the
    // space key has nothing to turn.
    dragged_kind_ = -1;
    drag_showing_ = 0;
    dragged_upper_ = detonator_picture_;
    dragged_lower_ = nullptr;
    BeginDrag(detonator_picture_, 0, 0, nullptr, 0, 0);
    interface_bar_cover_->EnableMouse();
}

// The dragged piece shows its next look in place of the old one.
void TrackEditorScreen::ShowDragLook(uint8_t showing) {
    const int next = FirstShowing(showing);
    if (dragged_upper_ != nullptr) dragged_upper_->Hide();
    if (dragged_lower_ != nullptr) dragged_lower_->Hide();
    // The drag is tied to the pictures it was begun with, so it is ended and begun again with the
    // new ones.
    EndDrag();
    drag_showing_ = showing;
    dragged_upper_ = DragPicture(next, false);
    dragged_lower_ = DragPicture(next, true);
    BeginDrag(dragged_upper_, 0, 0, dragged_lower_, 0, 0);
}

// Drops the drag without changing the grid. The pictures, the lit rollover, the armed drop and the
// bar's cover are all reset, so the next drag starts afresh.
void TrackEditorScreen::CancelDrag() {
    if (dragged_upper_ != nullptr) dragged_upper_->Hide();
    if (dragged_lower_ != nullptr) dragged_lower_->Hide();
    if (lit_rollover_ != nullptr) lit_rollover_->Hide();
    EndDrag();
    drop_armed_ = false;
    interface_bar_cover_->DisableMouse();
}

// Closes a drag that has done its work. It hides nothing, because Drop has already hidden the
// pictures and the rollover.
void TrackEditorScreen::FinishDrag() {
    EndDrag();
    interface_bar_cover_->DisableMouse();
}

// Gives the grid cell under the pointer, or a negative number when the pointer is not over one.
int TrackEditorScreen::PointerCell() {
    const int32_t x = track_grid_->GetCursorX();
    const int32_t y = track_grid_->GetCursorY();
    return CellAtPoint(x, y).cell;
}

// Ends a drag on the cell under the pointer. Off the grid, or with a piece over an occupied cell,
// the drag simply goes on; a piece over an empty cell is placed, and the detonator clears the cell
// with an explosion.
void TrackEditorScreen::Drop() {
    const int cell = PointerCell();
    if (cell < 0) {
        // The drag goes on: the next press tries again.
        drop_armed_ = false;
        ResumeDrag();
        return;
    }
    drop_armed_ = false;
    if (dragged_kind_ >= 0) {
        if (layout_.Cell(cell).kind != EditorCellKind::kEmpty) {
            ResumeDrag();
            return;
        }
        MarkFailedCell(-1);
        ++pieces_placed_;
        if (dragged_upper_ != nullptr) dragged_upper_->Hide();
        if (dragged_lower_ != nullptr) dragged_lower_->Hide();
        if (lit_rollover_ != nullptr) lit_rollover_->Hide();
        const auto kind = static_cast<EditorCellKind>(dragged_kind_);
        // The look reached by turning during the drag is turned back into a single orientation for
        // the layout. ShowLook comes afterwards because it reads the cell's new state.
        layout_.Place(cell, kind, FirstShowing(drag_showing_));
        ShowLook(cell, true);
        const int32_t sound = RandomInt(0, kPlacingSounds - 1);
        if (sound >= 0 && sound < kPlacingSounds && placing_sounds_[static_cast<size_t>(sound)] != nullptr) {
            placing_sounds_[static_cast<size_t>(sound)]->Play();
        }
        // The count only grows and is compared for equality, so the hint comes with the
        // fifth-piece mark and not again for later pieces.
        if (pieces_placed_ == kFifthPiece) PlayNarration(fifth_piece_);
        FinishDrag();
        return;
    }
    MarkFailedCell(-1);
    detonator_picture_->Hide();
    if (lit_rollover_ != nullptr) lit_rollover_->Hide();
    if (layout_.Cell(cell).kind != EditorCellKind::kEmpty) HidePiecePictures(cell);
    layout_.Empty(cell);
    // Stays up while the explosion plays; OnClipEnded takes it down when the movie ends.
    EnableScreenCover();
    const Point place = CellPicturePosition(cell);
    track_explosion_->CentreOn(place.x + kExplosionOffset.x, place.y + kExplosionOffset.y);
    track_explosion_->Show();
    track_explosion_->Play();
    FinishDrag();
}

void TrackEditorScreen::TurnCell(int cell) {
    const EditorCellKind kind = layout_.Cell(cell).kind;
    // Relies on the order of EditorCellKind: the kinds from kCrossing to kStartStraight can be
    // turned, and a press on another kind does nothing.
    if (kind < EditorCellKind::kCrossing || kind > EditorCellKind::kStartStraight) return;
    MarkFailedCell(-1);
    // The old look must be hidden before Turn changes it, or its picture would stay on the grid
    // beside the new one.
    ShowLook(cell, false);
    layout_.Turn(cell);
    ShowLook(cell, true);
    if (turn_sound_ != nullptr) turn_sound_->Play();
    if (!first_turn_done_) {
        first_turn_done_ = true;
        PlayNarration(first_turn_);
    }
}

void TrackEditorScreen::OnPress(const NameRecord* source, const EventArgument& argument) {
    const int32_t button = argument.Value();
    // The right button gives up a drag in either phase, before the tests below that apply to the
    // layout alone.
    if (IsDragging() && (button == kRightDown || button == kRightDoubleClick)) {
        CancelDrag();
        return;
    }
    // Pieces turn only on a press on the grid itself, with no drag under way and the layout tools
    // on show.
    if (!track_grid_->IsSource(source) || IsDragging() || !layout_bar_showing_ || obstacle_phase_) return;
    const int cell = PointerCell();
    last_pressed_cell_ = cell;
    if (cell >= 0) TurnCell(cell);
}

// Completes a drop in two steps: a press arms it in HandleEvent, and the next area the pointer
// enters decides it. The bar's cover cancels the drag; anything else passes it on to the drop of
// the current phase.
void TrackEditorScreen::OnPointerEntered(const NameRecord* source) {
    if (!IsDragging() || !drop_armed_) return;
    if (interface_bar_cover_->IsSource(source)) {
        CancelDrag();
        return;
    }
    if (obstacle_phase_) {
        DropObstacle();
    } else {
        Drop();
    }
}

void TrackEditorScreen::OnDragKey(int32_t key) {
    // Only a dragged piece of the layout phase can be turned; the detonator is ruled out by its
    // negative kind.
    if (key != kSpaceKey || !IsDragging() || obstacle_phase_ || dragged_kind_ < 0) return;
    const auto kind = static_cast<EditorCellKind>(dragged_kind_);
    // The remainder closes the circle: with four orientations, 3 + 1 gives 0 again.
    ShowDragLook(LookOf(kind, (FirstShowing(drag_showing_) + 1) % kOrientations));
    if (turn_sound_ != nullptr) turn_sound_->Play();
}

// ---- Narrations, clips and the destroy panel ----

void TrackEditorScreen::PlayNarration(SoundProxy* clip) {
    // Lets HandleEvent and OnClipEnded know that the current clip is a narration, so that a press
    // stops it and its end clears it.
    narration_blocking_ = true;
    SetInterruptibleSoundClip(clip);
}

void TrackEditorScreen::StopNarration() {
    narration_blocking_ = false;
    DisableInterruptCover();
    SetSoundClip(nullptr);
}

void TrackEditorScreen::OnDisplayed() {
    displayed_ = true;
    // If the screen is displayed before the terrain's content is built, the covers are left as
    // they are and the introduction does not start.
    if (!content_built_) return;
    DisableScreenCover();
    DisableKeyboardCover();
    PlayNarration(introduction_);
}

bool TrackEditorScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    SoundProxy* clip = SoundClip();
    if (event == TitleEvent::kMouseDown && clip != nullptr &&
        std::find(blocking_narrations_.begin(), blocking_narrations_.end(), clip) != blocking_narrations_.end() &&
        clip->IsPlaying()) {
        // The background sound is due after the introduction, so cutting the introduction short
        // must start it here, just as OnClipEnded does when it plays to its end.
        if (clip == introduction_ && background_sound_ != nullptr) background_sound_->Play();
        StopNarration();
        return true;
    }
    return ScreenBase::FilterInput(event, source, argument);
}

void TrackEditorScreen::PlayReturn() { ReturnSprite().Play(); }

// The help for the layout phase; GiveBackAndHelp installs a different method when another group
// takes over.
void TrackEditorScreen::Help() {
    HelpSprite().Play();
    layout_group_->Start();
}

// Return and Help are single buttons passed from phase to phase. Along with the owner, their click
// callbacks are replaced, so that Help always answers for the group now in charge.
void TrackEditorScreen::GiveBackAndHelp(ButtonGroup* group, void (TrackEditorScreen::*help)()) {
    ReturnButton().SetOwner(group);
    HelpButton().SetOwner(group);
    ReturnButton().SetClickCallback(std::make_unique<MemberCallbackOf<Screen>>(this, &Screen::PlayReturn));
    HelpButton().SetClickCallback(std::make_unique<MemberCallbackOf<Screen>>(this, help));
    ReturnButton().EnableMouse();
    HelpButton().EnableMouse();
}

void TrackEditorScreen::GoBack() {
    // Keeps the cover up until the track list takes over.
    EnableScreenCover();
    SwitchScreen(kTrackListName, TitleDocument::kFreezeRedraw);
}

void TrackEditorScreen::OnButtonClickEnded() {
    DisableInterruptCover();
    ReturnButton().AnimateRollover(false);
    HelpButton().AnimateRollover(false);
    // All three groups are cleared because Return and Help are members of each of them.
    for (ButtonGroup* group : {layout_group_, obstacle_group_, save_group_}) group->ClearClickPlayingAll();
    // Brings back the controls that HelpSavePanel switched off.
    if (save_panel_open_) {
        ok_button_->EnableMouse();
        no_way_button_->EnableMouse();
        save_name_->EnableMouse();
    }
}

void TrackEditorScreen::DestroyTrack() {
    // Help stays off until AnswerDestroy switches it on again, so it cannot be started over the
    // open question.
    HelpButton().DisableMouse();
    destroy_okay_->EnableMouse();
    destroy_no_way_->EnableMouse();
    destroy_cover_->EnableMouse();
    destroy_panel_->Show();
    for (SpriteProxy* sprite : {okay_, no_way_}) {
        sprite->Show();
        sprite->Rewind();
    }
    PlayNarration(destroy_sound_);
}

// Only plays the chosen answer's sprite. The choice itself is carried out in OnClipEnded when the
// sprite ends, and the cover stays up until then.
void TrackEditorScreen::AnswerDestroy(SpriteProxy* answer) {
    (obstacle_phase_ ? obstacle_group_ : layout_group_)->StopNarration();
    EnableScreenCover();
    answer->Show();
    answer->Rewind();
    answer->Play();
    HelpButton().EnableMouse();
}

void TrackEditorScreen::OnDestroyCue() {
    while (!obstacles_.empty()) RemoveObstacle(obstacles_.size() - 1);
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        // The three start cells outlast the destruction, and so does whatever IsPlacedPiece does
        // not count as a piece.
        if (cell == kStartCurveCell || cell == kStartStraightCell || cell == kFinishCurveCell) continue;
        if (!IsPlacedPiece(layout_.Cell(cell).kind)) continue;
        ShowLook(cell, false);
        layout_.Empty(cell);
    }
}

// Blinks the caret over one cycle: on until kCaretShownMs, off until kCaretCycleMs, and then the
// timer is played again to begin the next cycle. Without a target nothing happens.
void TrackEditorScreen::OnCaretTick(int32_t elapsed_ms) {
    if (caret_target_ == nullptr) return;
    if (elapsed_ms < kCaretShownMs) {
        caret_target_->SetFlag610(true);
    } else if (elapsed_ms < kCaretCycleMs) {
        caret_target_->SetFlag610(false);
    } else {
        cursor_timer_->Play();
    }
}

// Carries on whatever was waiting for a clip to end, and returns true when it has dealt with it. A
// clip that was merely stopped does not count, so it cannot set off a destruction or lift a cover
// here.
bool TrackEditorScreen::OnClipEnded(TitleEvent event, const NameRecord* source) {
    if (event != TitleEvent::kMediaEnded) return false;
    if (obstacles_full_->IsSource(source)) {
        narration_blocking_ = false;
        SetSoundClip(nullptr);
        DisableScreenCover();
        return true;
    }
    // The track is not destroyed yet: the answer leads to the huge explosion, whose timer tick
    // calls OnDestroyCue and whose end returns to the layout phase.
    if (okay_->IsSource(source)) {
        destroy_okay_->DisableMouse();
        destroy_no_way_->DisableMouse();
        destroy_cover_->DisableMouse();
        destroy_panel_->Hide();
        if (ActorProxy* rollover = tool_rollovers_[kDestroyMember]) rollover->Hide();
        okay_->Hide();
        no_way_->Hide();
        huge_explosion_->Show();
        huge_explosion_->Play();
        EnableScreenCover();
        return true;
    }
    if (no_way_->IsSource(source)) {
        okay_->Hide();
        no_way_->Hide();
        if (ActorProxy* rollover = tool_rollovers_[kDestroyMember]) rollover->Hide();
        destroy_panel_->Hide();
        destroy_okay_->DisableMouse();
        destroy_no_way_->DisableMouse();
        destroy_cover_->DisableMouse();
        DisableScreenCover();
        return true;
    }
    if (huge_explosion_->IsSource(source)) {
        // Has to be set before EnterLayoutPhase, which would clear the grid and draw fresh
        // landmarks if the mode still said a new track.
        Root().editor_mode = kDestroyedMode;
        EnterLayoutPhase();
        DisableScreenCover();
        return true;
    }
    if (track_explosion_->IsSource(source) || obstacle_explosion_->IsSource(source)) {
        DisableScreenCover();
        return true;
    }
    SoundProxy* clip = SoundClip();
    // The remaining narrations end here. The introduction hands over to the background sound, and
    // the others simply leave the clip empty.
    if (narration_blocking_ && clip != nullptr && clip->IsSource(source)) {
        if (clip == introduction_ && background_sound_ != nullptr) background_sound_->Play();
        DisableInterruptCover();
        narration_blocking_ = false;
        SetSoundClip(nullptr);
        return true;
    }
    return false;
}

// Sorts the events and returns true for those used up here; the rest go on to the base. The order
// within a press matters: a playing narration comes first, then the destroy panel's answers, then
// a drag, and last the grid.
bool TrackEditorScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    switch (event) {
        case kMediaStarted:
            // The detonator's picture goes only once its explosion has really started.
            if (track_explosion_->IsSource(source)) detonator_picture_->Hide();
            if (obstacle_explosion_->IsSource(source)) obstacle_detonator_picture_->Hide();
            break;
        case kMediaEnded:
        case kMediaStopped:
            // A stopped clip goes no further, whether or not it was recognised.
            if (OnClipEnded(event, source) || event == kMediaStopped) return true;
            break;
        case kMouseDown:
            // A press during a spoken hint only stops it.
            if (narration_blocking_ && SoundClip() != nullptr) {
                StopNarration();
                return true;
            }
            if (destroy_okay_->IsSource(source)) {
                AnswerDestroy(okay_);
                return true;
            }
            if (destroy_no_way_->IsSource(source)) {
                AnswerDestroy(no_way_);
                return true;
            }
            // A press during a drag arms the drop; the base takes it too.
            if (IsDragging() && argument.Value() != kRightDown && argument.Value() != kRightDoubleClick) {
                drop_armed_ = true;
                break;
            }
            OnPress(source, argument);
            // A press on the grid is finished with here. If a drag is still under way, it goes on
            // to the base.
            if (!IsDragging() && track_grid_->IsSource(source)) return true;
            break;
        case kMouseEnter:
            if (IsDragging() && drop_armed_) {
                OnPointerEntered(source);
                return true;
            }
            break;
        case kMouseLeave:
            // The tool being dragged from keeps its rollover lit even though the pointer has left
            // it, so it is shown again when that same tool reports the leave.
            if (IsDragging() && lit_rollover_ != nullptr) {
                for (size_t member = 0; member < layout_tools_.size(); ++member) {
                    if (layout_tools_[member]->IsSource(source) && tool_rollovers_[member] == lit_rollover_) {
                        lit_rollover_->Show();
                    }
                }
                for (Button* tool : obstacle_tools_) {
                    if (tool->IsSource(source) && tool->Rollover().visual == lit_rollover_) lit_rollover_->Show();
                }
            }
            break;
        case kKeyDown:
            OnDragKey(argument.Value());
            break;
        case kTimerTick:
            // The tick comes from the movie itself, so the pieces vanish while the explosion is
            // still covering them in time, before its end restores the layout phase.
            if (huge_explosion_->IsSource(source)) {
                OnDestroyCue();
                return true;
            }
            if (cursor_timer_->IsSource(source)) {
                OnCaretTick(argument.Value());
                return true;
            }
            break;
        default: break;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

}  // namespace vardo
