#pragma once
// The listener that turns the engine's mouse and key events into calls on
// actors. It owns the root stage (actor 2), asks it which actors an event
// concerns, calls their mouse and key operations, synthesises enter and
// leave, and hands every delivered event to the title's input hook. One
// router exists, reached through Instance(), which the constructor sets and
// the destructor clears.
//
// Mouse subtypes and what they ask the root stage for:
//   6 down       press      → OnMouseDown, hook
//   7 up         release    → OnMouseUp, hook
//   8 move       move, enter, leave → leave and enter, then OnMouseMove, hook
//   11 re-check  enter, leave → leave and enter only
//   12 left the window  leave, left-window → a leave (subtype 10) to
//                OnMouseLeave, hook; a subtype-12 event to OnMouseOut, hook
// Leave and enter: nothing when both targets are one actor; otherwise a
// leave (10) to the leave target, hook, then an enter (9) to the enter
// target, hook. A key goes to the actor that takes it, then the hook; a key
// nobody takes goes to the hook alone, with no actor.

#include <functional>
#include <memory>

#include "engine/actors/stage/root_stage.h"
#include "engine/runtime/events/events.h"

namespace vardo {

class MouseRouter final : public Listener {
public:
    // The title's input hook: the event delivered and the actor it went to
    // (none for a key nobody took).
    using InputHook = std::function<int(const Event& event, Actor* actor)>;

    // The root stage of the stage size, kept by the title dictionary (when
    // there is one) as built-in actor 2.
    MouseRouter();
    // The root stage leaves the title dictionary and goes.
    ~MouseRouter() override;

    static MouseRouter* Instance();

    void HandleEvent(const Event& event) override;

    void SetInputHook(InputHook hook) { hook_ = std::move(hook); }
    const InputHook& Hook() const { return hook_; }
    RootStage& Root() { return *root_; }

    // The root stage drawn into the display's drawing context: whole, or
    // clipped to the dirty region; and its dirty region emptied.
    void RedrawAll();
    void RedrawDirty();
    void ClearDirty() { root_->ClearDirty(); }

    // The actor that took the last press, and the actor under the pointer;
    // hotspots set and clear them.
    static SpatialActor* PressedActor();
    static SpatialActor* HoveredActor();
    static void SetPressedActor(SpatialActor* actor);
    static void SetHoveredActor(SpatialActor* actor);
    // Clears whichever of the two references is the actor.
    static void ForgetActor(const SpatialActor* actor);

private:
    using MouseOperation = void (SpatialActor::*)(const MouseEvent&);

    void HandleMouse(const MouseEvent& event);
    // The target's operation, while the target exists, then the hook.
    void Deliver(const MouseEvent& event, const SpatialActorRef& target, MouseOperation operation);
    void HandleKey(const KeyEvent& event);
    void LeaveAndEnter(const MouseEvent& event, uint32_t found, const HitResults& results);
    // The hook, when there is one, with the event and the actor.
    void CallHook(const Event& event, const SpatialActorRef& target);

    std::unique_ptr<RootStage> root_;
    InputHook hook_;
};

}  // namespace vardo
