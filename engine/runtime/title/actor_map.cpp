/*
 * Keeps factories in registration order and searches from the front, so the earliest one for a
 * class id wins.
 */
#include "engine/runtime/title/actor_map.h"

#include "engine/runtime/core/exceptions.h"

namespace vardo {

void ActorMap::Register(uint16_t class_id, ActorFactory factory) {
    if (!factory) return;
    entries_.push_back(Entry{class_id, std::move(factory)});
}

const ActorFactory& ActorMap::Find(uint16_t class_id) const {
    for (const Entry& entry : entries_) {
        // The reference points into entries_; a later Register may invalidate it.
        if (entry.class_id == class_id) return entry.factory;
    }
    throw EX_ActorMapBadActorClassId();
}

}  // namespace vardo
