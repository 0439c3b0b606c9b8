#pragma once
// The title object bound to the engine's document actor (actor 1): the one
// current document of the title, and the last stop of the title's events.
// Screens and proxies reach through it the engine's context and screen
// switching, the quit request, the clocks and the random numbers; keys come
// to it from the input hook and go, when it does not take them, to its key
// target (the scene of the screen shown).
//
// Contexts are named by their declarations: the id of a name is the id of
// the context declaration of that name (0 when none), the id of a holder its
// declaration's. Every context call is a script method of the document
// actor; the random numbers are the engine's built-ins 10 (between two
// bounds, both reachable) and 16 (the same, leaving out given values: the
// Except operations, even with none given), so RandomFloat gives whole
// numbers as built-in 10 does.
//
// The root document derives from it and makes the screens.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "title/framework/base/event_target.h"
#include "title/framework/base/name_record.h"
#include "title/framework/base/proxy_kind.h"

namespace vardo {

class Actor;
class ActorEvent;
class ContextHolder;

class TitleDocument : public EventTarget {
public:
    // The document actor; its methods are in method_ids.h.
    static constexpr uint16_t kDocumentActorId = 1;

    // Switch and load modes: 1800 keeps the stage redrawing while the
    // context loads; any other mode (screens pass 1801) freezes its
    // automatic redraw until the new screen is entered.
    static constexpr int16_t kKeepRedrawing = 1800;
    static constexpr int16_t kFreezeRedraw = 1801;

    // Built-ins.
    static constexpr uint16_t kRandomValue = 10;
    static constexpr uint16_t kRandomExcluding = 16;

    // Bound to the document actor as it is now (unbound when there is
    // none); the current document.
    TitleDocument();
    ~TitleDocument() override;

    static TitleDocument* Current();
    static constexpr ProxyKind Kind() { return ProxyKind::kDocument; }
    // An empty name and the document actor.
    const NameRecord& Record() const { return record_; }

    // Keys (28 and 29 to OnKeyDown, 30 to OnKeyUp): what the hook does not
    // take goes to the key target, when one is set. Other events go to the
    // owner (EventTarget).
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    void SetKeyTarget(EventTarget* target) { key_target_ = target; }
    EventTarget* KeyTarget() const { return key_target_; }
    bool Start() { return OnStart(); }

    // 201 with (the name's context id as an actor id, the mode as a 16-bit
    // value): the engine switches to that screen.
    void SwitchContext(std::string_view name, int16_t mode);
    // 374 with the same values: the context is loaded beside the current
    // one, answered with title event 13, 15 or 17.
    void RequestContext(std::string_view name, int16_t mode);
    // 361: whether the holder's context is being loaded now.
    bool IsContextCurrent(const ContextHolder& holder);
    // 376: whether the holder's context is loaded and not the one being
    // loaded now.
    bool IsContextLoadedElsewhere(const ContextHolder& holder);
    // The current scene forgets the holder first; then 375.
    void ReleaseContext(const ContextHolder& holder);
    // 217: the engine stops the event loop.
    virtual void Quit();

    // The number the title declares for the name; 0 when none.
    uint16_t NameToId(std::string_view name) const;
    // The engine's time base, in milliseconds.
    int64_t ClockMilliseconds() const;
    // Milliseconds since local midnight.
    int64_t TimeOfDayMilliseconds() const;
    static constexpr int32_t Kind14() { return 4; }

    bool RandomBool();
    double RandomFloat(double a, double b);
    int32_t RandomInt(int32_t a, int32_t b);
    uint32_t RandomUnsigned(uint32_t a, uint32_t b);
    double RandomFloatExcept(double a, double b, std::span<const double> excluded);
    int32_t RandomIntExcept(int32_t a, int32_t b, std::span<const int32_t> excluded);
    uint32_t RandomUnsignedExcept(uint32_t a, uint32_t b, std::span<const uint32_t> excluded);

    // Engine ids 18 and 28: the actor's id is read as a context id, and the
    // context's name goes to OnContextLoaded or OnContextUnloaded (an id no
    // context declares answers false, with a line naming it on the standard
    // output). Engine ids 45 to 48: the context named by the event's
    // argument, as the record {name, holder}, goes with title event 13, 15,
    // 16 or 17 to the proxy of the event's actor (the current screen's).
    // `actor` is the event's actor while it exists.
    virtual bool OnContextEvent(const ActorEvent& event, Actor* actor);

    virtual bool OnStart() { return false; }
    virtual bool OnContextLoaded(const std::string& /*name*/) { return false; }
    // `holder_owner`: the owner of the screen actor's proxy, or none.
    virtual bool OnContextUnloaded(const std::string& /*name*/, EventTarget* /*holder_owner*/) { return false; }
    virtual bool OnKeyDown(int32_t /*key*/) { return false; }
    virtual bool OnKeyUp(int32_t /*key*/) { return false; }

private:
    Actor* DocumentActor() const { return record_.actor.Get(); }
    uint16_t ContextIdOf(std::string_view name) const;
    void SendContextCall(uint16_t method_id, std::string_view name, int16_t mode);
    bool AskAboutContext(uint16_t method_id, const ContextHolder& holder);

    NameRecord record_;
    EventTarget* key_target_ = nullptr;
    // Set while a key is with the key target, so a key that comes back
    // round to this document is not passed on again.
    bool passing_key_ = false;
};

}  // namespace vardo
