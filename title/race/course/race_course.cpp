/*
 * Keeps a car and its scrolling stage in step with a list of tiles, whose cursor is the state most
 * of this turns on. AddTile fills the list, and ResetTiles and PlaceAtStart need it filled.
 * Collision and curve questions go to the tile at the cursor, ScrollCheck moves the cursor on as
 * the car's y falls, and WrapLap sends it back to 0. The course's part of a saved race is the
 * stage's place, the cursor with its turn step, and a row of object states.
 */
#include "title/race/course/race_course.h"

#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/screens/root_document.h"
#include "title/race/base/race_document.h"
#include "title/race/course/track_tile.h"
#include "title/race/objects/race_referee.h"
#include "title/race/objects/racer.h"

namespace vardo {
namespace {

// The course moves on when the car leaves its tile at the top edge.
constexpr int32_t kHalfTile = TrackTile::kStandardSize / 2;

}  // namespace

RaceCourse::RaceCourse(RaceReferee* controller, std::string_view stage_name)
    : stage_(std::make_unique<StageProxy>(stage_name, nullptr, nullptr)), controller_(controller) {
    tiles_.SetOwnsItems(true);
}

// Defaulted here because the unique_ptr needs the whole StageProxy type to delete it, and the
// header only declares that class.
RaceCourse::~RaceCourse() = default;

RaceMode RaceCourse::Mode() const { return controller_ != nullptr ? controller_->Mode() : kTimeTrial; }

void RaceCourse::SetStageArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    stage_->SetStageRect(x, y, width, height);
}

void RaceCourse::AddTile(TrackTile* tile) {
    if (tile == nullptr) return;
    for (int16_t i = 0; i < tiles_.Count(); ++i) {
        // The list owns its tiles, so one listed twice would be deleted twice.
        if (tiles_.ItemAt(i) == tile) return;
    }
    const int16_t count = tiles_.Append(tile);
    if (count == 0) {
        delete tile;
        return;
    }
    tile->SetIndex(count - 1);
    tiles_.ResetCursor();
}

void RaceCourse::ResetTiles() {
    for (int16_t i = 0; i < tiles_.Count(); ++i) tiles_.ItemAt(i)->Reset();
    // ScrollCheck arms tile 1 only past tile 0's centre, so both are made ready here. A course of
    // one tile has no second to arm.
    for (int16_t i = 0; i < 2; ++i) {
        if (TrackTile* tile = tiles_.ItemAt(i)) tile->Arm();
    }
    tiles_.ResetCursor();
}

void RaceCourse::PrepareTiles() {
    for (int16_t i = 0; i < tiles_.Count(); ++i) tiles_.ItemAt(i)->Show();
}

// Only the tile at the cursor is asked: nothing on the next tile can be touched until ScrollCheck
// moves the cursor.
bool RaceCourse::CollideCurrent(Racer* vehicle, int32_t dx, int32_t dy) {
    TrackTile* tile = CurrentTile();
    return tile != nullptr && tile->Collide(vehicle, dx, dy);
}

bool RaceCourse::AdvanceCurve(PieceKind& kind, int32_t& px, int32_t& py) {
    TrackTile* tile = CurrentTile();
    return tile != nullptr && tile->AdvanceCurve(kind, px, py);
}

int32_t RaceCourse::StageX() { return stage_->GetX(); }
int32_t RaceCourse::StageY() { return stage_->GetY(); }
void RaceCourse::ScrollStageBy(int32_t dx, int32_t dy) { stage_->MoveBy(dx, dy); }

// Smaller y is farther on, so each test asks whether y has fallen below a line. With the current
// centre at 4000, a y of 3999 arms the next tile and 3549 moves the cursor on; 3550, the edge
// itself, does not yet.
bool RaceCourse::ScrollCheck(int32_t y) {
    TrackTile* current = CurrentTile();
    TrackTile* last = tiles_.ItemAt(tiles_.Count() - 1);
    if (current == nullptr || last == nullptr) return false;
    if (y < last->CentreY()) {
        tiles_.ItemAt(0)->Arm();
        WrapLap();
        // A wrapped car lands past tile 0's centre: tile 1 is armed now, as
        // the look-ahead would have, or a fast car's next move shows it
        // without its pictures. The look-ahead still comes at the next check.
        TrackTile* first = tiles_.ItemAt(0);
        if (tiles_.Cursor() == 0 && vehicle_ != nullptr && vehicle_->CentreY() < first->CentreY()) {
            if (TrackTile* second = tiles_.ItemAt(1)) second->Arm();
        }
        if (controller_ != nullptr) controller_->LogSpeeds();
        return false;
    }
    TrackTile* next = tiles_.ItemAt(tiles_.Cursor() + 1);
    if (y < current->CentreY() - kHalfTile && next != nullptr) {
        tiles_.SetCursor(tiles_.Cursor() + 1);
        // The flag speaks for one current tile. Left true, it would keep the tile after the new
        // one from being armed.
        looked_ahead_ = false;
        if (controller_ != nullptr) controller_->LogSpeeds();
        return true;
    }
    if (y < current->CentreY() && !looked_ahead_) {
        if (next != nullptr) next->Arm();
        if (controller_ != nullptr) controller_->LogSpeeds();
        looked_ahead_ = true;
    }
    return false;
}

