/*
 * Forwards cursor requests to the one bound control, held as a plain pointer, and drops them while
 * none is bound.
 */
#include "engine/actors/stage/cursor_control.h"

#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

CursorControl* bound_control = nullptr;

}  // namespace

CursorControl* CursorControl::Instance() { return bound_control; }

void CursorControl::Bind(CursorControl* control) { bound_control = control; }

void ShowCursor(uint16_t cursor_id) {
    if (bound_control != nullptr) bound_control->SetCurrent(cursor_id);
}

void RestoreDefaultCursor() {
    if (bound_control != nullptr) bound_control->RestoreDefault();
}

void ReadCursorIdParameter(DataReader& reader, uint16_t& cursor_id) {
    int16_t id = 0;
    reader.ReadInt16(id);
    // The cast keeps the 16 bits, so a stored -1 becomes id 65535.
    if (!reader.HasError()) cursor_id = static_cast<uint16_t>(id);
}

}  // namespace vardo
