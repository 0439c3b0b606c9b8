#pragma once
// Anything that receives title events. An event a title object does not take
// goes to its owner, exactly once; the owner's own layers do the same, up to
// the title document, the last stop.
//
// Keys (28 key down, 29 key repeat, 30 key up) are recognised by their event
// number alone, never by their source: the input hook passes as the source
// the proxy of whichever actor took the key, or none. A key is never passed
// up to an owner that is the current document, which receives the keys
// directly from the input hook.

#include <cstdint>

#include "title/framework/base/title_event.h"

namespace vardo {

struct NameRecord;

class EventTarget {
public:
    explicit EventTarget(EventTarget* owner = nullptr) : owner_(owner) {}
    virtual ~EventTarget() = default;
    EventTarget(const EventTarget&) = delete;
    EventTarget& operator=(const EventTarget&) = delete;

    // With a count of further values the owner's ForwardEvent gets all four;
    // without, the owner's HandleEvent gets (event, source, first argument).
    // Owner and key rules as HandleEvent's.
    virtual bool ForwardEvent(TitleEvent event, const NameRecord* source, int32_t word,
                              const ForwardedArgument& argument);
    // True when the event was taken. The base passes it to the owner: false
    // without one, and for a key when the owner is the current document.
    virtual bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument);

    EventTarget* Owner() const { return owner_; }
    void SetOwner(EventTarget* owner) { owner_ = owner; }

private:
    // The owner that may be given the event; none when the rules keep it.
    EventTarget* OwnerFor(TitleEvent event) const;

    EventTarget* owner_;
};

}  // namespace vardo
