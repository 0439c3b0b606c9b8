/*
 * Finds the first shape under a front corner of the car, marks it and plays the ground's sound,
 * unless the computer drives. The marks of later shapes keep their old values, since the test ends
 * at that shape.
 */
#include "title/race/objects/rough_zone.h"

#include "title/race/objects/racer.h"

namespace vardo {

RoughZone::RoughZone(PieceKind piece, int variant) {
    SetKind(race_kinds::kRoughZone);
    SetShapes(RoughZoneShapes(piece, variant));
}

// Replaces the base test whole, so the random-variant sound of RaceObject::Collide is not played
// here.
bool RoughZone::Collide(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top) {
    if (vehicle == nullptr) return false;
    for (int shape = 0; shape < 4; ++shape) {
        if (Shape(shape) == nullptr) continue;
        if (!ShapeHoldsFrontCorner(*Shape(shape), *vehicle, dx, dy, tile_left, tile_top)) {
            inside_[shape] = 0;
            continue;
        }
        inside_[shape] = 1;
        OnHit(vehicle);
        if (vehicle->Kind() != race_kinds::kComputerVehicle) PlaySound(race_kinds::kRoughZone, 0);
        return true;
    }
    return false;
}

void RoughZone::ResetHit() {
    RaceObject::ResetHit();
    inside_.fill(0);
}

}  // namespace vardo
