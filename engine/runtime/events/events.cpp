/*
 * Routes each event to one listener at most. Listeners join and leave through a shared registry
 * pointer, and registration order decides who is asked first. Mouse events wait in the event
 * loop's queue until a dispatch.
 */
#include "engine/runtime/events/events.h"

#include <algorithm>

#include "engine/runtime/events/event_loop.h"

namespace vardo {

namespace {
ListenerRegistry* the_registry = nullptr;
}

Listener::~Listener() {
    if (the_registry != nullptr) the_registry->RemoveAll(this);
}

void Listener::HandleEvent(const Event&) {}

void Listener::Register() {
    if (the_registry != nullptr) the_registry->Add(this);
}

void Listener::Unregister() {
    if (the_registry != nullptr) the_registry->Remove(this);
}

ListenerRegistry::ListenerRegistry() {
    listeners_.reserve(3);
    the_registry = this;
}

ListenerRegistry::~ListenerRegistry() {
    // A newer registry may have taken over the pointer; it must stay reachable.
    if (the_registry == this) the_registry = nullptr;
}

ListenerRegistry* ListenerRegistry::Instance() { return the_registry; }

// Duplicates are kept, so a listener added twice needs two Remove calls.
void ListenerRegistry::Add(Listener* listener) { listeners_.push_back(listener); }

void ListenerRegistry::Remove(Listener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

void ListenerRegistry::RemoveAll(const Listener* listener) { std::erase(listeners_, listener); }

bool ListenerRegistry::Dispatch(const Event& event) {
    for (Listener* listener : listeners_) {
        // Masks 2 and 6 in that order: a mouse event (2) stops at the first, a key event (4)
        // reaches the second.
        if (listener != nullptr && listener->Accepts(event.Type())) {
            // The walk ends here, so the listener may add or remove listeners.
            listener->HandleEvent(event);
            return true;
        }
    }
    return false;
}

void PostMouseEvent(uint32_t subtype, Point point, int32_t button_code) {
    EventLoop* loop = EventLoop::Instance();
    if (loop != nullptr) loop->PostEvent(MouseEvent(subtype, point, button_code));
}

}  // namespace vardo
