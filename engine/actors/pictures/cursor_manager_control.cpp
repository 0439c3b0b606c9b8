/*
 * Passes cursor calls made through CursorControl on to one cursor manager.
 */
#include "engine/actors/pictures/cursor_manager_control.h"

#include "engine/devices/display/cursor_manager.h"

namespace vardo {

CursorManagerControl::CursorManagerControl(CursorManager& manager) : manager_(manager) { CursorControl::Bind(this); }

CursorManagerControl::~CursorManagerControl() {
    // If another control has been bound since, it stays bound when this one is destroyed.
    if (CursorControl::Instance() == this) CursorControl::Bind(nullptr);
}

void CursorManagerControl::SetCurrent(uint16_t cursor_id) { manager_.SetCurrent(cursor_id); }

void CursorManagerControl::RestoreDefault() { manager_.RestoreDefault(); }

}  // namespace vardo
