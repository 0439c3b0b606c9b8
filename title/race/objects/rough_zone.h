#pragma once
// The rough ground beside a tile's road (kind 38): it sounds under a car
// for as long as a front corner is on it (the sound is not started again
// while it plays); it does not slow the car. Each shape keeps whether a car
// is on it, cleared when the car has left it.

#include <array>
#include <cstdint>

#include "title/race/objects/race_object.h"

namespace vardo {

class RoughZone final : public RaceObject {
public:
    // The shapes of the piece, in the variant of a turn's step.
    explicit RoughZone(PieceKind piece, int variant = 0);

    // The first shape (0 to 3) that holds a test point is marked; each shape
    // before it that holds neither point is cleared. True while on one.
    bool Collide(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top) override;
    // The marks cleared too.
    void ResetHit() override;

    bool IsInside(int shape) const { return inside_[shape] != 0; }

private:
    std::array<uint8_t, 4> inside_{};
};

}  // namespace vardo
