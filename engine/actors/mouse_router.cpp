/*
 * Owns the root stage and routes mouse and key events to the actors its hit tests find.
 * HandleEvent sorts events by type; HandleMouse asks the stage only for the hit bits that the
 * event's subtype can use, calls the matching operation on each target and then tells the hook. A
 * move is delivered as leave, enter and move, in that order. Since a handler may destroy any
 * actor, a target needed later is put in a SpatialActorRef before the first handler runs.
 */
#include "engine/actors/mouse_router.h"

#include "engine/devices/display.h"
#include "engine/runtime/shell/stage_size.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {

constexpr uint32_t kMouseAndKeyEvents = kMouseEventType | kKeyEventType;

MouseRouter* the_router = nullptr;
// Neither pointer owns its actor. They live outside the router, so the static accessors work
// without an instance.
SpatialActor* pressed_actor = nullptr;
SpatialActor* hovered_actor = nullptr;

}  // namespace

MouseRouter::MouseRouter() : Listener(kMouseAndKeyEvents), root_(std::make_unique<RootStage>(StageSize())) {
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->AddBuiltInActor(root_.get());
    the_router = this;
}

// The dictionary gives up its pointer to the stage before the stage is destroyed. The stage goes
// last, when Instance() no longer returns this router to code that its destruction runs.
MouseRouter::~MouseRouter() {
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->RemoveActor(root_.get());
    if (the_router == this) the_router = nullptr;
    root_.reset();
}

MouseRouter* MouseRouter::Instance() { return the_router; }

SpatialActor* MouseRouter::PressedActor() { return pressed_actor; }
SpatialActor* MouseRouter::HoveredActor() { return hovered_actor; }
void MouseRouter::SetPressedActor(SpatialActor* actor) { pressed_actor = actor; }
void MouseRouter::SetHoveredActor(SpatialActor* actor) { hovered_actor = actor; }

// Both are tested, as one actor can be pressed and hovered at once.
void MouseRouter::ForgetActor(const SpatialActor* actor) {
    if (pressed_actor == actor) pressed_actor = nullptr;
    if (hovered_actor == actor) hovered_actor = nullptr;
}

void MouseRouter::HandleEvent(const Event& event) {
    if (event.Type() == kMouseEventType) {
        // The type code alone is not enough: an event of another class that carries this code is
        // ignored.
        if (const auto* mouse = dynamic_cast<const MouseEvent*>(&event)) HandleMouse(*mouse);
    } else if (event.Type() == kKeyEventType) {
        if (const auto* key = dynamic_cast<const KeyEvent*>(&event)) HandleKey(*key);
    }
}

// The target is looked up only now, so the hook gets null when the actor's own handler has
// destroyed it.
void MouseRouter::CallHook(const Event& event, const SpatialActorRef& target) {
    if (hook_) hook_(event, target.Get());
}

