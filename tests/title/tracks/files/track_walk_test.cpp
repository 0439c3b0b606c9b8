// The track walk over grids laid out piece by piece: where it stops, and
// the path of a closed loop.

#include "title/tracks/files/track_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace vardo {
namespace {

using K = EditorCellKind;

struct Placed {
    int cell;
    K kind;
    int orientation;
};

// Lays the pieces over StartGrid(), so the start pieces are there unless a piece names their cell,
// as the endless road below does with 8 and 15. A cell named twice keeps the later piece. The cell
// number is used as an index unchecked, so it must lie on the grid.
EditorGrid Grid(std::initializer_list<Placed> pieces) {
    EditorGrid grid = StartGrid();
    for (const Placed& piece : pieces) {
        grid[static_cast<size_t>(piece.cell)] = {piece.kind, static_cast<int8_t>(piece.orientation)};
    }
    return grid;
}

// Cuts the path at its first kUnused entry; a path with none comes back at full length. Codes
// after a gap would not show here, which is why the cases below also check the tail.
std::vector<int> UsedSteps(const TrackPath& path) {
    std::vector<int> steps;
    for (const TrackPathCode code : path) {
        if (code == TrackPathCode::kUnused) break;
        steps.push_back(static_cast<int>(code));
    }
    return steps;
}

// The smallest closed loop: the start curve turns towards R into a curve
// turning D, a straight, and a curve turning L into the finish curve.
constexpr Placed kLoopCurveIn = {9, K::kCurve, 0};
// Cell 16 is entered from 9 going Down, so the straight must show U-D; orientations 1 and 3 both
// do.
constexpr Placed kLoopStraight = {16, K::kStraight, 1};
// Entered through its U side and left through L to the finish curve in cell 15. In orientation 3
// it would join R and D instead, and the walk could not enter it.
constexpr Placed kLoopCurveOut = {23, K::kCurve, 1};

// Each walk starts in cell 8 going Up to the start curve in cell 1, which gives the first two
// codes, 0 and 4, and sends it Right into cell 9. Code 4 is a clockwise turn, 5 a
// counter-clockwise one and 1 a straight run. The minimal loop goes 8, 1, 9, 16, 23, 15, 8: the
// start cell is written a second time when the loop closes, so six cells give seven codes.
TEST(TrackWalkTest, WhereTheWalkStopsAndThePathItWrites) {
    const struct {
        std::string what;
        EditorGrid grid;
        // For an open road this is the cell that could not be entered, which gets no code, or,
        // where the road runs off the grid, the last cell driven, which does get one. With only
        // the start pieces it is the empty cell 9 after two codes; the straight in cell 30, at h
        // 0, is the stop with its own code written.
        int stop_cell;
        bool closed;
        std::vector<int> steps;
    } cases[] = {
        {"only the start pieces", Grid({}), 9, false, {0, 4}},
        {"a straight showing U-D, across the road", Grid({{9, K::kStraight, 1}}), 9, false, {0, 4}},
        {"a straight showing L-R, on to the empty cell", Grid({{9, K::kStraight, 0}}), 17, false, {0, 4, 1}},
        {"a jump facing Left, taken up its ramp", Grid({{9, K::kJump, 0}}), 17, false, {0, 4, 2}},
        {"a jump facing Right, taken from its high end", Grid({{9, K::kJump, 2}}), 9, false, {0, 4}},
        {"a curve showing no orientation", Grid({{9, K::kCurve, kNoOrientation}}), 9, false, {0, 4}},
        {"a landmark", Grid({{9, K::kLandmark2, 0}}), 9, false, {0, 4}},
        {"the minimal loop", Grid({kLoopCurveIn, kLoopStraight, kLoopCurveOut}), 8, true, {0, 4, 4, 1, 4, 4, 0}},
        {"the minimal loop with its straight turned to orientation 3",
         Grid({kLoopCurveIn, {16, K::kStraight, 3}, kLoopCurveOut}), 8, true, {0, 4, 4, 1, 4, 4, 0}},
        {"a curve turned the wrong way", Grid({kLoopCurveIn, kLoopStraight, {23, K::kCurve, 3}}), 23, false,
         {0, 4, 4, 1}},
        // Out towards R across the crossing's bridge, round counter-clockwise
        // and down under it, then back to the finish.
        {"a figure eight through one crossing",
         Grid({{9, K::kStraight, 0},
               {17, K::kCrossing, 1},
               {25, K::kCurve, 1},
               {18, K::kCurve, 0},
               {10, K::kCurve, 3},
               {24, K::kStraight, 1},
               {31, K::kCurve, 1},
               {23, K::kStraight, 0}}),
         8, true, {0, 4, 1, 6, 5, 5, 5, 7, 1, 4, 1, 4, 0}},
        {"squeeze, S-curve and crossing give their steps",
         Grid({{9, K::kCurve, 0}, {16, K::kSqueeze, 1}, {23, K::kSCurve, 1}, {30, K::kCrossing, 0}}), 30, false,
         {0, 4, 4, 3, 8, 6}},
        // Each road runs into an edge of the grid; where index arithmetic
        // would wrap to the far side, a piece lies there to drive on to.
        {"a straight up into row 0", Grid({{9, K::kCurve, 1}, {2, K::kStraight, 1}}), 2, false, {0, 4, 5, 1}},
        {"a curve in row 0", Grid({{9, K::kCurve, 1}, {2, K::kCurve, 0}}), 2, false, {0, 4, 5, 5}},
        {"a straight down to h 0",
         Grid({{9, K::kCurve, 0}, {16, K::kStraight, 1}, {23, K::kStraight, 1}, {30, K::kStraight, 1},
               {37, K::kStraight, 1}}),
         30, false, {0, 4, 4, 1, 1, 1}},
        {"a curve at h 0",
         Grid({{9, K::kCurve, 0}, {16, K::kStraight, 1}, {23, K::kStraight, 1}, {30, K::kCurve, 1},
               {22, K::kStraight, 0}}),
         30, false, {0, 4, 4, 1, 1, 4}},
        {"a straight along to row 10",
         Grid({{9, K::kStraight, 0}, {17, K::kStraight, 0}, {25, K::kStraight, 0}, {33, K::kStraight, 0},
               {41, K::kStraight, 0}, {49, K::kStraight, 0}, {57, K::kStraight, 0}, {65, K::kStraight, 0},
               {73, K::kStraight, 0}, {81, K::kStraight, 0}}),
         81, false, {0, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a curve in row 10",
         Grid({{9, K::kStraight, 0}, {17, K::kStraight, 0}, {25, K::kStraight, 0}, {33, K::kStraight, 0},
               {41, K::kStraight, 0}, {49, K::kStraight, 0}, {57, K::kStraight, 0}, {65, K::kStraight, 0},
               {73, K::kStraight, 0}, {81, K::kCurve, 0}}),
         81, false, {0, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4}},
        {"a straight along to h 14",
         Grid({{9, K::kStraight, 0}, {17, K::kStraight, 0}, {25, K::kStraight, 0}, {33, K::kCurve, 1},
               {26, K::kStraight, 1}, {19, K::kStraight, 1}, {12, K::kCurve, 3}, {20, K::kStraight, 0},
               {28, K::kStraight, 0}, {36, K::kStraight, 0}, {44, K::kStraight, 0}, {52, K::kStraight, 0},
               {60, K::kStraight, 0}}),
         52, false, {0, 4, 1, 1, 1, 5, 1, 1, 4, 1, 1, 1, 1, 1}},
        {"a curve at h 14",
         Grid({{9, K::kStraight, 0}, {17, K::kStraight, 0}, {25, K::kStraight, 0}, {33, K::kCurve, 1},
               {26, K::kStraight, 1}, {19, K::kStraight, 1}, {12, K::kCurve, 3}, {20, K::kStraight, 0},
               {28, K::kStraight, 0}, {36, K::kStraight, 0}, {44, K::kStraight, 0}, {52, K::kCurve, 1},
               {45, K::kStraight, 1}}),
         52, false, {0, 4, 1, 1, 1, 5, 1, 1, 4, 1, 1, 1, 1, 5}},
    };
    for (const auto& c : cases) {
        const TrackWalk walk = WalkTrack(c.grid);
        EXPECT_EQ(walk.stop_cell, c.stop_cell) << c.what;
        EXPECT_EQ(walk.closed, c.closed) << c.what;
        EXPECT_EQ(UsedSteps(walk.path), c.steps) << c.what;
        // The rest of the path must still be kUnused. The offset relies on no case listing more
        // steps than the path has entries; the longest here has 14.
        EXPECT_TRUE(std::all_of(walk.path.begin() + static_cast<std::ptrdiff_t>(c.steps.size()), walk.path.end(),
                                [](TrackPathCode code) { return code == TrackPathCode::kUnused; }))
            << c.what;
    }
}

TEST(TrackWalkTest, AWalkThatWouldRunPastThePathStopsAtItsLastEntry) {
    // A grid no editor makes: a crossing in the start cell and a plain curve
    // in the finish cell, so the road comes back up through the crossing and
    // round again, without end.
    const EditorGrid grid = Grid({{8, K::kCrossing, 0},
                                  {15, K::kCurve, 2},
                                  kLoopCurveIn,
                                  kLoopStraight,
                                  kLoopCurveOut});
    // The crossing in cell 8 is driven Up over its bridge on each round, which gives the 6 where
    // the start piece would give 0.
    const std::vector<int> round = {6, 4, 4, 1, 4, 4};  // cells 8, 1, 9, 16, 23 and 15
    std::vector<int> steps;
    while (steps.size() < kTrackPathLength) steps.push_back(round[steps.size() % round.size()]);
    const TrackWalk walk = WalkTrack(grid);
    EXPECT_FALSE(walk.closed);
    // Entry 158 is 26 rounds of six plus 2, and index 2 of the round is cell 9.
    EXPECT_EQ(walk.stop_cell, 9) << "the cell of the 159th step";
    EXPECT_EQ(UsedSteps(walk.path), steps);
}

// Curve orientations 0, 1, 2 and 3 give 5, 6, 8 and 7, so the codes do not follow the
// orientation's order. The start curve in cell 1 gives 7 like a curve in orientation 3, both
// joining R and D; the finish curve in cell 15 gives 8 like orientation 2, joining U and R. Code 0
// comes from a landmark, an empty cell, a piece without an orientation and an index past the last
// cell, 82.
TEST(TrackWalkTest, ConnectionCodes) {
    const EditorGrid grid = Grid({{9, K::kCrossing, 2},
                                  {10, K::kSCurve, 3},
                                  {11, K::kJump, 3},
                                  {12, K::kCurve, 0},
                                  {13, K::kCurve, 1},
                                  {14, K::kCurve, 2},
                                  {16, K::kCurve, 3},
                                  {17, K::kSqueeze, kNoOrientation},
                                  {18, K::kLandmark1, 0}});
    const struct {
        int cell;
        int code;
    } cases[] = {{9, 1},  {10, 2}, {11, 4}, {12, 5}, {13, 6}, {14, 8}, {16, 7},
                 {17, 0}, {18, 0}, {20, 0}, {1, 7},  {8, 2},  {15, 8}, {83, 0}};
    for (const auto& c : cases) EXPECT_EQ(ConnectionCode(grid, c.cell), c.code) << c.cell;
}

}  // namespace
}  // namespace vardo
