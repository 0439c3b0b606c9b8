#include "title/race/course/turn_tiles.h"

#include "title/framework/proxies/visual_proxies.h"
#include "title/race/objects/edge_zone.h"
#include "title/race/objects/race_object.h"
#include "title/race/objects/racer.h"

namespace vardo {

TurnTile::TurnTile(PieceKind kind, int32_t x, int32_t y) : TrackTile(kind, x, y) {
    step_edges_.SetOwnsItems(true);
    step_roughs_.SetOwnsItems(true);
}

TurnTile::~TurnTile() = default;

void TurnTile::AddStepZones(RaceObject* edge, RaceObject* rough) {
    // A full list keeps nothing more; the zone is not the tile's then.
    if (edge != nullptr && step_edges_.Append(edge) == 0) delete edge;
    if (rough != nullptr && step_roughs_.Append(rough) == 0) delete rough;
}

bool TurnTile::Collide(Racer* vehicle, int32_t dx, int32_t dy) {
    const int32_t left = Left();
    const int32_t top = Top();
    bool hit = false;
    for (RaceObject* zone : {step_edges_.ItemAt(step_), step_roughs_.ItemAt(step_)}) {
        if (zone != nullptr && zone->Collide(vehicle, dx, dy, left, top)) hit = true;
    }
    // The race objects and the other car, as on every tile.
    if (TrackTile::Collide(vehicle, dx, dy)) hit = true;
    return hit;
}

void TurnTile::PlaceShowing(int16_t image, int16_t step) {
    TrackTile::Arm();
    for (int16_t i = 0; i < Images().Count(); ++i) Images().ItemAt(i)->Hide();
    Images().SetCursor(image);
    if (ImageProxy* shown = CurrentImage()) shown->Show();
    step_ = step;
}

void TurnTile::Arm() { PlaceShowing(0, 0); }

void TurnTile::SetPassed() { PlaceShowing(static_cast<int16_t>(Images().Count() - 1), kLastStep); }

bool TurnTile::AdvanceCurve(PieceKind& kind, int32_t& px, int32_t& py) {
    const int16_t next = static_cast<int16_t>(Images().Cursor() + 1);
    if (next >= Images().Count()) return false;
    if (ImageProxy* current = CurrentImage()) current->Hide();
    Images().SetCursor(next);
    ImageProxy* shown = CurrentImage();
    shown->Show();
    // A picture the title lacks has no centre: the tile's own, where every
    // picture of the turn stands.
    const bool placed = shown->BoundActor() != nullptr;
    px = placed ? shown->GetCentreX() : CentreX();
    py = placed ? shown->GetCentreY() : CentreY();
    // Clockwise on the screen on a left turn, counter-clockwise on a right.
    const bool clockwise = Kind() == PieceKind::kLeftTurn;
    for (int16_t i = 0; i < RaceObjects().Count(); ++i) {
        RaceObject* object = RaceObjects().ItemAt(i);
        if (clockwise) {
            object->RotateRight(px, py);
        } else {
            object->RotateLeft(px, py);
        }
    }
    if (Racer* other = OtherVehicle()) {
        if (clockwise) {
            other->RotateRight(px, py);
        } else {
            other->RotateLeft(px, py);
        }
    }
    kind = Kind();
    ++step_;
    return true;
}

bool TurnTile::OnEdge(int32_t x, int32_t y) {
    const auto* edge = dynamic_cast<const EdgeZone*>(step_edges_.ItemAt(0));
    return edge != nullptr && edge->ContainsPoint(x, y);
}

void TurnTile::Reset() {
    step_ = 0;
    TrackTile::Reset();
}

}  // namespace vardo
