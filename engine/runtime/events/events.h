#pragma once
// Engine events and their listeners. Every happening inside the engine travels
// as an Event: a category bit and a subtype, cloned onto the heap when it is
// posted to the event loop and handed, in its turn, to the first registered
// listener whose mask covers its category.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/core/geometry.h"

namespace vardo {

class ClockClient;

// Event categories, one bit each. A listener's mask is a union of these.
enum EventType : uint32_t {
    kMouseEventType = 2,
    kKeyEventType = 4,
    kRefreshEventType = 8,  // stage refresh, and the event loop's idle pass
    kTimerEventType = 16,
    kClockNoticeType = 32,  // never posted: the clock hands it to the client directly
    kActorEventType = 64,
};

// Subtypes of the built-in kinds.
enum EventSubtype : uint32_t {
    kIdlePass = 2,       // IntEvent
    kMovieRedraw = 3,    // IntEvent
    kTimerDue = 4,       // TimerEvent
    kTimerExpiredNotice = 5,  // TimerNotice
    kMouseDown = 6,
    kMouseUp = 7,
    kMouseMove = 8,
    kMouseEnteredActor = 9,
    kMouseLeftActor = 10,
    kMouseBackInWindow = 11,
    kMouseLeftWindow = 12,
    kKeyDown = 13,
    kKeyUp = 14,
};

// Button codes of a MouseEvent. A double-click arrives as kMouseDown with one
// of the double-click codes.
enum MouseButtonCode : int32_t {
    kNoButton = 0,
    kLeftDown = 1,
    kLeftDoubleClick = 2,
    kLeftUp = 3,
    kMiddleDown = 4,
    kMiddleDoubleClick = 5,
    kMiddleUp = 6,
    kRightDown = 7,
    kRightDoubleClick = 8,
    kRightUp = 9,
};

// Key codes of a KeyEvent beyond the title's character codes.
enum ArrowKeyCode : uint16_t {
    kKeyLeftArrow = 256,
    kKeyRightArrow = 257,
    kKeyUpArrow = 258,
    kKeyDownArrow = 259,
};

// The subtype of an actor event, which is also the key under which actors keep
// their script handlers. The occasion of each media event belongs to the actor
// that posts it; these are only the numbers.
enum ActorEventId : uint32_t {
    kMovieStoppedOther = 1,
    kSoundEnded = 15,
    kMovieEnded = 16,
    kPathEnded = 17,
    kContextEntered = 18,
    kScreenSwitchRequested = 19,  // carries a pair of values
    kSoundStoppedByRestart = 20,
    kSoundFailedToStart = 21,
    kMovieStoppedByRestart = 22,
    kMovieFailedToStart = 23,
    kSpriteSegmentEnded = 24,  // carries the segment id
    kContextLeft = 28,
    kPathStepReached = 29,
    kSoundStopped = 30,
    kSoundStarted = 31,
    kMovieStoppedOnRequest = 32,
    kMovieStartedPlaying = 33,
    kPathStopped = 34,
    kDataRequestOutcomeFirst = 35,  // 35, 36, 37
    kDataRequestOutcomeLast = 37,
    kDiskImageEventFirst = 40,  // 40, 41
    kDiskImageEventLast = 41,
    kCameraEventFirst = 42,  // 42, 43, 44
    kCameraEventLast = 44,
    kContextLoaded = 45,
    kContextAlreadyLoaded = 46,
    kContextReleased = 47,
    kContextNotLoaded = 48,
    kContextLoadRequested = 49,
    kContextUnloadRequested = 50,
};

// Base of every event record. Kinds are copied only through Clone, so a queue
// can hold any of them.
class Event {
public:
    Event(uint32_t type, uint32_t subtype) : type_(type), subtype_(subtype) {}
    virtual ~Event() = default;

    uint32_t Type() const { return type_; }
    uint32_t Subtype() const { return subtype_; }

    // A new heap copy of the same kind with every field.
    virtual std::unique_ptr<Event> Clone() const = 0;

protected:
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

private:
    uint32_t type_;
    uint32_t subtype_;
};

// The pointer in stage coordinates, with the button code.
class MouseEvent final : public Event {
public:
    MouseEvent(uint32_t subtype, Point point, int32_t button_code)
        : Event(kMouseEventType, subtype), point_(point), button_code_(button_code) {}
    MouseEvent(const MouseEvent&) = default;
    MouseEvent& operator=(const MouseEvent&) = default;

