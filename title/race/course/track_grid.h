#pragma once
// The track's pieces laid back onto the editor's map, to tell which piece
// an obstacle placed on the map lies on and where inside it. The map is 11
// x 11 square cells (the editor's diamonds turned upright), row-major; the
// walk starts at row 6, column 0, heading up, and each piece is stored in
// the cell it stands in with the heading the walk had there. A crossing's
// cell is walked twice and keeps both pieces.

#include <array>
#include <cstdint>
#include <span>

#include "title/race/base/race_kinds.h"

namespace vardo {

class TrackGrid {
public:
    static constexpr int kSide = 11;
    // Headings: 0 up (row - 1), 1 right (column + 1), 2 down (row + 1), 3
    // left (column - 1).
    static constexpr int16_t kUp = 0;
    // A cell's length on the map, and a piece's in the race.
    static constexpr double kCellLength = 45.255;
    static constexpr int32_t kPieceLength = 900;

    struct Cell {
        int16_t kind = -1;  // -1 empty
        int16_t heading = -1;
        int16_t first_piece = -1;
        int16_t second_piece = -1;
    };

    // A point of the map: the piece under it (-1 none) and the point in the
    // piece's tile.
    struct Spot {
        int32_t x = 0;
        int32_t y = 0;
        int32_t piece = -1;
        bool operator==(const Spot&) const = default;
    };

    // Every cell empty.
    TrackGrid() = default;
    virtual ~TrackGrid() = default;

    // The walk of the pieces: a turn steps to its side and turns the heading
    // (a left turn to the left), any other piece steps along the heading,
    // and a kind that is no piece does not move the walk. It stops at the
    // last piece or where it leaves the map.
    void Build(std::span<const PieceKind> pieces);

    // A point of the editor's screen (x and y 0 to 511): the cell of its
    // diamond, and the point inside the piece by the cell's heading. Off
    // the map, or beyond a coordinate's range: piece -1 at (0, 0); on an
    // empty cell piece -1.
    Spot Locate(int32_t x, int32_t y) const;

    // Only for 0 to 10.
    const Cell& At(int row, int column) const { return cells_[static_cast<size_t>(column + kSide * row)]; }

private:
    std::array<Cell, kSide * kSide> cells_{};
};

}  // namespace vardo
