/*
 * Turns a front corner's entry into a band into an order to the car, or into a report to the
 * referee. The constructors set kind and shapes, and the base contact test then calls OnHit; the
 * bridge's zone instead tests its four ramps in its own Collide and does not go through OnHit.
 */
#include "title/race/objects/track_zones.h"

#include "title/race/objects/race_referee.h"
#include "title/race/objects/racer.h"

namespace vardo {
namespace {

constexpr uint16_t kStraightUp = 16;
constexpr int16_t kLastRamp = 3;

}  // namespace

TurnZone::TurnZone(PieceKind piece) {
    SetKind(race_kinds::kTurnZone);
    SetShapes(TurnZoneShapes(piece));
}

void TurnZone::OnHit(Racer* vehicle) {
    if (vehicle != nullptr) vehicle->SetTurning();
}

JumpZone::JumpZone() {
    SetKind(race_kinds::kJumpZone);
    SetShapes(JumpZoneShapes());
}

void JumpZone::OnHit(Racer* vehicle) {
    if (vehicle != nullptr) vehicle->SetJumpPending();
}

OverpassZone::OverpassZone() {
    SetKind(race_kinds::kOverpassZone);
    SetShapes(OverpassZoneShapes());
}

bool OverpassZone::Collide(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top) {
    if (vehicle == nullptr) return false;
    for (int ramp = 0; ramp < 4; ++ramp) {
        // Lower ramps are tried first, so a car with corners on ramps 1 and 2 gets step 1.
        if (Shape(ramp) == nullptr || !ShapeHoldsFrontCorner(*Shape(ramp), *vehicle, dx, dy, tile_left, tile_top)) {
            continue;
        }
        Ramp(*vehicle, ramp);
        return true;
    }
    return false;
}

void OverpassZone::Ramp(Racer& vehicle, int32_t ramp) {
    if (ramp == 0) vehicle.SetHeading(kStraightUp);
    // Ramps 0, 1 and 2 pass true; ramp 3 passes false, which lets the car down.
    vehicle.SetRamp(ramp != kLastRamp, static_cast<int16_t>(ramp));
}

LapWrapZone::LapWrapZone() {
    SetKind(race_kinds::kLapWrapZone);
    SetShapes(LapWrapZoneShapes());
}

void LapWrapZone::OnHit(Racer* vehicle) {
    if (vehicle == nullptr) return;
    const Racer::CourseSpot spot = vehicle->GetCourseSpot();
    vehicle->SetSpeed(0);
    vehicle->SetHeading(kStraightUp);
    const int16_t player = vehicle->PlayerNumber();
    const int32_t lane = player == 2 || player == 4 ? kRightLaneX : kLeftLaneX;
    // MoveBy takes a distance, so the car's present centre is subtracted: with the tile's centre
    // at x 1000 and the car at 900, the left lane gives 1000 - 211 - 900 = -111.
    vehicle->MoveBy(spot.centre_x + lane - vehicle->CentreX(), spot.centre_y + kPitY - vehicle->CentreY());
    vehicle->RefreshShadow();
    vehicle->StartLapWrap();
}

LapLine::LapLine(RaceReferee* referee) : referee_(referee) {
    SetKind(race_kinds::kLapLine);
    SetShapes(LapLineShapes());
}

void LapLine::OnHit(Racer* vehicle) {
    if (vehicle != nullptr && referee_ != nullptr) referee_->OnLapLine(vehicle);
}

}  // namespace vardo
