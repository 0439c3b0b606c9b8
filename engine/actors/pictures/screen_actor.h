#pragma once
// The actor of a screen (class 1), declared in the title's data, one per
// screen context. The context manager reports the screen's context events
// to the screen actor it entered last, which runs its script handlers for
// them: 18 entered, 28 left, 45 and 46 a context loaded or already there,
// 47 and 48 a context released or not loaded. When activated it makes the
// screen's cursor (parameter 34) the default one and has the pointer found
// again, so what lies under it takes its cursor.

#include <cstdint>

#include "engine/actors/stage/cursor_control.h"
#include "engine/runtime/title/actor.h"

namespace vardo {

class ScreenActor final : public Actor {
public:
    static constexpr uint16_t kTypeId = 1;
    static constexpr uint16_t kCursorParameter = kCursorIdParameter;
    static constexpr uint16_t kShowCursorMethod = 200;

    ScreenActor(uint16_t id, LoadedContext* context) : Actor(id, context) {}

    // 200: the screen's cursor becomes the current and default cursor.
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    void Activate() override;
    // 18 clears every context's needed mark before its handler runs; 45 and
    // 46 run the handler keyed by the context only while it is loaded, 47
    // and 48 only while it is not.
    void HandleEvent(const ActorEvent& event) override;

    uint16_t CursorId() const { return cursor_id_; }

private:
    uint16_t cursor_id_ = 0;
};

}  // namespace vardo
