/*
 * Holds one unowned pointer to the bound control and forwards the free functions to it; a later
 * Bind replaces it, and null unbinds.
 */
#include "engine/actors/cursor_control.h"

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

}  // namespace vardo
