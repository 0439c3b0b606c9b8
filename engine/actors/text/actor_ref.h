#pragma once
// A reference to an actor of the title dictionary that may go while it is
// held (a font of another context, say): found again by its id and serial
// number at each use, so a gone actor reads as none.

#include <cstdint>

#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

template <class ActorClass>
class DictionaryRef {
public:
    DictionaryRef() = default;
    // None unless the actor is of the class.
    explicit DictionaryRef(Actor* actor) {
        if (dynamic_cast<ActorClass*>(actor) == nullptr) return;
        id_ = actor->Id();
        serial_ = actor->Serial();
    }
    // The dictionary's actor of the id now, when it is of the class.
    static DictionaryRef OfId(uint16_t actor_id) {
        TitleDictionary* dictionary = TitleDictionary::Instance();
        return DictionaryRef(dictionary != nullptr ? dictionary->GetActor(actor_id) : nullptr);
    }

    ActorClass* Get() const {
        if (serial_ == 0) return nullptr;
        TitleDictionary* dictionary = TitleDictionary::Instance();
        if (dictionary == nullptr) return nullptr;
        return dynamic_cast<ActorClass*>(dictionary->GetActor(id_, serial_));
    }
    uint16_t Id() const { return id_; }
    bool IsSet() const { return serial_ != 0; }

private:
    uint16_t id_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace vardo
