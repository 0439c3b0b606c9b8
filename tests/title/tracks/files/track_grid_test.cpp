// The diamond grid: where each cell lies, its neighbours at the edges, and
// the cell under the pointer.

#include "title/tracks/files/track_grid.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/geometry_printers.h"

namespace vardo {

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads must stay in vardo
// itself; in the unnamed namespace below they would be passed over and a failure would not show
// these fields.
void PrintTo(const GridPlace& place, std::ostream* os) {
    *os << "row " << place.row << " column " << place.column << " h " << place.h;
}
void PrintTo(const GridPointCell& at, std::ostream* os) { *os << "A " << at.a << " B " << at.b << " cell " << at.cell; }

namespace {

// Even rows hold eight cells and odd rows seven, so two rows take 15 and cell 75 opens row 10. h
// is twice the column, plus one in an odd row, and the picture lies at (32 * h, 32 * row): cell 9
// is row 1, column 1, h 3, at (96, 32).
TEST(TrackGridTest, RowColumnHAndPicturePosition) {
    const struct {
        int cell;
        GridPlace place;
        Point picture;
    } cases[] = {
        {0, {0, 0, 0}, {0, 0}},     {7, {0, 7, 14}, {448, 0}},    {8, {1, 0, 1}, {32, 32}},
        {9, {1, 1, 3}, {96, 32}},   {15, {2, 0, 0}, {0, 64}},     {75, {10, 0, 0}, {0, 320}},
        {82, {10, 7, 14}, {448, 320}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellPlace(c.cell), c.place) << c.cell;
        EXPECT_EQ(CellPicturePosition(c.cell), c.picture) << c.cell;
    }
}

TEST(TrackGridTest, EachCornerHasOneNeighbour) {
    using D = TrackDirection;
    const struct {
        int corner;
        D side;
        int neighbour;
    } cases[] = {{0, D::kRight, 8}, {7, D::kDown, 14}, {75, D::kUp, 68}, {82, D::kLeft, 74}};
    for (const auto& c : cases) {
        for (const D side : {D::kLeft, D::kRight, D::kUp, D::kDown}) {
            EXPECT_EQ(CellNeighbour(c.corner, side), side == c.side ? c.neighbour : -1)
                << c.corner << " side " << static_cast<int>(side);
        }
    }
    EXPECT_EQ(CellNeighbour(9, D::kLeft), 1);
    EXPECT_EQ(CellNeighbour(9, D::kRight), 17);
    EXPECT_EQ(CellNeighbour(9, D::kUp), 2);
    EXPECT_EQ(CellNeighbour(9, D::kDown), 16);
}

TEST(TrackGridTest, ThePointerFindsEveryCellButTheFixedOnesAtItsCentre) {
    int found = 0;
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const Point corner = CellPicturePosition(cell);
        const GridPointCell at = CellAtPoint(corner.x + 32, corner.y + 32);
        // Row plus h is even for every cell, so corner.x + corner.y is a multiple of 64 and a
        // centre falls half way between two steps of the division. Cell 0 gives 96 / 64 = 1 here
        // and 544 / 64 = 8 for b.
        EXPECT_EQ(at.a, (corner.x + corner.y + 96) / 64) << cell;
        EXPECT_EQ(at.b, (corner.y - corner.x + 544) / 64) << cell;
        EXPECT_EQ(at.cell, IsFixedCell(cell) ? -1 : cell) << cell;
        found += at.cell == cell ? 1 : 0;
    }
    EXPECT_EQ(found, 76);

    EXPECT_EQ(CellAtPoint(32, 32), (GridPointCell{1, 8, -1})) << "the centre of cell 0";
    EXPECT_EQ(CellAtPoint(96, 96).cell, 16);
    EXPECT_EQ(CellAtPoint(-300, 700).cell, -1) << "off the grid while a piece is dragged";
    // The difference of these two, -4000000000, does not fit a 32-bit int.
    EXPECT_EQ(CellAtPoint(2000000000, -2000000000).cell, -1);
}

}  // namespace
}  // namespace vardo
