/*
 * Follows the road over the grid from the start straight and writes one path code for each cell
 * driven, two for the finish curve. Walker::Run holds the current cell and the side the road
 * leaves it through; for each cell it appends the codes, finds the cell across that side and
 * checks that this cell takes a road coming from there. ConnectionCode turns kind and orientation
 * into the number these checks compare. The walk ends at the finish curve, at a cell that does not
 * fit, at the grid's edge or when the path is full.
 */
#include "title/tracks/files/track_walk.h"

#include <cstddef>

namespace vardo {

namespace {

// Connection codes of the curves: the two sides each joins.
constexpr int kCurveLeftDown = 5;
constexpr int kCurveLeftUp = 6;
constexpr int kCurveRightDown = 7;
constexpr int kCurveRightUp = 8;
constexpr int kLeftRightRoad = 1;
constexpr int kUpDownRoad = 2;

constexpr int Step(TrackDirection direction) {
    switch (direction) {
    case TrackDirection::kLeft: return -8;
    case TrackDirection::kRight: return 8;
    case TrackDirection::kUp: return -7;
    case TrackDirection::kDown: return 7;
    }
    return 0;
}

constexpr bool IsAlongUpDown(TrackDirection direction) {
    return direction == TrackDirection::kUp || direction == TrackDirection::kDown;
}

// Folds every orientation outside the pictures' range into -1, so callers need one test for "none"
// and can use the rest as a table index.
int ShownOrientation(const TrackCell& content) {
    return content.orientation >= 0 && content.orientation < kOrientations ? content.orientation : -1;
}

// Good for one Run: the path and the count of codes written carry over and are not reset.
class Walker {
public:
    explicit Walker(const EditorGrid& grid) : grid_(grid) {}

    // At the top of the loop `direction` is the side the road leaves the current cell through, any
    // turn already made. Each round appends at least one code or stops, so the path's length
    // bounds the walk whatever the grid holds.
    TrackWalk Run() {
        int current = kStartStraightCell;
        TrackDirection direction = TrackDirection::kUp;
        if (ConnectionCode(grid_, current) == 0) return Stop(current);
        for (;;) {
            const EditorCellKind kind = Kind(current);
            const int code = ConnectionCode(grid_, current);
            // The codes are written before the next cell is looked at, so a road that breaks off
            // still has its last good cell in the path.
            if (!AppendSteps(current, kind, code, direction)) return Stop(current);

            int next = -1;
            switch (kind) {
            case EditorCellKind::kStartStraight:
                // Only the start cell: entering a start straight ends the
                // walk. On into the start curve from below, towards R.
                next = current - 7;
                // From cell 8 this is cell 1. Its curve must join R and D, because the road comes
                // in from below and the direction is set to R without asking TurnInto.
                if (Kind(next) != EditorCellKind::kCurve || ConnectionCode(grid_, next) != kCurveRightDown) {
                    return Stop(next);
                }
                direction = TrackDirection::kRight;
                current = next;
                continue;
            case EditorCellKind::kFinishCurve:
                next = current - 7;
                if (!IsGridCell(next)) return Stop(current);
                // From cell 15 the next is 15 - 7 = 8, the start straight: the one way a walk
                // becomes closed. A finish curve elsewhere ends the walk open.
                if (next == kStartStraightCell && Kind(next) == EditorCellKind::kStartStraight) {
                    walk_.closed = true;
                }
                return Stop(next);
            case EditorCellKind::kCurve:
                next = LeaveCurve(current, code, direction);
                break;
            case EditorCellKind::kCrossing:
            case EditorCellKind::kSCurve:
            case EditorCellKind::kSqueeze:
            case EditorCellKind::kStraight:
            case EditorCellKind::kJump:
                next = CellNeighbour(current, direction);
                break;
            default: break;
            }
            // With no cell to go on to, the present one is marked; a next cell that exists but
            // does not fit is marked itself.
            if (next < 0) return Stop(current);

            const int entering = ConnectionCode(grid_, next);
            if (entering == 0) return Stop(next);
            switch (Kind(next)) {
            case EditorCellKind::kCrossing: break;
            case EditorCellKind::kSCurve:
            case EditorCellKind::kSqueeze:
            case EditorCellKind::kStraight:
                // A road driven U or D needs code 2, orientation 1 or 3; driven L or R it needs
                // code 1. A crossing skips this test, since it has a road along both axes.
                if ((IsAlongUpDown(direction) ? kUpDownRoad : kLeftRightRoad) != entering) return Stop(next);
                break;
            case EditorCellKind::kCurve:
                if (!TurnInto(entering, direction)) return Stop(next);
                break;
            case EditorCellKind::kJump:
                if (!FitsJump(entering, direction)) return Stop(next);
                break;
            // No side is checked. Cell 15 lies on the left edge with the start straight above it,
            // so the road can reach it only from cell 23, driven towards L.
            case EditorCellKind::kFinishCurve: direction = TrackDirection::kUp; break;
            // The start straight is entered only from the finish curve.
            case EditorCellKind::kStartStraight: return Stop(current);
            default: return Stop(next);
            }
            current = next;
        }
    }

private:
    // Does no range check: the cell must have passed IsGridCell or come from CellNeighbour.
    EditorCellKind Kind(int cell) const { return grid_[static_cast<size_t>(cell)].kind; }

