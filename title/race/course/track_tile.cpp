/*
 * Holds what one tile shows and what can be hit on it, and passes each request on to those objects
 * and pictures. Arm is the step that puts them at the tile's place; Reset and RestoreStates only
 * set states back and place nothing. Pictures can be shared between tiles, so a shared one lies at
 * the tile that was armed last.
 */
#include "title/race/course/track_tile.h"

#include "title/framework/proxies/visual_proxies.h"
#include "title/race/objects/edge_zone.h"
#include "title/race/objects/race_object.h"
#include "title/race/objects/racer.h"

namespace vardo {
namespace {

// Compares addresses, not contents. AddRaceObject relies on it, since the tile owns its objects
// and one listed twice would be deleted twice.
template <typename Item>
bool Lists(const ShortPtrList<Item>& list, const Item* item) {
    for (int16_t i = 0; i < list.Count(); ++i) {
        if (list.ItemAt(i) == item) return true;
    }
    return false;
}

// Takes in every kind numbered from kNitro to kWrench. SaveStates and RestoreStates must skip the
// same objects, or the states that follow would go to the wrong ones.
bool IsPickup(RaceObjectKind kind) { return kind >= race_kinds::kNitro && kind <= race_kinds::kWrench; }

}  // namespace

TrackTile::TrackTile(PieceKind kind, int32_t centre_x, int32_t centre_y)
    : centre_x_(centre_x), centre_y_(centre_y), kind_(kind) {
    objects_.SetOwnsItems(true);
}

TrackTile::~TrackTile() = default;

// The caller gives the object up in either case; with a full list it is already deleted on return.
void TrackTile::AddRaceObject(RaceObject* object) {
    if (object == nullptr || Lists(objects_, object)) return;
    // A full list keeps nothing more; the object is not the tile's then.
    if (objects_.Append(object) == 0) delete object;
}

void TrackTile::SetOtherVehicle(Racer* vehicle) { other_vehicle_ = vehicle; }

void TrackTile::AddImage(ImageProxy* image) {
    if (image != nullptr) images_.Append(image);
}

void TrackTile::SetExtraImage(ImageProxy* image) { extra_image_ = image; }

bool TrackTile::Collide(Racer* vehicle, int32_t dx, int32_t dy) {
    const int32_t left = Left();
    const int32_t top = Top();
    bool hit = false;
    for (int16_t i = 0; i < objects_.Count(); ++i) {
        if (!objects_.ItemAt(i)->Collide(vehicle, dx, dy, left, top)) continue;
        // The loop goes on after a hit, because one move can touch several objects and each has
        // its own test.
        hit = true;
        // The pit stop has parked the car elsewhere: nothing more meets it
        // at this offset.
        if (vehicle->LapWrapStarted()) return true;
    }
    if (other_vehicle_ != nullptr && other_vehicle_ != vehicle &&
        other_vehicle_->Collide(vehicle, dx, dy, left, top)) {
        hit = true;
    }
    return hit;
}

void TrackTile::Show() {
    for (int16_t i = 0; i < objects_.Count(); ++i) objects_.ItemAt(i)->ShowNormal();
    if (ImageProxy* image = CurrentImage()) image->Show();
    if (extra_image_ != nullptr) extra_image_->Show();
}

void TrackTile::SetPassed() { Arm(); }

int32_t TrackTile::Width() {
    ImageProxy* image = CurrentImage();
    return image != nullptr ? image->GetWidth() : kStandardSize;
}

int32_t TrackTile::Height() {
    ImageProxy* image = CurrentImage();
    return image != nullptr ? image->GetHeight() : kStandardSize;
}

// Follows the current picture's width: one 900 wide and centred at 814 starts at 364.
int32_t TrackTile::Left() { return centre_x_ - Width() / 2; }
int32_t TrackTile::Top() { return centre_y_ - Height() / 2; }

void TrackTile::MoveImages(int32_t x, int32_t y) {
    for (int16_t i = 0; i < images_.Count(); ++i) images_.ItemAt(i)->CentreOn(x, y);
    images_.ResetCursor();
}

bool TrackTile::AdvanceCurve(PieceKind&, int32_t&, int32_t&) { return false; }

// Moving a shared picture here takes it from the tile that had it, so arming every tile at once
// would leave it at the last one.
void TrackTile::Arm() {
    MoveImages(centre_x_, centre_y_);
    for (int16_t i = 0; i < objects_.Count(); ++i) objects_.ItemAt(i)->Place();
    if (extra_image_ != nullptr) extra_image_->CentreOn(centre_x_, centre_y_);
}

bool TrackTile::OnEdge(int32_t x, int32_t y) {
    for (int16_t i = 0; i < objects_.Count(); ++i) {
        RaceObject* object = objects_.ItemAt(i);
        if (object->Kind() != race_kinds::kEdgeZone) continue;
        if (const auto* edge = dynamic_cast<const EdgeZone*>(object); edge != nullptr && edge->ContainsPoint(x, y)) {
            return true;
        }
    }
    return false;
}

// An obstacle, a nitro and another obstacle append two states; on the way back the nitro reads
// none and the second obstacle gets the second state.
void TrackTile::SaveStates(ShortPtrList<int32_t>& states) {
    for (int16_t i = 0; i < objects_.Count(); ++i) {
        const RaceObject* object = objects_.ItemAt(i);
        if (IsPickup(object->Kind())) continue;
        auto* state = new int32_t(object->GetHitState());
        // A full list keeps no more.
        if (states.Append(state) == 0) delete state;
    }
}

void TrackTile::RestoreStates(ShortPtrList<int32_t>& states) {
    for (int16_t i = 0; i < objects_.Count(); ++i) {
        RaceObject* object = objects_.ItemAt(i);
        if (IsPickup(object->Kind())) continue;
        const int32_t* state = states.Current();
        // Reached when the save filled the list before the last object.
        if (state == nullptr) return;
        object->SetHitState(*state);
        states.SetCursor(static_cast<int16_t>(states.Cursor() + 1));
    }
}

// Moves no picture and places no object; RaceCourse::ResetTiles arms the first two tiles
// afterwards.
void TrackTile::Reset() {
    images_.ResetCursor();
    for (int16_t i = 0; i < objects_.Count(); ++i) objects_.ItemAt(i)->ResetHit();
}

}  // namespace vardo