void MouseRouter::HandleMouse(const MouseEvent& event) {
    HitResults results;
    // Each delivery may run scripts that destroy actors: the targets are
    // held by reference and skipped once gone.
    const auto deliver = [this](const MouseEvent& delivered, SpatialActor* found,
                                void (SpatialActor::*operation)(const MouseEvent&)) {
        const SpatialActorRef target(found);
        if (SpatialActor* actor = target.Get()) (actor->*operation)(delivered);
        CallHook(delivered, target);
    };
    switch (event.Subtype()) {
        case kMouseDown:
            // The target is used only when its bit is in the returned mask. A press that hits
            // nothing ends here, without a call to the hook.
            if (root_->HitTest(event.GetPoint(), hit_bits::kPress, results, false) & hit_bits::kPress) {
                deliver(event, results.Target(hit_bits::kPress), &SpatialActor::OnMouseDown);
            }
            return;
        case kMouseUp:
            if (root_->HitTest(event.GetPoint(), hit_bits::kRelease, results, false) & hit_bits::kRelease) {
                deliver(event, results.Target(hit_bits::kRelease), &SpatialActor::OnMouseUp);
            }
            return;
        case kMouseMove: {
            const uint32_t found = root_->HitTest(
                event.GetPoint(), hit_bits::kMove | hit_bits::kEnter | hit_bits::kLeave, results, false);
            // Held before LeaveAndEnter, whose handlers may destroy this actor; the plain pointer
            // in results would then dangle.
            const SpatialActorRef moved(results.Target(hit_bits::kMove));
            LeaveAndEnter(event, found, results);
            if (found & hit_bits::kMove) deliver(event, moved.Get(), &SpatialActor::OnMouseMove);
            return;
        }
        case kMouseBackInWindow: {
            const uint32_t found =
                root_->HitTest(event.GetPoint(), hit_bits::kEnter | hit_bits::kLeave, results, false);
            // Coming back into the window can change the hovered actor, but no move is delivered
            // for it.
            LeaveAndEnter(event, found, results);
            return;
        }
        case kMouseLeftWindow: {
            const uint32_t found =
                root_->HitTest(event.GetPoint(), hit_bits::kLeave | hit_bits::kLeftWindow, results, false);
            // Held first for the same reason as in a move: the leave handler below runs before
            // this target is used.
            const SpatialActorRef out(results.Target(hit_bits::kLeftWindow));
            if (found & hit_bits::kLeave) {
                // The leave is a new event with no button, while the left-window event further
                // down keeps the button code of the original.
                deliver(MouseEvent(kMouseLeftActor, event.GetPoint(), kNoButton), results.Target(hit_bits::kLeave),
                        &SpatialActor::OnMouseLeave);
            }
            if (found & hit_bits::kLeftWindow) {
                deliver(MouseEvent(kMouseLeftWindow, event.GetPoint(), event.ButtonCode()), out.Get(),
                        &SpatialActor::OnMouseOut);
            }
            return;
        }
        default: return;
    }
}

void MouseRouter::LeaveAndEnter(const MouseEvent& event, uint32_t found, const HitResults& results) {
    SpatialActor* leaving = (found & hit_bits::kLeave) ? results.Target(hit_bits::kLeave) : nullptr;
    SpatialActor* entering = (found & hit_bits::kEnter) ? results.Target(hit_bits::kEnter) : nullptr;
    // Equal pointers mean either that nothing was found or that one actor is both left and
    // entered; neither case calls a handler. With only one of the two found, the other is null and
    // its half is skipped.
    if (leaving == entering) return;
    // The leave handler may destroy the actor about to be entered. Its OnMouseEnter is then
    // skipped, but the hook still hears of the enter, with null as the target.
    const SpatialActorRef enter_target(entering);
    if (leaving != nullptr) {
        const SpatialActorRef target(leaving);
        const MouseEvent leave(kMouseLeftActor, event.GetPoint(), kNoButton);
        target.Get()->OnMouseLeave(leave);
        CallHook(leave, target);
    }
    if (entering != nullptr) {
        const MouseEvent enter(kMouseEnteredActor, event.GetPoint(), kNoButton);
        if (SpatialActor* actor = enter_target.Get()) actor->OnMouseEnter(enter);
        CallHook(enter, enter_target);
    }
}

void MouseRouter::HandleKey(const KeyEvent& event) {
    HitResults results;
    if (root_->KeyTest(event.KeyCode(), hit_bits::kKeyDown, results) & hit_bits::kKeyDown) {
        const SpatialActorRef target(results.Target(hit_bits::kKeyDown));
        if (SpatialActor* actor = target.Get()) actor->OnKey(event);
        CallHook(event, target);
        return;
    }
    // A key that no actor takes still reaches the hook, with no target, unlike a mouse press that
    // hits nothing.
    if (hook_) hook_(event, nullptr);
}

void MouseRouter::RedrawAll() {
    // Without a display there is no context to draw into, and the call does nothing.
    if (Display* display = Display::Instance()) root_->DrawAll(display->Context());
}

void MouseRouter::RedrawDirty() {
    if (Display* display = Display::Instance()) root_->DrawDirty(display->Context());
}

}  // namespace vardo
