#pragma once
// The track check's walk: from the start straight along the road, cell by
// cell, writing the path the race drives, until the road comes back through
// the finish curve or breaks off.

#include "title/tracks/files/track_codes.h"
#include "title/tracks/files/track_grid.h"

namespace vardo {

// How a cell can be driven, from its kind and the orientation showing:
//   0    not at all (empty, a landmark, a piece showing no orientation);
//   1, 2 a crossing, S-curve, squeeze or straight showing its orientation 0
//        or 2 picture (1) or its orientation 1 or 3 picture (2); for all but
//        the crossing 1 is the L–R road and 2 the U–D road;
//   1-4  a jump facing Left, Up, Right, Down (its orientation + 1);
//   5-8  a curve joining L and D (5), L and U (6), R and D (7), R and U (8);
//        the start curve is always 7 and the finish curve always 8;
//   2    the start straight.
int ConnectionCode(const EditorGrid& grid, int cell);

struct TrackWalk {
    // The start straight for a closed loop; otherwise the cell where the
    // road breaks off, which the editor marks.
    int stop_cell = kStartStraightCell;
    bool closed = false;
    // For a closed loop: the start line, the track once round, then the
    // finish curve and the line again. The walk stops at a cell whose step
    // would not fit in the path.
    TrackPath path = UnusedTrackPath();
};

// A closed loop leaves the start straight towards the start curve, comes
// back through the finish curve and uses only cells that fit the road's
// direction; a crossing is driven straight on, once along each road.
TrackWalk WalkTrack(const EditorGrid& grid);

}  // namespace vardo
