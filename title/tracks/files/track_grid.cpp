/*
 * Works out places on the editor's diamond grid from a cell's number, or a cell from a pixel.
 * Cells come in row pairs of 15, so division gives a cell's row, column and picture position; its
 * neighbours lie 7 or 8 numbers away, and CellPlace tells where an edge cuts them off. CellAtPoint
 * goes the other way, turning the plane so that diamonds become upright squares and reading the
 * cell from a table. Nothing is kept between calls.
 */
#include "title/tracks/files/track_grid.h"

#include <algorithm>

namespace vardo {

namespace {

constexpr int kCellsPerRowPair = 15;
constexpr int kEvenRowCells = 8;

// The cell at diagonal column a and row b; the fixed cells are not in it.
constexpr int16_t kCellTable[15][15] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, 6, 14, 22, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, 5, 13, 21, 29, 37, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, 4, 12, 20, 28, 36, 44, 52, -1, -1, -1},
    {-1, -1, -1, -1, 3, 11, 19, 27, 35, 43, 51, 59, 67, -1, -1},
    {-1, -1, -1, 2, 10, 18, 26, 34, 42, 50, 58, 66, 74, -1, -1},
    {-1, -1, -1, 9, 17, 25, 33, 41, 49, 57, 65, 73, 81, -1, -1},
    {-1, -1, -1, 16, 24, 32, 40, 48, 56, 64, 72, 80, -1, -1, -1},
    {-1, -1, -1, 23, 31, 39, 47, 55, 63, 71, 79, -1, -1, -1, -1},
    {-1, -1, -1, 30, 38, 46, 54, 62, 70, 78, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, 45, 53, 61, 69, 77, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, 60, 68, 76, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// The turn by 45 degrees and the scale to one diamond diagonal, 32·√2.
constexpr double kCos45 = 0.707106781;
// Comes to half a diagonal after scaling, so a diamond's centre falls on a half and truncation
// gives one number for the whole diamond.
constexpr double kHalfCellTurned = 22.627417;    // 32 · cos 45°
// Comes to 8.5 diagonals, which keeps b above 0 even at the grid's top right corner, where y - x
// is -512.
constexpr double kRowOffsetTurned = 384.666089;  // 544 · cos 45°
constexpr double kPerDiagonal = 0.02209708691009672;

}  // namespace

EditorGrid StartGrid() {
    EditorGrid grid{};
    grid[kStartCurveCell].kind = EditorCellKind::kCurve;
    grid[kStartStraightCell].kind = EditorCellKind::kStartStraight;
    grid[kFinishCurveCell].kind = EditorCellKind::kFinishCurve;
    return grid;
}

bool IsFixedCell(int cell) {
    return cell == kStartCurveCell || cell == kStartStraightCell || cell == kFinishCurveCell ||
           std::find(kCornerCells.begin(), kCornerCells.end(), cell) != kCornerCells.end();
}

GridPlace CellPlace(int cell) {
    // Cell 40 gives pair 2 and k 10, so it lies in odd row 5 at column 10 - 8 = 2, with h 5.
    const int pair = cell / kCellsPerRowPair;
    const int k = cell % kCellsPerRowPair;
    if (k < kEvenRowCells) return {2 * pair, k, 2 * k};
    const int column = k - kEvenRowCells;
    return {2 * pair + 1, column, 2 * column + 1};
}

int CellNeighbour(int cell, TrackDirection side) {
    if (!IsGridCell(cell)) return -1;
    const GridPlace place = CellPlace(cell);
    // Without the edge tests a step would run on into a wrong row: 7 + 8 is 15, at the opposite
    // edge of row 2.
    const bool left_edge = place.h == 0;
    const bool right_edge = place.h == kGridLastH;
    const bool top = place.row == 0;
    const bool bottom = place.row == kGridRows - 1;
    switch (side) {
    case TrackDirection::kLeft: return left_edge || top ? -1 : cell - 8;
    case TrackDirection::kRight: return right_edge || bottom ? -1 : cell + 8;
    case TrackDirection::kUp: return right_edge || top ? -1 : cell - 7;
    case TrackDirection::kDown: return left_edge || bottom ? -1 : cell + 7;
    }
    return -1;
}

Point CellPicturePosition(int cell) {
    const int pair = cell / kCellsPerRowPair;
    const int k = cell % kCellsPerRowPair;
    if (k < kEvenRowCells) return Point(kCellPictureSize * k, kCellPictureSize * pair);
    return Point(kCellPictureSize / 2 + kCellPictureSize * (k - kEvenRowCells),
                 kCellPictureSize * pair + kCellPictureSize / 2);
}

GridPointCell CellAtPoint(int32_t x, int32_t y) {
    const double px = x;
    const double py = y;
    // Truncated toward zero, as a conversion to int does.
    const double a = (px * kCos45 - py * -kCos45 - -kHalfCellTurned) * kPerDiagonal;
    const double b = (py * kCos45 + px * -kCos45 - -kRowOffsetTurned) * kPerDiagonal;
    GridPointCell found;
    // The centre of cell 40, (192, 192), gives a 6.5 and b 8.5, so the table is read at row 8,
    // column 6. Values between -1 and 0 become 0 here, which finds no cell, since the table's
    // first row and column are all -1.
    found.a = static_cast<int>(a);
    found.b = static_cast<int>(b);
    // The editor asks for points off the grid hotspot while a piece is dragged.
    if (found.a >= 0 && found.a < 15 && found.b >= 0 && found.b < 15) found.cell = kCellTable[found.b][found.a];
    return found;
}

}  // namespace vardo
