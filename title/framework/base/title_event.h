#pragma once
// The event numbers title objects receive in HandleEvent, and what such an
// event carries besides its number and its source. The title's hooks turn
// the engine's codes into these numbers (title_hooks.h): mouse and keys from
// the input hook, the media clock's kinds, the text hook's refused keys and
// the actor events.

#include <cstdint>
#include <string>

namespace vardo {

class ContextHolder;

enum class TitleEvent : int32_t {
    kNone = 0,  // an engine code the title has no number for; nothing takes it
    kMediaStarted = 1,
    kMediaStep = 2,
    kMediaEnded = 3,
    kMediaInterrupted = 4,
    kMediaEvent25 = 5,
    kMediaFailed = 6,
    kMediaStopped = 7,
    kContextEntered = 8,
    kContextLeft = 9,
    kScreenSwitchRequested = 10,
    kContextLoadRequested = 11,
    kContextUnloadRequested = 12,
    kContextReady = 13,  // also a disk image's requested area, complete
    kAreaIncomplete = 14,
    kContextAlreadyLoaded = 15,
    kContextReleased = 16,
    kContextNotLoaded = 17,
    kDataCopyStarted = 18,
    kDataCopyComplete = 19,
    kDataCopyFailed = 20,
    kMouseDown = 21,
    kMouseUp = 22,
    kMouseEnter = 23,
    kMouseLeave = 24,
    kMouseMove = 25,
    kMouseRecheck = 26,
    kMouseLeftWindow = 27,
    kKeyDown = 28,
    kKeyRepeat = 29,
    kKeyUp = 30,
    kTimerTick = 31,
    kTextKeyRefused = 33,
};

// The ends of a clip: ended, interrupted, failed, stopped.
inline bool IsMediaEnd(TitleEvent event) {
    return event == TitleEvent::kMediaEnded || event == TitleEvent::kMediaInterrupted ||
           event == TitleEvent::kMediaFailed || event == TitleEvent::kMediaStopped;
}

inline bool IsKeyEvent(TitleEvent event) {
    return event == TitleEvent::kKeyDown || event == TitleEvent::kKeyRepeat || event == TitleEvent::kKeyUp;
}

// What the context events 13, 15, 16 and 17 carry: the context's name and
// the title's holder of it, which may be none.
struct ContextRecord {
    std::string name;
    ContextHolder* holder = nullptr;
};

// The argument of a title event: a number (a button or key code, elapsed
// milliseconds, a character), or for the context events their record.
class EventArgument {
public:
    EventArgument(int32_t value = 0) : value_(value) {}  // NOLINT: a number is an argument
    explicit EventArgument(const ContextRecord& record) : record_(&record) {}

    int32_t Value() const { return value_; }
    // The high and the low 16 bits of the value, as the mouse hooks take it.
    uint16_t HighHalf() const { return static_cast<uint16_t>(static_cast<uint32_t>(value_) >> 16); }
    uint16_t LowHalf() const { return static_cast<uint16_t>(static_cast<uint32_t>(value_) & 0xFFFFu); }
    // None unless the event carries a context record; valid while the event
    // is handled.
    const ContextRecord* Context() const { return record_; }

private:
    int32_t value_ = 0;
    const ContextRecord* record_ = nullptr;
};

// The record that ForwardEvent passes on: a first argument and a count of
// further values.
struct ForwardedArgument {
    EventArgument first;
    int32_t count = 0;
};

}  // namespace vardo
