#pragma once
// A title object bound to one engine actor: an EventTarget with a name
// record. Bound by name, it finds the actor of that name in the title
// dictionary and writes itself into the actor's back-pointer, through which
// the title's hooks deliver the actor's events to it; bound by class, it has
// a new actor of the class made beside another link's actor.
//
// A link is bound for its whole life; nothing rebinds it. Of two links bound
// to one actor the one made last receives the events; destroying a link
// clears the back-pointer only while it still points at that link, so the
// other keeps its events until it goes too. A link whose actor has gone
// first (its context unloaded, the engine torn down) acts as unbound and
// frees only itself.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/script/script_value.h"
#include "title/framework/base/event_target.h"
#include "title/framework/base/name_record.h"

namespace vardo {

class Actor;
class ContextHolder;

class ActorLink : public EventTarget {
public:
    // By name: the first actor of that name (the name cut to 99
    // characters); unbound when there is none.
    ActorLink(std::string_view name, EventTarget* owner);
    // By class: a new actor of the class in the loaded context that owns the
    // other link's actor; the name, when given, is kept without a lookup.
    // Unbound when the other link's actor is gone. Throws
    // EX_ActorMapBadActorClassId for a class that is not registered.
    ActorLink(std::optional<std::string_view> name, EventTarget* owner, const ActorLink& beside, uint16_t class_id);
    ~ActorLink() override;

    // The bound actor's id, for passing the actor as a script value; 0 when
    // unbound (the id stays when the actor has gone).
    uint16_t GetActorId() const { return record_.actor.Id(); }
    // The bound actor while it exists.
    Actor* BoundActor() const { return record_.actor.Get(); }
    // The source this link passes with the events it delivers.
    const NameRecord& Record() const { return record_; }
    const std::string& Name() const { return record_.name; }
    // Whether an event's source is this link (sources are compared by identity).
    bool IsSource(const NameRecord* source) const { return source == &record_; }

    // A script-method call to the bound actor; none, and nothing sent, when
    // unbound.
    ScriptValue Send(uint16_t method_id, std::initializer_list<ScriptValue> arguments = {}) const {
        return Send(method_id, std::span<const ScriptValue>(arguments.begin(), arguments.size()));
    }
    ScriptValue Send(uint16_t method_id, std::span<const ScriptValue> arguments) const;

    // Expires when this link is destroyed: for whoever keeps a link it does
    // not own and may outlive it (a lent clip, a link that deletes itself
    // inside a call).
    std::weak_ptr<const void> Watch() const;

protected:
    // Binds an actor made for this link without taking its events (no
    // back-pointer is written); only for a link that found no actor.
    void BindWithoutEvents(Actor* actor);

private:
    void Bind(Actor* actor);

    NameRecord record_;
    mutable std::shared_ptr<const void> alive_;
};

// The names of the holder's links whose name found no actor (actor id 0),
// the oldest first: for telling what a screen's context lacks.
std::vector<std::string> UnboundLinkNames(const ContextHolder& holder);

}  // namespace vardo
