// The track editor's save panel: the track's name and its two pictures,
// drawn through the easel, and the track's three files.
#include <algorithm>
#include <array>
#include <string>

#include "easel/drawing_canvas/drawing_canvas_proxy.h"
#include "engine/runtime/core/error_reporter.h"
#include "engine/runtime/core/string_resources.h"
#include "platform/message_boxes.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/screens/root_document.h"
#include "title/tracks/files/track_file_set.h"
#include "title/tracks/track_editor_screen.h"

namespace vardo {

using Screen = TrackEditorScreen;

// Runs the last step of editing a track: it opens the save panel, draws the track into two reduced
// pictures, and writes them with the track's record as one set of three files. OpenSavePanel takes
// the Return and Help buttons over from the obstacle tools and draws the pictures at once, since
// ConfirmSave only stores what the canvases already hold. A save that succeeds empties the editor
// and moves on to race setup; one that fails leaves the track in place for another try. CancelSave
// returns to the obstacle phase with the typed name still in its field.
void TrackEditorScreen::OpenSavePanel() {
    EnableScreenCover();
    grid_lines_->Hide();
    grid_lines_showing_ = false;
    obstacle_phase_ = false;
    interface_bar_cover_->DisableMouse();
    Root().editor_mode = kSavePanelMode;

    obstacle_bar_->Hide();
    for (Button* tool : obstacle_tools_) {
        if (ActorProxy* rollover = tool->Rollover().visual) rollover->Hide();
    }
    ShowObstacleBoard(false);
    obstacle_group_->DisableAll();
    GiveBackAndHelp(save_group_, &Screen::HelpSavePanel);

    save_panel_->Show();
    save_panel_open_ = true;
    ok_button_->EnableMouse();
    no_way_button_->EnableMouse();
    save_name_->Show();
    save_name_->EnableMouse();
    SetCaretTarget(save_name_);
    cursor_timer_->Play();
    if (cursor_timer_->IsPlaying()) save_name_->SetFlag610(true);

    DrawTrackPictures();
    DisableScreenCover();
}

// The panel's own controls go off here, and OnButtonClickEnded turns them on again when the Help
// click sound ends or stops, because save_panel_open_ is still set.
void TrackEditorScreen::HelpSavePanel() {
    HelpSprite().Play();
    ok_button_->DisableMouse();
    no_way_button_->DisableMouse();
    save_name_->DisableMouse();
    save_group_->Start();
}

void TrackEditorScreen::DrawTrackPictures() {
    // The grid as it shows, relative to its own corner.
    track_canvas_->Fill(0);
    if (terrain_ >= 0 && terrain_ < kTerrainCount) {
        track_canvas_->DrawActor(0, 0, backgrounds_[static_cast<size_t>(terrain_)]);
    }
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const EditorCell& state = layout_.Cell(cell);
        const Point place = CellPicturePosition(cell);
        if (IsLandmark(state.kind)) {
            // Landmark kinds follow one another from kLandmark1, so the difference is the row in
            // the landmark pictures: kLandmark1 itself gives 0 and the next kind gives 1.
            const int landmark = static_cast<int>(state.kind) - static_cast<int>(EditorCellKind::kLandmark1);
            if (state.landmark_picture >= 0) {
                track_canvas_->DrawActor(place.x, place.y, LandmarkPicture(landmark, state.landmark_picture));
            }
            continue;
        }
        const int bank = UpperBankOf(state.kind);
        // Empty cells have no bank. The first picture stands for the whole table: while it is
        // null, nothing has been bound and Picture would return null.
        if (bank < 0 || pictures_[0][0][0] == nullptr) continue;
        for (int orientation = 0; orientation < kOrientations; ++orientation) {
            // Each bit of showing stands for one orientation. A value of 0x04 skips orientations 0
            // and 1 and draws orientation 2; a value of 0 draws nothing, as with the start pieces
            // of a loaded track.
            if ((state.showing & (1u << orientation)) == 0) continue;
            track_canvas_->DrawActor(place.x, place.y, Picture(static_cast<Bank>(bank), orientation, cell));
            if (state.kind == EditorCellKind::kCrossing) {
                track_canvas_->DrawActor(place.x, place.y, Picture(kUnder, orientation, cell));
            }
            // A two-way piece's second orientation is the same picture.
            if (IsTwoWayPiece(state.kind)) break;
        }
    }
    if (palette_built_) {
        for (size_t i = 0; i < obstacles_.size(); ++i) {
            // Obstacles keep screen positions while the canvas starts at the grid's corner, so the
            // origin is taken off: with an origin of 40, a draw_x of 100 lands at 60.
            track_canvas_->DrawActor(obstacles_[i].draw_x - kGridOrigin.x, obstacles_[i].draw_y - kGridOrigin.y,
                                     ObstaclePicture(obstacles_[i].kind, obstacle_pictures_[i]));
        }
    }

