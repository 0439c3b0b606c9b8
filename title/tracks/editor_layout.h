#pragma once
// The track editor's grid as the screen keeps it: per cell what it holds
// and which of its four orientation pictures show. A two-way piece has one
// picture for orientations 0 and 2 and one for 1 and 3, so showing one of
// them shows both: turning a placed piece goes on from the last orientation
// showing, while a drop and the track walk read the first.

#include <array>
#include <cstdint>

#include "title/tracks/files/track_codes.h"
#include "title/tracks/files/track_grid.h"

namespace vardo {

struct EditorCell {
    EditorCellKind kind = EditorCellKind::kEmpty;
    // Bit k: the picture of orientation k shows.
    uint8_t showing = 0;
    // A landmark's picture number (0 to 3); -1 for other cells.
    int8_t landmark_picture = -1;

    friend bool operator==(const EditorCell&, const EditorCell&) = default;
};

// The orientations that show when the picture of `orientation` shows.
constexpr uint8_t LookOf(EditorCellKind kind, int orientation) {
    const auto bit = static_cast<uint8_t>(1u << (orientation & 3));
    if (!IsTwoWayPiece(kind)) return bit;
    return static_cast<uint8_t>(bit | (1u << ((orientation ^ 2) & 3)));
}
// -1 when none shows.
int FirstShowing(uint8_t showing);
int LastShowing(uint8_t showing);

class EditorLayout {
public:
    EditorLayout();

    const EditorCell& Cell(int cell) const { return cells_[static_cast<size_t>(cell)]; }
    EditorCell& Cell(int cell) { return cells_[static_cast<size_t>(cell)]; }

    // Every cell empty.
    void Clear();
    // The start pieces in their cells, none of their pictures showing.
    void SetStartPieces();
    void Place(int cell, EditorCellKind kind, int orientation);
    void Empty(int cell) { Cell(cell) = EditorCell{}; }
    // The next look of a placed piece: from the last orientation showing
    // to the one after it. Answers the orientation now showing.
    int Turn(int cell);
    // The kind and the first orientation showing, as the walk and the
    // writer take them.
    EditorGrid Grid() const;
    int PiecesOfKind(EditorCellKind kind) const;

private:
    std::array<EditorCell, kGridCellCount> cells_{};
};

}  // namespace vardo