    TrackWalk Stop(int cell) {
        walk_.stop_cell = cell;
        return walk_;
    }

    // Entries after the last code written keep their value from UnusedTrackPath. A full path
    // returns false, and Run then stops at the cell being written.
    bool Append(TrackPathCode code) {
        if (used_ == kTrackPathLength) return false;
        walk_.path[used_++] = code;
        return true;
    }

    bool AppendSteps(int cell, EditorCellKind kind, int code, TrackDirection direction) {
        switch (kind) {
        case EditorCellKind::kCrossing: {
            // The bridge runs U–D in orientations 0 and 2, L–R in 1 and 3.
            const bool bridge_up_down = ShownOrientation(grid_[static_cast<size_t>(cell)]) % 2 == 0;
            // A crossing in orientation 1 has its bridge along L–R: driven towards R it gives the
            // bridge road, driven towards U the road under it.
            return Append(bridge_up_down == IsAlongUpDown(direction) ? TrackPathCode::kBridgeRoad
                                                                     : TrackPathCode::kUnderRoad);
        }
        case EditorCellKind::kSCurve: return Append(TrackPathCode::kSCurve);
        case EditorCellKind::kCurve: return Append(CurveStep(code, direction));
        case EditorCellKind::kSqueeze: return Append(TrackPathCode::kSqueeze);
        case EditorCellKind::kStraight: return Append(TrackPathCode::kStraight);
        case EditorCellKind::kJump: return Append(TrackPathCode::kJump);
        case EditorCellKind::kFinishCurve:
            // With one entry left the curve is written and the line is not; the walk then stops at
            // the finish curve, not closed.
            return Append(TrackPathCode::kClockwiseCurve) && Append(TrackPathCode::kStartLine);
        case EditorCellKind::kStartStraight: return Append(TrackPathCode::kStartLine);
        default: return true;
        }
    }

    // The turn as it looks on the screen, by the sides joined and the side
    // the road leaves through.
    static TrackPathCode CurveStep(int code, TrackDirection direction) {
        bool clockwise = false;
        // For a curve joining R and D, leaving through R means the road came up from D and bends
        // right, so clockwise; leaving through D it came in from R and bends left.
        switch (code) {
        case kCurveRightDown: clockwise = direction != TrackDirection::kDown; break;
        case kCurveRightUp: clockwise = direction == TrackDirection::kUp; break;
        case kCurveLeftDown: clockwise = direction == TrackDirection::kDown; break;
        case kCurveLeftUp: clockwise = direction != TrackDirection::kUp; break;
        default: break;
        }
        return clockwise ? TrackPathCode::kClockwiseCurve : TrackPathCode::kCounterClockwiseCurve;
    }