    // Halved into the double canvas, then quartered into the save canvas.
    const auto scaled_into = [this](int32_t factor, CanvasProxy& canvas, Point offset) {
        temp_canvas_->EaselInit(kEaselBackground, kEaselBackground);
        temp_canvas_->Clear();
        temp_canvas_->DrawCanvasAt(0, 0, track_canvas_);
        temp_canvas_->SetTool(kScalingTool);
        temp_canvas_->SweepWholeCanvas();
        temp_canvas_->Scale(factor);
        temp_canvas_->EaselTerminate();
        // The drawing canvas keeps its last picture after the easel.
        canvas.Fill(0);
        canvas.DrawActor(offset.x, offset.y, temp_canvas_);
    };
    // Both calls start again from the full-size track canvas, so the quartered picture is not made
    // from the halved one and the two calls do not depend on each other.
    scaled_into(-2, *double_canvas_, kDoubleCanvasOffset);
    scaled_into(-4, *save_canvas_, kSaveCanvasOffset);
    save_canvas_->MoveTo(kPreviewPlace.x, kPreviewPlace.y);
    save_canvas_->Show();
}

TrackFileRecord TrackEditorScreen::TrackRecord() const {
    TrackFileRecord record;
    // The cut counts bytes, not characters, and matches the one in ConfirmSave, so the name
    // compared there is the name written here.
    record.name = save_name_->GetText().substr(0, TrackFileRecord::kMaxNameBytes);
    record.terrain = static_cast<vardo::Terrain>(terrain_);
    record.cells = layout_.Grid();
    record.path = path_;
    record.obstacles = obstacles_;
    return record;
}

void TrackEditorScreen::ConfirmSave() {
    const std::string name = save_name_->GetText().substr(0, TrackFileRecord::kMaxNameBytes);
    const bool renamed = name != track_name_;
    // A new track and a stock track never write over a file.
    const bool as_new = save_as_new_ || renamed || !opened_.has_value() || opened_->stock;
    if (!SaveTrackFiles(as_new)) {
        // Nothing was saved: the next try goes by the name it is given.
        ReportSaveFailure();
        DisableScreenCover();
        return;
    }
    if (renamed) save_as_new_ = true;
    // The editor is emptied only after the files are written, because TrackRecord reads the
    // layout, path and obstacles straight from it.
    EmptyEditor();
    EnableScreenCover();
    SwitchScreen(kRaceSetupName, TitleDocument::kFreezeRedraw);
}

bool TrackEditorScreen::SaveTrackFiles(bool as_new) {
    PlayerFiles& files = Root().player_files;
    std::array<std::string, 3> targets;  // ".map", ".ma2", ".dat"
    if (as_new) {
        const std::string base = files.NewUserFileSetBase(PlayerFiles::kTrackFileSet);
        // With no base name there is nothing to write to, so the save fails before any file is
        // touched.
        if (base.empty()) return false;
        targets = {base + ".map", base + ".ma2", base + ".dat"};
    } else {
        if (!opened_.has_value() || opened_->stock) return false;
        targets = {opened_->map, opened_->ma2, opened_->dat};
    }
    const TrackFileRecord record = TrackRecord();
    // The order follows targets: the quartered picture goes to ".map", the halved one to ".ma2"
    // and the record to ".dat". The last writer refers to the local record, which lives until this
    // method returns.
    const std::array<StagedFile, 3> set = {{
        {targets[0], [this](const std::string& path) { return save_canvas_->SavePicture(path); }},
        {targets[1], [this](const std::string& path) { return double_canvas_->SavePicture(path); }},
        {targets[2], [&record](const std::string& path) { return WriteTrackFile(path, record); }},
    }};
    if (!WriteFileSet(set)) return false;
    if (as_new) {
        // The new track is remembered by its path: the catalogue's order
        // is the listing's.
        files.ScanTracks();
        for (int index = 0; index < files.TrackCount(); ++index) {
            // Matching the ".dat" path finds the new track wherever the scan has put it. A track
            // written over skips this and keeps its index.
            if (files.TrackFilePath(index, ".dat") == targets[2]) files.SetTrackIndex(index);
        }
    }
    return true;
}

void TrackEditorScreen::EmptyEditor() {
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        // The pictures go first: HidePiecePictures finds them through the cell's kind and look,
        // which Empty then clears.
        HidePiecePictures(cell);
        layout_.Empty(cell);
    }
    path_ = UnusedTrackPath();
    if (terrain_ >= 0 && terrain_ < kTerrainCount) backgrounds_[static_cast<size_t>(terrain_)]->Hide();
    if (palette_built_) {
        for (size_t i = 0; i < obstacles_.size(); ++i) {
            ObstaclePicture(obstacles_[i].kind, obstacle_pictures_[i])->Hide();
        }
    }
}

void TrackEditorScreen::ReportSaveFailure() {
    // A caption that cannot be found does not hold back the message itself.
    const std::string_view caption = BlockString(ErrorReporter::kCaptionCode).value_or("");
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kError, false, caption, kSaveFailedText);
}

void TrackEditorScreen::CancelSave() {
    // Forgets a press made before the panel closed, so that it cannot count as a drop in a later
    // drag.
    drop_armed_ = false;
    save_panel_->Hide();
    save_canvas_->Hide();
    save_panel_open_ = false;
    save_group_->DisableAll();
    save_name_->SetFlag610(false);
    SetCaretTarget(nullptr);
    save_name_->Hide();
    save_name_->DisableMouse();
    cursor_timer_->Stop();
    GiveBackAndHelp(obstacle_group_, &Screen::HelpObstacles);
    // Back in the obstacle phase: its drops are the obstacles' again.
    obstacle_phase_ = true;
    obstacle_bar_->Show();
    ShowObstacleBoard(true);
    obstacle_group_->EnableAll();
    // Must follow EnableAll, which would otherwise switch the full kinds' tools back on.
    DisableFullKinds();
}

}  // namespace vardo