void RaceCourse::WrapLap() {
    if (vehicle_ == nullptr || vehicle_->IsFinished()) return;
    // Asked before the lap is counted; true ends the wrap here, before the cursor goes back or the
    // stage scrolls.
    if (controller_ != nullptr && controller_->OnFinish(vehicle_)) return;
    vehicle_->CountLap();
    TrackTile* current = CurrentTile();
    const int32_t x = vehicle_->CentreX();
    const int32_t old_y = vehicle_->CentreY();
    // Read before the cursor goes back, since CurrentTile is tile 0 after that and the shift would
    // come out as 0.
    const int32_t current_top = current != nullptr ? current->Top() : 0;
    tiles_.ResetCursor();
    const int32_t first_top = tiles_.ItemAt(0)->Top();
    // The car keeps its distance from its tile's top. With the current top at 100, tile 0's at
    // 3700 and the car at 540, it goes to 4140. The stage then moves by -3600, so stage y plus car
    // y, the line on the screen, stays the same.
    const int32_t new_y = old_y + first_top - current_top;
    vehicle_->PlaceAt(x, new_y);
    ScrollStageBy(0, old_y - new_y);
}

void RaceCourse::PlaceAtStart(int16_t racer) {
    TrackTile* first = tiles_.ItemAt(0);
    if (first == nullptr) return;
    const RaceMode mode = Mode();
    const int32_t start_centre = first->Top() + first->Height() / 2;
    stage_->MoveTo(mode == kTwoPlayers ? kTwoPlayerStageLeft : kStageLeft, kStartScreenLine - start_centre);
    if (vehicle_ == nullptr) return;
    int32_t x = kSingleStartX;
    if (mode == kVersus || mode == kTwoPlayers) x = racer == kSecondPlayer ? kRightStartX : kLeftStartX;
    vehicle_->PlaceAt(x, first->CentreY() + kStartBelowCentre);
    vehicle_->SetHeading(16);
}

void RaceCourse::SaveSnapshot(CourseSnapshot& snapshot) {
    snapshot.stage_x = StageX();
    snapshot.stage_y = StageY();
    const Position position = GetPosition();
    snapshot.tile_index = static_cast<int16_t>(position.index);
    snapshot.turn_step = position.step;
}

void RaceCourse::RestoreFromSnapshot(int16_t racer, const RaceSnapshot& snapshot) {
    const size_t block = racer == kSecondPlayer ? 1 : 0;
    const CourseSnapshot& course = snapshot.courses[block];
    const RacerSnapshot& car = snapshot.racers[block];
    stage_->MoveTo(course.stage_x, course.stage_y);
    if (vehicle_ != nullptr) vehicle_->PlaceAt(car.x, car.y);
    const int16_t index = course.tile_index;
    tiles_.SetCursor(index);
    TrackTile* previous = index > 0 ? tiles_.ItemAt(static_cast<int16_t>(index - 1)) : nullptr;
    if (Mode() == kTimeTrial) {
        if (TrackTile* current = CurrentTile()) current->Arm();
    } else {
        if (TrackTile* next = tiles_.ItemAt(static_cast<int16_t>(index + 1))) next->Arm();
        if (TrackTile* current = CurrentTile()) {
            if (course.turn_step == 0) {
                current->Arm();
            } else {
                current->SetPassed();
            }
        }
    }
    if (previous != nullptr) previous->SetPassed();
    // Comes last, so the states are read back after the tiles above have placed their objects.
    // Racer 1 reads row 0, racer 2 row 1.
    RestoreTileStates(racer - 1);
}

// The states are appended to what the row holds, while a restore reads from its start, so the row
// must be empty before a save.
void RaceCourse::SaveTileStates(int row) {
    RootDocument* document = RaceDocument();
    if (document == nullptr || row < 0 || row > 1) return;
    for (int16_t i = 0; i < tiles_.Count(); ++i) tiles_.ItemAt(i)->SaveStates(document->tile_states[row]);
}

void RaceCourse::RestoreTileStates(int row) {
    RootDocument* document = RaceDocument();
    if (document == nullptr || row < 0 || row > 1) return;
    // Once for the course: each tile reads on from where the one before
    // stopped.
    ShortPtrList<int32_t>& states = document->tile_states[row];
    states.ResetCursor();
    for (int16_t i = 0; i < tiles_.Count(); ++i) tiles_.ItemAt(i)->RestoreStates(states);
}

RaceCourse::Position RaceCourse::GetPosition() {
    Position position;
    TrackTile* tile = CurrentTile();
    if (tile == nullptr) return position;
    position.index = tiles_.Cursor();
    position.kind = tile->Kind();
    // In a race of two, RestoreFromSnapshot arms the tile on step 0 and sets it passed on any
    // other, so a piece that is no turn must give 0.
    position.step = position.kind == PieceKind::kLeftTurn || position.kind == PieceKind::kRightTurn ? tile->CurveStep() : 0;
    position.centre_x = tile->CentreX();
    position.centre_y = tile->CentreY();
    return position;
}

}  // namespace vardo
