/*
 * Converts between the engine's points and the screen's, and posts the pointer's return as an
 * event.
 */
#include "engine/runtime/shell/stage_pointer_control.h"

#include "engine/runtime/events/events.h"

namespace vardo {

void StagePointerControl::PostPointerBack() {
    // Carries the last reported position without asking the screen.
    PostMouseEvent(kMouseBackInWindow, input_.LastPointerPosition(), kNoButton);
}

Point StagePointerControl::GetPointerPosition() {
    const platform::StagePoint position = screen_.PointerPosition();
    return Point(position.x, position.y);
}

void StagePointerControl::SetPointerPosition(Point position) { screen_.MovePointer({position.x, position.y}); }

}  // namespace vardo
