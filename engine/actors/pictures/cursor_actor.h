#pragma once
// A cursor (type 12): one cursor id the title declares (parameter 34);
// script method 200 makes that cursor the current and default cursor. It has
// no picture; the title reads its id through CursorIdSource.

#include <cstdint>

#include "engine/actors/pictures/cursor_id_source.h"
#include "engine/actors/stage/cursor_control.h"
#include "engine/runtime/title/actor.h"

namespace vardo {

class CursorActor final : public Actor, public CursorIdSource {
public:
    static constexpr uint16_t kTypeId = 12;
    static constexpr uint16_t kCursorParameter = kCursorIdParameter;
    static constexpr uint16_t kShowMethod = 200;

    CursorActor(uint16_t id, LoadedContext* context) : Actor(id, context) {}

    // 200: the cursor manager's SetCursor of the id, unless it is 0; every
    // other method id is ignored.
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;

    uint16_t CursorId() const override { return cursor_id_; }

private:
    uint16_t cursor_id_ = 0;
};

}  // namespace vardo
