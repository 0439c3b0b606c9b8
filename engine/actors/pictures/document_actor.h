#pragma once
// The document actor: actor 1, class 17, made by the bring-up itself and
// handed to the title dictionary as a built-in actor. Scripts and the
// title's document call it to switch screens, load and release contexts, ask
// about them, switch the device channels off and on, change the sound mode
// and quit. The context operations it starts run later, from the event
// queue: it posts them to itself (events 19, 49 and 50) and carries them out
// when the actor-event listener hands them back, which then passes them on
// to the title's script-event hook.
//
// A call whose argument count is not the method's does nothing and leaves
// the result as it was. Context ids are actor-id values, modes 16-bit
// values; mode 1800 keeps the stage redrawing during the change, any other
// mode freezes it until the new screen is entered.
//
// One document actor, reached through Instance(), which the constructor sets
// and the destructor clears.

#include <cstdint>

#include "engine/runtime/title/actor.h"

namespace vardo {

class DocumentActor final : public Actor {
public:
    static constexpr uint16_t kActorId = 1;
    static constexpr uint16_t kTypeId = 17;

    // Script methods.
    static constexpr uint16_t kSwitchScreen = 201;    // screen id [, mode]
    static constexpr uint16_t kQuit = 217;            // none
    static constexpr uint16_t kIsLoading = 361;       // context id -> bool
    static constexpr uint16_t kSuspendChannel1 = 372;  // bool
    static constexpr uint16_t kSuspendChannel2 = 373;  // bool
    static constexpr uint16_t kRequestContext = 374;  // context, mode
    static constexpr uint16_t kReleaseContext = 375;  // context
    static constexpr uint16_t kIsLoaded = 376;        // context id -> bool
    static constexpr uint16_t kSetSoundMode = 423;    // mode [, file name]
    static constexpr uint16_t kGetSoundMode = 424;    // none -> mode

    // The mode that keeps the stage redrawing.
    static constexpr uint16_t kKeepRedrawing = 1800;

    DocumentActor();
    ~DocumentActor() override;

    static DocumentActor* Instance();

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    // Its own events: 19 switches to the screen, 49 asks for the context, 50
    // releases it; any other id does nothing.
    void HandleEvent(const ActorEvent& event) override;

private:
    void Post(uint32_t event_id, const ScriptValue& argument);
    // A context that is needed stays; a loaded one is unloaded (its load
    // cancelled first when it is the one loading) and reported released; a
    // queued one leaves the queue and is reported released; any other is
    // reported not loaded.
    void ReleaseContext(uint16_t context_id);
};

}  // namespace vardo