    // A curve stops the road at an edge its either side lies on.
    static int LeaveCurve(int cell, int code, TrackDirection direction) {
        // Both sides must have a neighbour, the one entered through included. R is missing at the
        // right edge and in the bottom row, D at the left edge and in the bottom row, so code 7
        // tests those three; CellNeighbour would test one side alone.
        const GridPlace place = CellPlace(cell);
        const bool left_edge = place.h == 0;
        const bool right_edge = place.h == kGridLastH;
        const bool top = place.row == 0;
        const bool bottom = place.row == kGridRows - 1;
        int next = -1;
        switch (code) {
        case kCurveRightDown:
            if (right_edge || left_edge || bottom) return -1;
            next = direction == TrackDirection::kDown ? cell + 7 : cell + 8;
            break;
        case kCurveRightUp:
            if (right_edge || bottom || top) return -1;
            next = direction == TrackDirection::kUp ? cell - 7 : cell + 8;
            break;
        case kCurveLeftDown:
            if (left_edge || bottom || top) return -1;
            next = direction == TrackDirection::kDown ? cell + 7 : cell - 8;
            break;
        case kCurveLeftUp:
            if (right_edge || left_edge || top) return -1;
            next = direction == TrackDirection::kUp ? cell - 7 : cell - 8;
            break;
        default: return -1;
        }
        return IsGridCell(next) ? next : -1;
    }

    // Entering a curve through one of its two sides turns the road out
    // through the other.
    static bool TurnInto(int code, TrackDirection& direction) {
        using D = TrackDirection;
        // `in` is the way the road is driven, not the side it enters by: driven U it comes in
        // through D, so code 7 takes it and sends it out through R.
        struct Turn {
            D in;
            int code;
            D out;
        };
        static constexpr Turn kTurns[] = {
            {D::kUp, kCurveLeftDown, D::kLeft},      {D::kUp, kCurveRightDown, D::kRight},
            {D::kDown, kCurveLeftUp, D::kLeft},      {D::kDown, kCurveRightUp, D::kRight},
            {D::kLeft, kCurveRightDown, D::kDown},   {D::kLeft, kCurveRightUp, D::kUp},
            {D::kRight, kCurveLeftDown, D::kDown},   {D::kRight, kCurveLeftUp, D::kUp},
        };
        // When no entry matches, the curve has no opening on that side and `direction` is left as
        // it was.
        for (const Turn& turn : kTurns) {
            if (turn.in == direction && turn.code == code) {
                direction = turn.out;
                return true;
            }
        }
        return false;
    }

    // A jump is taken only up its ramp: facing Left when driven towards R,
    // and so on.
    static bool FitsJump(int code, TrackDirection direction) {
        // Driven U a jump must have code 4, orientation 3. Coming from its other end the same jump
        // is refused, so a track with a jump can be driven one way only.
        switch (direction) {
        case TrackDirection::kUp: return code == 4;
        case TrackDirection::kDown: return code == 2;
        case TrackDirection::kLeft: return code == 3;
        case TrackDirection::kRight: return code == 1;
        }
        return false;
    }

    const EditorGrid& grid_;
    TrackWalk walk_;
    // Index of the next free path entry, at most kTrackPathLength.
    size_t used_ = 0;
};

}  // namespace

// Returns 0 for a cell off the grid too, so callers may pass a number they have not checked.
int ConnectionCode(const EditorGrid& grid, int cell) {
    if (!IsGridCell(cell)) return 0;
    const TrackCell& content = grid[static_cast<size_t>(cell)];
    const int orientation = ShownOrientation(content);
    switch (content.kind) {
    case EditorCellKind::kCrossing:
    case EditorCellKind::kSCurve:
    case EditorCellKind::kSqueeze:
    case EditorCellKind::kStraight:
        if (orientation < 0) return 0;
        return orientation % 2 == 0 ? kLeftRightRoad : kUpDownRoad;
    case EditorCellKind::kJump: return orientation < 0 ? 0 : orientation + 1;
    case EditorCellKind::kCurve:
    case EditorCellKind::kFinishCurve: {
        // The two fixed curves show no orientation, so their codes come from the cell number and
        // must be settled before the orientation is tested.
        if (cell == kStartCurveCell) return kCurveRightDown;
        if (cell == kFinishCurveCell) return kCurveRightUp;
        // Not in the order of the codes: orientation 2 gives 8 and orientation 3 gives 7.
        static constexpr int kByOrientation[kOrientations] = {kCurveLeftDown, kCurveLeftUp, kCurveRightUp,
                                                              kCurveRightDown};
        return orientation < 0 ? 0 : kByOrientation[orientation];
    }
    case EditorCellKind::kStartStraight: return kUpDownRoad;
    default: return 0;
    }
}

TrackWalk WalkTrack(const EditorGrid& grid) { return Walker(grid).Run(); }

}  // namespace vardo
