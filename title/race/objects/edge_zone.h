#pragma once
// The road's edges of a tile (kind 41): a car whose front corner enters an
// edge shape bounces off it, back toward the road, with the edge's sound.
// Shape 0 is the left edge: it turns the car two steps to the right; any
// other shape two steps to the left.

#include <cstdint>

#include "title/race/objects/race_object.h"

namespace vardo {

class EdgeZone final : public RaceObject {
public:
    // The shapes of the piece, in the variant of a turn's step.
    explicit EdgeZone(PieceKind piece, int variant = 0);

    // The first shape (0 to 3) that holds a test point: its bounce, and the
    // edge's sound unless the computer drives the car.
    bool Collide(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top) override;
    // Heading two steps away from the edge, speed to 0.8 (its whole part),
    // the side recorded for the car's next move, and 1 more damage.
    void Bounce(Racer& vehicle, int32_t shape);
    // Whether a shape holds the point of the tile.
    bool ContainsPoint(int32_t x, int32_t y) const;
};

}  // namespace vardo
