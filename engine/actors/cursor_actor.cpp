/*
 * Keeps one cursor id read from the title's parameters and hands it to the cursor manager when the
 * show method is called; with id 0 or no manager the call does nothing.
 */
#include "engine/actors/cursor_actor.h"

#include "engine/devices/cursor_manager.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

void CursorActor::HandleMethod(uint16_t method_id, ScriptValue&, uint16_t, const ScriptValue*) {
    if (method_id != kShowMethod || cursor_id_ == 0) return;
    if (CursorManager* cursors = CursorManager::Instance()) cursors->SetCursor(cursor_id_);
}

void CursorActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    if (parameter_id != kCursorParameter) {
        Actor::ReadParameter(reader, parameter_id);
        return;
    }
    int16_t id = 0;
    reader.ReadInt16(id);
    if (!reader.HasError()) cursor_id_ = static_cast<uint16_t>(id);
}

}  // namespace vardo
