#pragma once
// The editor's grid of 83 diamond cells. Cell n lies in row 2·(n div 15)
// when n mod 15 is below 8 (column n mod 15), otherwise in row
// 2·(n div 15) + 1 (column n mod 15 − 8): 11 rows, even rows of 8 cells,
// odd rows of 7 shifted by half a cell. A cell touches up to four others
// across its edges, named by the side they lie on: L (n − 8, up and to the
// left on the screen), R (n + 8), U (n − 7, up and to the right), D (n + 7).
//
// The corners are always empty; the start cells always hold the start
// pieces: the start straight (running U–D), above it the curve from its D
// side to its R side, below it the finish curve from its U side to its R
// side.

#include <array>
#include <cstdint>

#include "engine/runtime/core/geometry.h"
#include "title/tracks/files/track_codes.h"

namespace vardo {

inline constexpr int kGridCellCount = 83;
inline constexpr int kGridRows = 11;
// A cell's horizontal place in half-cells runs 0 to this.
inline constexpr int kGridLastH = 14;
inline constexpr int kStartCurveCell = 1;
inline constexpr int kStartStraightCell = 8;
inline constexpr int kFinishCurveCell = 15;
inline constexpr std::array<int, 4> kCornerCells = {0, 7, 75, 82};

// The grid's top-left corner on the 640 × 480 stage, and its size.
inline constexpr Point kGridOrigin(31, 16);
inline constexpr int32_t kGridWidth = 512;
inline constexpr int32_t kGridHeight = 384;
// A cell's pictures are a 64 × 64 square around its diamond.
inline constexpr int32_t kCellPictureSize = 64;

// What a cell holds and the orientation showing (kNoOrientation for none).
struct TrackCell {
    EditorCellKind kind = EditorCellKind::kEmpty;
    int8_t orientation = kNoOrientation;

    friend bool operator==(const TrackCell&, const TrackCell&) = default;
};

using EditorGrid = std::array<TrackCell, kGridCellCount>;

// A grid with only the start pieces (which show no orientation).
EditorGrid StartGrid();

struct GridPlace {
    int row = 0;
    int column = 0;
    int h = 0;  // the horizontal place in half-cells, 0 to 14

    friend bool operator==(const GridPlace&, const GridPlace&) = default;
};

constexpr bool IsGridCell(int cell) { return cell >= 0 && cell < kGridCellCount; }
// The corners and the start cells.
bool IsFixedCell(int cell);

// Only for a cell 0 to 82.
GridPlace CellPlace(int cell);
// The cell across the side, or -1 where the grid ends there: none L or D at
// h 0, none U or R at h 14, none L or U in row 0, none D or R in row 10.
int CellNeighbour(int cell, TrackDirection side);

// The top-left corner of a cell's pictures, relative to the grid's origin;
// the diamond's centre lies 32 pixels right of and below it. Only for a
// cell 0 to 82.
Point CellPicturePosition(int cell);

// The cell under a point relative to the grid: the plane is turned by 45
// degrees, so that a counts the diamonds towards R and b towards D, and
// (a, b) is looked up in a 15 × 15 table of the cells a pointer can reach.
// A point on the border of two diamonds may go to either.
struct GridPointCell {
    int a = 0;
    int b = 0;
    int cell = -1;  // -1: no cell (off the grid, or a fixed cell)

    friend bool operator==(const GridPointCell&, const GridPointCell&) = default;
};
GridPointCell CellAtPoint(int32_t x, int32_t y);

}  // namespace vardo
