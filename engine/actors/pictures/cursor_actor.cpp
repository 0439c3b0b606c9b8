/*
 * Reads one cursor id from the title's parameters and makes it the cursor when a script asks.
 */
#include "engine/actors/pictures/cursor_actor.h"

#include "engine/devices/display/cursor_manager.h"

namespace vardo {

void CursorActor::HandleMethod(uint16_t method_id, ScriptValue&, uint16_t, const ScriptValue*) {
    // An id still at 0 means none was read, so the current cursor stays.
    if (method_id != kShowMethod || cursor_id_ == 0) return;
    if (CursorManager* cursors = CursorManager::Instance()) cursors->SetCursor(cursor_id_);
}

void CursorActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    if (parameter_id == kCursorParameter) {
        ReadCursorIdParameter(reader, cursor_id_);
    } else {
        Actor::ReadParameter(reader, parameter_id);
    }
}

}  // namespace vardo
