/*
 * Resolves handles and names against the title dictionary at each use, so that no actor pointer is
 * kept between uses.
 */
#include "title/framework/base/name_record.h"

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

ActorHandle::ActorHandle(const Actor* actor)
    : id_(actor != nullptr ? actor->Id() : 0), serial_(actor != nullptr ? actor->Serial() : 0) {}

Actor* ActorHandle::Get() const {
    // Id 0 means unbound and is settled without asking the dictionary.
    if (id_ == 0) return nullptr;
    TitleDictionary* dictionary = TitleDictionary::Instance();
    // Serials skip 0, so a bound handle never matches "any serial".
    return dictionary != nullptr ? dictionary->GetActor(id_, serial_) : nullptr;
}

Actor* FindActorNamed(const std::string& name) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    return dictionary != nullptr ? dictionary->FindActor(String(std::string_view(name))) : nullptr;
}

}  // namespace vardo
