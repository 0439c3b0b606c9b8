/*
 * Holds a state table in one flat array, all kCannotHappen when built from null.
 */
#include "engine/runtime/events/state_machine.h"

namespace vardo {

TransitionTable::TransitionTable(uint16_t rows, uint16_t columns, const int32_t* cells)
    : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows) * columns, kCannotHappen) {
    if (cells != nullptr) cells_.assign(cells, cells + cells_.size());
}

int32_t TransitionTable::Cell(uint16_t state, uint16_t event_code) const {
    // Without the column check, event 3 of a 3-column table would read the next state's first
    // cell.
    if (state >= rows_ || event_code >= columns_) return kCannotHappen;
    return cells_[static_cast<size_t>(state) * columns_ + event_code];
}

}  // namespace vardo
