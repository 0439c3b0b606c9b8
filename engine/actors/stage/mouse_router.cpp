/*
 * Turns mouse and key events into hit tests on the root stage, then into calls on the actors that
 * answered. HandleMouse asks for the bits a subtype needs and passes the targets to Deliver, which
 * calls the actor and then the hook. The pressed and hovered actors are kept outside the router
 * object, so hotspots can set and clear them without a router at hand.
 */
#include "engine/actors/stage/mouse_router.h"

#include "engine/devices/display/display.h"
#include "engine/runtime/shell/stage_size.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {

constexpr uint32_t kMouseAndKeyEvents = kMouseEventType | kKeyEventType;

MouseRouter* the_router = nullptr;
// Neither pointer owns its actor, so an actor stored here must be taken out through ForgetActor
// before it is destroyed.
SpatialActor* pressed_actor = nullptr;
SpatialActor* hovered_actor = nullptr;

}  // namespace

MouseRouter::MouseRouter() : Listener(kMouseAndKeyEvents), root_(std::make_unique<RootStage>(StageSize())) {
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->AddBuiltInActor(root_.get());
    the_router = this;
}

MouseRouter::~MouseRouter() {
    // The dictionary was given the pointer that root_ owns, so the entry has to go before the
    // stage does.
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->RemoveActor(root_.get());
    // The check keeps a router created later in place when an earlier one is destroyed.
    if (the_router == this) the_router = nullptr;
    root_.reset();
}

MouseRouter* MouseRouter::Instance() { return the_router; }

SpatialActor* MouseRouter::PressedActor() { return pressed_actor; }
SpatialActor* MouseRouter::HoveredActor() { return hovered_actor; }
void MouseRouter::SetPressedActor(SpatialActor* actor) { pressed_actor = actor; }
void MouseRouter::SetHoveredActor(SpatialActor* actor) { hovered_actor = actor; }

void MouseRouter::ForgetActor(const SpatialActor* actor) {
    if (pressed_actor == actor) pressed_actor = nullptr;
    if (hovered_actor == actor) hovered_actor = nullptr;
}

void MouseRouter::HandleEvent(const Event& event) {
    if (event.Type() == kMouseEventType) {
        if (const auto* mouse = dynamic_cast<const MouseEvent*>(&event)) HandleMouse(*mouse);
    } else if (event.Type() == kKeyEventType) {
        if (const auto* key = dynamic_cast<const KeyEvent*>(&event)) HandleKey(*key);
    }
}

void MouseRouter::CallHook(const Event& event, const SpatialActorRef& target) {
    // The target is resolved again after the actor's own operation, so the hook gets null if that
    // operation destroyed the actor. The hook's int result is ignored and cannot stop a delivery.
    if (hook_) hook_(event, target.Get());
}

void MouseRouter::Deliver(const MouseEvent& event, const SpatialActorRef& target, MouseOperation operation) {
    if (SpatialActor* actor = target.Get()) (actor->*operation)(event);
    CallHook(event, target);
}

void MouseRouter::HandleMouse(const MouseEvent& event) {
    // Each delivery may run scripts that destroy actors: the targets are
    // held by reference and skipped once gone.
    HitResults results;
    const auto ask = [&](uint32_t wanted) { return root_->HitTest(event.GetPoint(), wanted, results, false); };
    const auto target = [&results](uint32_t bit) { return SpatialActorRef(results.Target(bit)); };
    switch (event.Subtype()) {
        case kMouseDown:
            if (ask(hit_bits::kPress) & hit_bits::kPress) {
                Deliver(event, target(hit_bits::kPress), &SpatialActor::OnMouseDown);
            }
            return;
        case kMouseUp:
            if (ask(hit_bits::kRelease) & hit_bits::kRelease) {
                Deliver(event, target(hit_bits::kRelease), &SpatialActor::OnMouseUp);
            }
            return;
        case kMouseMove: {
            const uint32_t found = ask(hit_bits::kMove | hit_bits::kEnter | hit_bits::kLeave);
            // The reference is taken before LeaveAndEnter because the leave and enter scripts may
            // destroy the move target; Deliver then skips the call instead of using a dead
            // pointer.
            const SpatialActorRef moved = target(hit_bits::kMove);
            LeaveAndEnter(event, found, results);
            if (found & hit_bits::kMove) Deliver(event, moved, &SpatialActor::OnMouseMove);
            return;
        }
        case kMouseBackInWindow:
            LeaveAndEnter(event, ask(hit_bits::kEnter | hit_bits::kLeave), results);
            return;
        case kMouseLeftWindow: {
            const uint32_t found = ask(hit_bits::kLeave | hit_bits::kLeftWindow);
            const SpatialActorRef left = target(hit_bits::kLeave);
            const SpatialActorRef out = target(hit_bits::kLeftWindow);
            if (found & hit_bits::kLeave) {
                // Handlers are chosen by subtype, so the actor gets a left-actor event here, while
                // OnMouseOut below keeps the left-window subtype.
                Deliver(MouseEvent(kMouseLeftActor, event.GetPoint(), kNoButton), left, &SpatialActor::OnMouseLeave);
            }
            if (found & hit_bits::kLeftWindow) {
                Deliver(MouseEvent(kMouseLeftWindow, event.GetPoint(), event.ButtonCode()), out,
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
    // Equality also covers both being null. Moving within hovered actor A gives A and A, so
    // nothing happens; moving from A to B leaves A and enters B; coming from empty stage gives
    // null and B, so only the enter is sent.
    if (leaving == entering) return;
    const SpatialActorRef leave_target(leaving);
    const SpatialActorRef enter_target(entering);
    // Leave must come first: a hotspot's OnMouseLeave sets the hovered actor to null, which would
    // wipe out the one that OnMouseEnter had just set.
    if (leaving != nullptr) {
        Deliver(MouseEvent(kMouseLeftActor, event.GetPoint(), kNoButton), leave_target, &SpatialActor::OnMouseLeave);
    }
    if (entering != nullptr) {
        Deliver(MouseEvent(kMouseEnteredActor, event.GetPoint(), kNoButton), enter_target,
                &SpatialActor::OnMouseEnter);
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
    // Reached only when no actor took the key, so a set hook runs once for each key event on
    // either path.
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
