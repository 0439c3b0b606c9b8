// The press room's picture side: the canvases, the three browsers, the
// halving through the easel, and printing the page shown.
#include <string>

#include "easel/drawing_canvas/drawing_canvas_proxy.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/printer_proxy.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/recurrent_scheduler.h"
#include "title/framework/screens/root_document.h"
#include "title/records/car.h"
#include "title/screens/press/press_room_screen.h"

namespace vardo {
namespace {

// HalvePicture selects this tool before it sweeps the canvas.
constexpr int32_t kSelectionTool = 14;
// The easel's background for a car picture and for a track picture; both
// become colour 0 in the halves.
constexpr int32_t kCarBackground = 254;
constexpr int32_t kTrackBackground = 2;

// The index a browse by the code leaves over first..last, wrapping; the
// current one again keeps it.
int StepIndex(int index, int first, int last, int32_t code) {
    switch (code) {
        // Over 5..8, previous from 5 gives 8 and next from 8 gives 5. The comparisons are not
        // plain equality, so previous from below the range goes to last and next from above it
        // goes to first.
        case PressRoomScreen::kPrevious: return index <= first ? last : index - 1;
        case PressRoomScreen::kNext: return index >= last ? first : index + 1;
        case PressRoomScreen::kLast: return last;
        case PressRoomScreen::kFirst: return first;
        default: return index;
    }
}

// A player's own car, in the player's folder: the only cars a browse may
// write back.
bool IsOwnCar(const PlayerFiles& files, int index) {
    // Own cars are the last ones in the list: with 30 cars of which 4 are own, indexes 26 to 29
    // qualify. With no player folder no car does.
    return !files.PlayerFolder().empty() && index >= files.CarCount() - files.OwnCarCount() &&
           index < files.CarCount();
}

}  // namespace

// Needs the tracks scanned beforehand, because the track counts read below come from that scan;
// the constructor does it first. The cars are scanned here.
void PressRoomScreen::SetUpPictureCanvases() {
    ContextHolder* holder = &ScreenHolder();
    double_drawing_canvas_ = new DrawingCanvasProxy(kDoubleDrawingCanvasName, this, holder, easel_dispatch_);
    full_drawing_canvas_ = new DrawingCanvasProxy(kFullDrawingCanvasName, this, holder, easel_dispatch_);
    double_drawing_track_ = new DrawingCanvasProxy(kDoubleDrawingTrackName, this, holder, easel_dispatch_);
    full_drawing_track_ = new DrawingCanvasProxy(kFullDrawingTrackName, this, holder, easel_dispatch_);
    double_canvas_ = new CanvasProxy(kDoubleCanvasName, this, holder);
    full_canvas_ = new CanvasProxy(kFullCanvasName, this, holder);
    full_track_ = new CanvasProxy(kFullTrackName, this, holder);
    half_track_ = new CanvasProxy(kHalfTrackName, this, holder);
    double_track_ = new CanvasProxy(kDoubleTrackName, this, holder);
    half_car_ = new CanvasProxy(kHalfCarName, this, holder);
    half_opponent_ = new CanvasProxy(kHalfOpponentName, this, holder);
    half_opponent_print_ = new CanvasProxy(kHalfOpponentPrintName, this, holder);
    half_car_print_ = new CanvasProxy(kHalfCarPrintName, this, holder);
    for (CanvasProxy* canvas : {full_track_, half_track_, double_track_, full_canvas_, half_car_, half_opponent_,
                                half_car_print_, half_opponent_print_, double_canvas_}) {
        canvas->Fill(0);
    }

    PlayerFiles& files = Root().player_files;
    files.ScanCars();
    const int16_t car = Root().player_car.catalogue_index;
    // A negative catalogue index cannot be used for a path, so the browse starts at the first car
    // instead.
    current_car_ = car >= 0 ? car : 0;
    current_opponent_ = 0;
    // Own tracks follow the stock ones, so the stock count is the index of the first own track. It
    // names a real track only when at least one own track exists, which is checked before the load
    // below.
    current_track_ = static_cast<int16_t>(files.StockTrackCount());
    // The car is halved at once because news and trophy pages show the half without browsing cars
    // first. The track is only loaded; BrowseTracks halves it when the track page opens.
    if (full_canvas_->LoadPicture(files.CarFilePath(current_car_, ".msp"))) ComposeCarPicture();
    if (files.OwnTrackCount() >= 1) full_track_->LoadPicture(files.TrackFilePath(current_track_, ".map"));
}

// Draws the full picture into the easel, selects all of it, scales the selection down by two and
// draws the easel onto the half canvas at the offset x, y. A null half_print means no copy for the
// printer is wanted.
void PressRoomScreen::HalvePicture(DrawingCanvasProxy& easel, int32_t colour, CanvasProxy& full, CanvasProxy* half,
                                   CanvasProxy* half_print, int32_t x, int32_t y) {
    // The same colour is the easel's background and the entry turned into 0 in the halves, so the
    // two must stay equal for the background to drop out.
    easel.EaselInit(colour, colour);
    easel.SetTool(kSelectionTool);
    // Cars and opponents share one easel, so the previous picture is wiped before the next is
    // drawn.
    easel.Clear();
    easel.DrawCanvasAt(0, 0, &full);
    easel.SweepWholeCanvas();
    easel.Scale(-2);
    half->DrawActor(x, y, &easel);
    half->SetColourMapEntry(static_cast<int16_t>(colour), 0);
    easel.EaselTerminate();
    // The canvas keeps the half after the easel has gone.
    if (half_print == nullptr) return;
    half_print->DrawActor(x, y, &easel);
    half_print->SetColourMapEntry(static_cast<int16_t>(colour), 0);
}

// Works on whatever full_canvas_ holds, so the car's picture must have been loaded just before.
void PressRoomScreen::ComposeCarPicture() {
    HalvePicture(*full_drawing_canvas_, kCarBackground, *full_canvas_, half_car_, half_car_print_, -88, -64);
}

// Reads the same full_canvas_ as the cars but writes separate halves, so the car's half on other
// pages survives a browse through the opponents.
void PressRoomScreen::ComposeOpponentPicture() {
    HalvePicture(*full_drawing_canvas_, kCarBackground, *full_canvas_, half_opponent_, half_opponent_print_, -88, -64);
}

// No print half is made, since a track is printed from its own larger picture in double_track_.
void PressRoomScreen::ComposeTrackPicture() {
    HalvePicture(*full_drawing_track_, kTrackBackground, *full_track_, half_track_, nullptr, -32, -24);
}

void PressRoomScreen::BrowseCars(int32_t code) {
    PlayerFiles& files = Root().player_files;
    const int count = files.CarCount();
    if (count <= 0) return;
    current_car_ = static_cast<int16_t>(StepIndex(current_car_, 0, count - 1, code));
    // Filled with the easel's background colour, so any part the new picture leaves uncovered also
    // becomes colour 0 in the half.
    full_canvas_->Fill(kCarBackground);
    // When the picture cannot be loaded the new index is kept, but nothing is composed or shown
    // and the statistics are not updated.
    if (!full_canvas_->LoadPicture(files.CarFilePath(current_car_, ".msp"))) return;
    ComposeCarPicture();
    // News and trophy pages move this same canvas to their own places, so it is put back on every
    // browse.
    half_car_->CentreOn(340, 220);
    half_car_->Show();
    ShowStatistics(current_car_);
}

void PressRoomScreen::ShowStatistics(int16_t index) {
    PlayerFiles& files = Root().player_files;
    Car car;
    const bool read = car.ReadFile(files.CarFilePath(index, ".car"));
    // The file must have been read as well as be the player's own: refreshing may write the car
    // back, and an unread car would replace the real one with defaults.
    if (read && IsOwnCar(files, index)) {
        files.RefreshCarParts(car, index, false);
    } else {
        // Shown only: a car that did not read, or one not the player's,
        // is never written.
        files.RefitCarParts(car);
    }
    const CarStats& stats = car.body.stats;
    // The order here is the order of the statistics texts; changing one without the other puts
    // values beside the wrong labels.
    const int16_t values[] = {stats[kDurability], stats[kAcceleration], stats[kTopSpeed], stats[kHandling]};
    for (size_t text = 0; text < statistics_.size(); ++text) statistics_[text]->SetText(std::to_string(values[text]));
}

// Only loads and halves the picture. The caller places and shows half_opponent_, because the place
// comes from the page's layout.
void PressRoomScreen::BrowseOpponents(int32_t code) {
    const PlayerFiles& files = Root().player_files;
    const int count = files.OpponentCarCount();
    if (count <= 0) return;
    current_opponent_ = static_cast<int16_t>(StepIndex(current_opponent_, 0, count - 1, code));
    full_canvas_->Fill(kCarBackground);
    if (full_canvas_->LoadPicture(files.OpponentCarPath(current_opponent_, ".msp"))) ComposeOpponentPicture();
}

void PressRoomScreen::BrowseTracks(int32_t code) {
    const PlayerFiles& files = Root().player_files;
    const int first = files.StockTrackCount();
    const int last = files.TrackCount() - 1;
    // Only own tracks are browsed, from the stock count to the end: with 10 stock tracks and 13 in
    // all, indexes 10 to 12. With no own track last is 9, below first, and nothing happens.
    if (last < first) return;
    current_track_ = static_cast<int16_t>(StepIndex(current_track_, first, last, code));
    full_track_->Fill(kTrackBackground);
    if (!full_track_->LoadPicture(files.TrackFilePath(current_track_, ".map"))) return;
    ComposeTrackPicture();
    half_track_->MoveTo(252, 237);
    half_track_->Show();
}

void PressRoomScreen::LoadTrackPrintPicture() {
    double_track_->LoadPicture(Root().player_files.TrackFilePath(current_track_, ".ma2"));
}

// Restores the full-size car after opponents have used full_canvas_. No halving is needed, as the
// half on screen is a separate canvas.
void PressRoomScreen::ReloadCarPicture() {
    full_canvas_->LoadPicture(Root().player_files.CarFilePath(current_car_, ".msp"));
}

// Each actor goes into the list as well as onto the stage, since the list is what ClearPrintStage
// uses to take it off again.
void PressRoomScreen::AddToPrintStage(StageProxy& stage, ActorProxy* proxy) {
    print_stage_list_.Append(proxy);
    stage.AdoptActor(proxy);
}

// The actors leave the stage before the list is emptied, because afterwards nothing here would
// know which ones to release.
void PressRoomScreen::ClearPrintStage(StageProxy& stage) {
    for (int16_t item = 0; item < print_stage_list_.Count(); ++item) stage.ReleaseActor(print_stage_list_.ItemAt(item));
    print_stage_list_.ClearOwned();
}

// Lays the active page out on the print stage and sends the stage to the printer. What was adopted
// stays there until the next print clears it, so the stage is not emptied while a job may still be
// using it.
void PressRoomScreen::PrintPage() {
    if (active_ == nullptr) return;
    StageProxy& stage = *print_stage_;
    const PressPageLayout* layout = active_->Layout();
    ClearPrintStage(stage);
    // The cars have no layout and no page picture, so their sheet is put together from the printed
    // half, the same statistics texts the screen uses and a panel.
    if (active_category_ == kCarsCategory) {
        half_car_print_->MoveTo(130, 330);
        AddToPrintStage(stage, half_car_print_);
        for (TextProxy* text : statistics_) AddToPrintStage(stage, text);
        AddToPrintStage(stage, cars_print_panel_);
    } else {
        // The track category's second page is a plain picture; only the first carries the map.
        const bool track_picture = active_category_ == kTrackCategory && active_->Cursor() == 0;
        if (track_picture) LoadTrackPrintPicture();
        AddToPrintStage(stage, active_->print.Current());
        if (layout != nullptr && layout->name && layout->print_name != nullptr) {
            TextProxy& name = *layout->print_name;
            name.SetText(NameFor(*layout));
            // Several pages share one text, so its alignment and place are set on every print
            // rather than once.
            name.SetSetting603(layout->left_aligned ? kLeftAligned : kCentred);
            name.MoveTo(layout->name_print.x, layout->name_print.y);
            AddToPrintStage(stage, &name);
        }
        if (layout != nullptr && layout->number) AddToPrintStage(stage, print_number_);
        if (layout != nullptr && layout->picture) {
            // News and trophy pages print the full-size car; the track and brand pages replace
            // this choice below.
            CanvasProxy* picture = full_canvas_;
            if (track_picture) {
                picture = double_track_;
            } else if (active_category_ == kBrandCategory) {
                picture = half_opponent_print_;
            } else {
                // The print carries the car the page shows, not an opponent
                // the brand pages loaded since.
                ReloadCarPicture();
            }
            picture->MoveTo(layout->picture_print.x, layout->picture_print.y);
            AddToPrintStage(stage, picture);
        }
    }
    if (printer_->IsPrinterAvailable()) {
        printer_->SetPortrait(true);
        // The cover and the stopped scheduler last until the handle movie ends or fails, when
        // HandleEvent undoes both. Without a printer neither is touched.
        EnableInterruptCover();
        scheduler_->Stop();
        handle_->Play();
        printer_->PrintActor(stage);
    }
    members_[kPrintMember]->ShowRollover(false);
}

}  // namespace vardo
