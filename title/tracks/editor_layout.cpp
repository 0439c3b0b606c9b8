/*
 * Keeps the editor's grid as bits of showing pictures and reduces them to single orientations on
 * request. Place and Turn set the bits through LookOf, and Grid reads them back for the walk and
 * the writer. A two-way piece sets two bits, so the scan direction decides which orientation is
 * found.
 */
#include "title/tracks/editor_layout.h"

namespace vardo {

int FirstShowing(uint8_t showing) {
    for (int orientation = 0; orientation < kOrientations; ++orientation) {
        if ((showing & (1u << orientation)) != 0) return orientation;
    }
    return -1;
}

int LastShowing(uint8_t showing) {
    for (int orientation = kOrientations - 1; orientation >= 0; --orientation) {
        if ((showing & (1u << orientation)) != 0) return orientation;
    }
    return -1;
}

EditorLayout::EditorLayout() { SetStartPieces(); }

void EditorLayout::Clear() { cells_.fill(EditorCell{}); }

// Writes these three cells only; Clear empties them too, so it has to come first.
void EditorLayout::SetStartPieces() {
    Cell(kStartCurveCell) = EditorCell{EditorCellKind::kCurve, 0, -1};
    Cell(kStartStraightCell) = EditorCell{EditorCellKind::kStartStraight, 0, -1};
    Cell(kFinishCurveCell) = EditorCell{EditorCellKind::kFinishCurve, 0, -1};
}

void EditorLayout::Place(int cell, EditorCellKind kind, int orientation) {
    Cell(cell) = EditorCell{kind, LookOf(kind, orientation), -1};
}

int EditorLayout::Turn(int cell) {
    EditorCell& state = Cell(cell);
    // A straight showing 0 and 2 goes to 3, which shows 1 and 3, and then to 0. A cell showing
    // nothing gives -1 and turns to 0.
    const int next = (LastShowing(state.showing) + 1) % kOrientations;
    state.showing = LookOf(state.kind, next);
    return next;
}

EditorGrid EditorLayout::Grid() const {
    EditorGrid grid{};
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const EditorCell& state = Cell(cell);
        grid[static_cast<size_t>(cell)].kind = state.kind;
        const int first = IsLandmark(state.kind) ? -1 : FirstShowing(state.showing);
        grid[static_cast<size_t>(cell)].orientation = static_cast<int8_t>(first);
    }
    return grid;
}

int EditorLayout::PiecesOfKind(EditorCellKind kind) const {
    int count = 0;
    for (const EditorCell& cell : cells_) count += cell.kind == kind ? 1 : 0;
    return count;
}

}  // namespace vardo
