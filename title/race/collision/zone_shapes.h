#pragma once
// The shapes of the zones laid over each kind of track tile, in the tile
// picture's coordinates (a standard tile is about 900 x 900): the road's
// edges and its rough ground by piece kind, and the single rectangles of
// the turn, jump, overpass, lap-wrap and lap-line zones and the pick-ups.
// A zone holds up to four shapes, numbered 0 to 3: which one a car touches
// tells the edge zone the side it bounces to and the overpass zone its
// ramp.
//
// A turn has its road's shapes in five variants, one a step of the turn:
// variant 0 as the tables give it, variant k that one's polygons turned
// about the tile point (450, 450) by k steps of 11.25 degrees, clockwise on
// a left turn and counter-clockwise on a right turn, each coordinate
// rounded as rotations are, without rectangles. Other pieces have only
// variant 0.

#include <array>
#include <memory>

#include "title/race/base/race_kinds.h"
#include "title/race/collision/hit_shape.h"

namespace vardo {

// A number with no shape is empty.
using ZoneShapes = std::array<std::unique_ptr<HitShape>, 4>;

inline constexpr int kTurnVariants = 5;

// A kind that is no piece, or a variant the kind does not have, gives a
// zone without shapes.
ZoneShapes EdgeZoneShapes(PieceKind kind, int variant = 0);
ZoneShapes RoughZoneShapes(PieceKind kind, int variant = 0);
// Only the two turns have one.
ZoneShapes TurnZoneShapes(PieceKind kind);
ZoneShapes JumpZoneShapes();
// The four ramps, from the one a car meets first.
ZoneShapes OverpassZoneShapes();
ZoneShapes LapWrapZoneShapes();
ZoneShapes LapLineShapes();
ZoneShapes PickupShapes();

}  // namespace vardo
