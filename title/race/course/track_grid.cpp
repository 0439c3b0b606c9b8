/*
 * Turns the list of pieces into a filled map, then answers which piece lies under a point and
 * where in it. Build must run before Locate, which reads the cells and headings stored there;
 * until then every point gives piece -1.
 */
#include "title/race/course/track_grid.h"

#include "title/race/base/race_numbers.h"

namespace vardo {
namespace {

constexpr int kStartRow = 6;
constexpr int kStartColumn = 0;
constexpr int32_t kLargestMapPoint = 511;

// The steps along each heading: up, right, down, left.
constexpr int kRowStep[4] = {-1, 0, 1, 0};
constexpr int kColumnStep[4] = {0, 1, 0, -1};

bool OnMap(int row, int column) { return row >= 0 && row < TrackGrid::kSide && column >= 0 && column < TrackGrid::kSide; }

}  // namespace

void TrackGrid::Build(std::span<const PieceKind> pieces) {
    cells_.fill(Cell());
    int row = kStartRow;
    int column = kStartColumn;
    int16_t heading = kUp;
    // The map test comes before each store, so a walk that has left the map writes nothing more. A
    // straight and then a right turn go into (6, 0) and (5, 0), both with heading 0, and the walk
    // then stands at (5, 1) with heading 1.
    for (size_t i = 0; i < pieces.size() && OnMap(row, column); ++i) {
        Cell& cell = cells_[static_cast<size_t>(column + kSide * row)];
        const auto kind = static_cast<int32_t>(pieces[i]);
        cell.kind = static_cast<int16_t>(kind);
        cell.heading = heading;
        (cell.first_piece == -1 ? cell.first_piece : cell.second_piece) = static_cast<int16_t>(i);
        if (pieces[i] == PieceKind::kLeftTurn) {
            // Adding 3 turns one step back without a negative remainder: up (0) gives left (3).
            const int side = (heading + 3) % 4;
            row += kRowStep[side];
            column += kColumnStep[side];
            heading = static_cast<int16_t>(side);
        } else if (pieces[i] == PieceKind::kRightTurn) {
            const int side = (heading + 1) % 4;
            row += kRowStep[side];
            column += kColumnStep[side];
            heading = static_cast<int16_t>(side);
        } else if (kind >= 0 && kind <= static_cast<int32_t>(PieceKind::kSCurve)) {
            row += kRowStep[heading];
            column += kColumnStep[heading];
        }
    }
}

TrackGrid::Spot TrackGrid::Locate(int32_t x, int32_t y) const {
    if (x < 0 || x > kLargestMapPoint || y < 0 || y > kLargestMapPoint) return Spot();
    const double mx = x - 31;
    const double my = y - 16;
    const double b = -0.7071 * mx + 0.7071 * my + 294.1575;
    const double d = 0.7071 * mx + 0.7071 * my - 67.8825;
    // The factor is 1 / kCellLength. For the point (95, 80), b is about 294.16, or 6.5 cells, so
    // row 6; d is about 22.63, half a cell, so column 0.
    const int32_t row = WholePart(b * 0.02209700585570655);
    const int32_t column = WholePart(d * 0.02209700585570655);
    if (!OnMap(row, column)) return Spot();
    const int32_t u = WholePart((b - row * kCellLength) * 20);
    const int32_t v = WholePart((d - column * kCellLength) * 20);
    const Cell& cell = At(row, column);
    Spot spot;
    // The point is turned so that the way ahead runs toward smaller y. Heading right, the far end
    // has the largest v, so y is 900 - v.
    switch (cell.heading) {
        case 0: spot = {v, u}; break;
        case 1: spot = {u, kPieceLength - v}; break;
        case 2: spot = {kPieceLength - v, kPieceLength - u}; break;
        case 3: spot = {kPieceLength - u, v}; break;
        default: break;
    }
    spot.piece = cell.first_piece;
    return spot;
}

}  // namespace vardo
