/*
 * Passes events up the owner chain, with one shared rule deciding whether the owner may be given
 * them.
 */
#include "title/framework/base/event_target.h"

#include "title/framework/base/title_document.h"

namespace vardo {

EventTarget* EventTarget::OwnerFor(TitleEvent event) const {
    if (owner_ == nullptr) return nullptr;
    // Checked against the document current at this call: a document no longer current gets keys
    // like other owners.
    if (IsKeyEvent(event) && owner_ == TitleDocument::Current()) return nullptr;
    return owner_;
}

bool EventTarget::ForwardEvent(TitleEvent event, const NameRecord* source, int32_t word,
                               const ForwardedArgument& argument) {
    EventTarget* owner = OwnerFor(event);
    if (owner == nullptr) return false;
    // At count 0 the word is dropped here, as HandleEvent has no place for it.
    if (argument.count != 0) return owner->ForwardEvent(event, source, word, argument);
    return owner->HandleEvent(event, source, argument.first);
}

bool EventTarget::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    EventTarget* owner = OwnerFor(event);
    return owner != nullptr && owner->HandleEvent(event, source, argument);
}

}  // namespace vardo
