/*
 * Keeps the two directions of the tie between link and actor: the handle in record_ leads to the
 * actor, and the actor's proxy pointer leads back. Bind sets both, BindWithoutEvents only the
 * handle, and the destructor clears the pointer. Send looks the actor up through the handle on
 * each call.
 */
#include "title/framework/base/actor_link.h"

#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/title_dictionary.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/script_call.h"

namespace vardo {

ActorLink::ActorLink(std::string_view name, EventTarget* owner) : EventTarget(owner) {
    record_.name = NameRecord::CutName(name);
    // The lookup uses the cut name, so a 120-character name is sought by its first 99.
    Bind(FindActorNamed(record_.name));
}

ActorLink::ActorLink(std::optional<std::string_view> name, EventTarget* owner, const ActorLink& beside,
                     uint16_t class_id)
    : EventTarget(owner) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    if (dictionary != nullptr && beside.BoundActor() != nullptr) {
        Bind(dictionary->CreateActorBeside(beside.GetActorId(), class_id));
    }
    if (name.has_value()) record_.name = NameRecord::CutName(*name);
}

ActorLink::~ActorLink() {
    Actor* actor = BoundActor();
    if (actor != nullptr && actor->Proxy() == this) actor->SetProxy(nullptr);
}

void ActorLink::Bind(Actor* actor) {
    record_.actor = ActorHandle(actor);
    if (actor != nullptr) actor->SetProxy(this);
}

void ActorLink::BindWithoutEvents(Actor* actor) {
    if (record_.actor.IsSet()) return;
    record_.actor = ActorHandle(actor);
}

std::weak_ptr<const void> ActorLink::Watch() const {
    // Made on first use and shared by later calls. A caller that locks the result and keeps it
    // delays the expiry.
    if (alive_ == nullptr) alive_ = std::make_shared<const char>(0);
    return alive_;
}

ScriptValue ActorLink::Send(uint16_t method_id, std::span<const ScriptValue> arguments) const {
    return CallActorMethod(BoundActor(), method_id, arguments);
}

std::vector<std::string> UnboundLinkNames(const ContextHolder& holder) {
    std::vector<std::string> names;
    for (const ContextChild* child : holder.Children()) {
        const auto* link = dynamic_cast<const ActorLink*>(child);
        // A link whose actor has gone keeps its id and is not listed.
        if (link != nullptr && link->GetActorId() == 0) names.push_back(link->Name());
    }
    return names;
}

}  // namespace vardo
