#pragma once
// The printer (type 25): the scripts' handle on the engine's one print
// surface (engine/devices/print/print_surface.h). It asks whether a printer is
// there, sets the orientation and the margins, opens and closes print jobs,
// and prints one actor, a page of actors or the whole display. It keeps no
// state of its own: every printer actor works on the same surface.

#include <cstdint>

#include "engine/runtime/title/actor.h"

namespace vardo {

class PrinterActor final : public Actor {
public:
    static constexpr uint16_t kTypeId = 25;

    using Actor::Actor;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }

private:
    // One actor on the page. A page made for the actor alone has its size,
    // and the actor lands at its origin; on a page of several the actors
    // keep their places on the stage.
    static void PrintActor(uint16_t actor_id, bool page_of_its_own, int print_flag);
};

}  // namespace vardo