    Point GetPoint() const { return point_; }
    int32_t ButtonCode() const { return button_code_; }
    std::unique_ptr<Event> Clone() const override { return std::make_unique<MouseEvent>(*this); }

private:
    Point point_;
    int32_t button_code_;
};

// A key went down or up. The repeat flag is 1 when the key was already down.
class KeyEvent final : public Event {
public:
    KeyEvent(uint32_t subtype, uint16_t key_code, int32_t repeat_flag)
        : Event(kKeyEventType, subtype), key_code_(key_code), repeat_flag_(repeat_flag) {}
    KeyEvent(const KeyEvent&) = default;
    KeyEvent& operator=(const KeyEvent&) = default;

    uint16_t KeyCode() const { return key_code_; }
    int32_t RepeatFlag() const { return repeat_flag_; }
    std::unique_ptr<Event> Clone() const override { return std::make_unique<KeyEvent>(*this); }

private:
    uint16_t key_code_;
    int32_t repeat_flag_;
};

// A refresh-category event with one value: the loop's idle pass (value 0) or
// a movie actor's redraw request.
class IntEvent final : public Event {
public:
    IntEvent(uint32_t subtype, int32_t value) : Event(kRefreshEventType, subtype), value_(value) {}
    IntEvent(const IntEvent&) = default;
    IntEvent& operator=(const IntEvent&) = default;

    int32_t Value() const { return value_; }
    std::unique_ptr<Event> Clone() const override { return std::make_unique<IntEvent>(*this); }

private:
    int32_t value_;
};

// Posted by the clock's tick for a timer found due.
class TimerEvent final : public Event {
public:
    TimerEvent(Time due, uint16_t timer_id) : Event(kTimerEventType, kTimerDue), due_(due), timer_id_(timer_id) {}
    TimerEvent(const TimerEvent&) = default;
    TimerEvent& operator=(const TimerEvent&) = default;

    Time Due() const { return due_; }
    uint16_t TimerId() const { return timer_id_; }
    std::unique_ptr<Event> Clone() const override { return std::make_unique<TimerEvent>(*this); }

private:
    Time due_;
    uint16_t timer_id_;
};

// What a clock client receives when one of its timers expires: itself and the
// word of its timer binding.
class TimerNotice final : public Event {
public:
    TimerNotice(ClockClient* client, uint32_t word)
        : Event(kClockNoticeType, kTimerExpiredNotice), client_(client), word_(word) {}
    TimerNotice(const TimerNotice&) = default;
    TimerNotice& operator=(const TimerNotice&) = default;

    ClockClient* Client() const { return client_; }
    uint32_t Word() const { return word_; }
    std::unique_ptr<Event> Clone() const override { return std::make_unique<TimerNotice>(*this); }

private:
    ClockClient* client_;
    uint32_t word_;
};

// A receiver of the events whose category shares a bit with its mask.
class Listener {
public:
    explicit Listener(uint32_t mask) : mask_(mask) {}
    // A listener that goes away also leaves the registry, so the registry
    // never holds a dangling listener.
    virtual ~Listener();

    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    virtual void HandleEvent(const Event& event);

    // A mask of exactly 1 accepts nothing.
    bool Accepts(uint32_t type) const { return mask_ != 1 && (mask_ & type) != 0; }
    uint32_t Mask() const { return mask_; }

    // Adds or removes this listener on the registry, when one exists.
    void Register();
    void Unregister();

private:
    uint32_t mask_;
};

// The one registry of listeners, in registration order. Reached through
// Instance(), which the constructor sets and the destructor clears.
class ListenerRegistry {
public:
    ListenerRegistry();
    ~ListenerRegistry();

    ListenerRegistry(const ListenerRegistry&) = delete;
    ListenerRegistry& operator=(const ListenerRegistry&) = delete;

    static ListenerRegistry* Instance();

    void Add(Listener* listener);
    // Removes the first registration of the listener; nothing when absent.
    void Remove(Listener* listener);
    // Removes every registration of the listener.
    void RemoveAll(const Listener* listener);

    // Hands the event to the first listener that accepts its type and answers
    // true; answers false, dropping the event, when none accepts it.
    bool Dispatch(const Event& event);

    size_t Count() const { return listeners_.size(); }

private:
    std::vector<Listener*> listeners_;
};

// Builds a MouseEvent and posts it to the event loop; nothing when no event
// loop exists.
void PostMouseEvent(uint32_t subtype, Point point, int32_t button_code);

}  // namespace vardo
