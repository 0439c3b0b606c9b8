/*
 * Makes the road's edge react to a car. Collide tries the shapes in order and stops at the first
 * that holds a front corner, so one call bounces the car at most once; the shape's number then
 * decides which way Bounce turns it.
 */
#include "title/race/objects/edge_zone.h"

#include "title/race/base/race_numbers.h"
#include "title/race/objects/racer.h"

namespace vardo {

EdgeZone::EdgeZone(PieceKind piece, int variant) {
    SetKind(race_kinds::kEdgeZone);
    SetShapes(EdgeZoneShapes(piece, variant));
}

bool EdgeZone::Collide(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top) {
    if (vehicle == nullptr) return false;
    for (int shape = 0; shape < 4; ++shape) {
        if (Shape(shape) == nullptr || !ShapeHoldsFrontCorner(*Shape(shape), *vehicle, dx, dy, tile_left, tile_top)) {
            continue;
        }
        Bounce(*vehicle, shape);
        if (vehicle->Kind() != race_kinds::kComputerVehicle) PlaySound(race_kinds::kEdgeZone, 0);
        return true;
    }
    return false;
}

void EdgeZone::Bounce(Racer& vehicle, int32_t shape) {
    vehicle.SetHeading(vehicle.Heading() + (shape == 0 ? 2 : -2));
    // The fraction is dropped: a speed of 99 becomes 79.
    vehicle.SetSpeed(WholePart(vehicle.Speed() * 0.8));
    vehicle.SetBounce(shape);
    vehicle.AddDamage(1);
    vehicle.ShowRub();
}

// The point is tested as given, so it must already be relative to the tile.
bool EdgeZone::ContainsPoint(int32_t x, int32_t y) const {
    for (int shape = 0; shape < 4; ++shape) {
        if (Shape(shape) != nullptr && Shape(shape)->Contains(x, y)) return true;
    }
    return false;
}

}  // namespace vardo
