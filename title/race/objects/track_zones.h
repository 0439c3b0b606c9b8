#pragma once
// The zones of a tile that change what a car does next, each a band across
// the road that a front corner of the car enters:
// - a turn's band (kind 44): the car turns with the road, a step a tick,
//   while the turn has steps left;
// - a jump's band (kind 45): the car's move stops there and it jumps;
// - a bridge's four ramps (kind 46), from the one a car meets first: on
//   ramps 0 to 2 the car is raised (ramp 0 also points it straight ahead),
//   past ramp 3 it is down again;
// - the lap wrap (kind 51) in the pit lane of a course's last start/finish
//   tile: the car stops in its lane of the pit and its pit stop begins.
// - the lap line (kind 52) on the last turn of a lap: the car is passed to
//   the race's referee, at every sub-step it touches the line.
// None of them has a picture or a sound.

#include <cstdint>

#include "title/race/objects/race_object.h"

namespace vardo {

class RaceReferee;

class TurnZone final : public RaceObject {
public:
    // A left or right turn's band; no shape for another piece.
    explicit TurnZone(PieceKind piece);
    void OnHit(Racer* vehicle) override;
};

class JumpZone final : public RaceObject {
public:
    JumpZone();
    void OnHit(Racer* vehicle) override;
};

class OverpassZone final : public RaceObject {
public:
    OverpassZone();

    // The first ramp that holds a test point: its ramp step.
    bool Collide(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top) override;
    void Ramp(Racer& vehicle, int32_t ramp);
};

class LapWrapZone final : public RaceObject {
public:
    // Where a car stops in the pit, from the tile's centre: the left lane
    // for players 1 and 3, the right lane for 2 and 4.
    static constexpr int32_t kLeftLaneX = -211;
    static constexpr int32_t kRightLaneX = -129;
    static constexpr int32_t kPitY = -1;

    LapWrapZone();
    // Standing, straight up, its centre on its lane's place, its shadow
    // under it; then the pit stop.
    void OnHit(Racer* vehicle) override;
};

class LapLine final : public RaceObject {
public:
    // The referee may be none.
    explicit LapLine(RaceReferee* referee);
    void OnHit(Racer* vehicle) override;

private:
    RaceReferee* referee_;
};

}  // namespace vardo
