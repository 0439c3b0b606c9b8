/*
 * Looks an id up in the title dictionary and gives null for a missing dictionary, an unknown id or
 * a non-spatial actor.
 */
#include "engine/actors/stage/actor_drawing.h"

#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

SpatialActor* FindSpatialActor(uint16_t actor_id) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    Actor* actor = dictionary != nullptr ? dictionary->GetActor(actor_id) : nullptr;
    return actor != nullptr && actor->IsSpatial() ? dynamic_cast<SpatialActor*>(actor) : nullptr;
}

}  // namespace vardo
