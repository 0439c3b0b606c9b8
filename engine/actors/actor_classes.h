#pragma once
// The one place that binds the class ids the title's data may declare to the
// factories of their actor classes. The bring-up calls it once, after the
// title dictionary and the devices exist and before the context manager
// starts reading. A class id without a row is refused when declared
// (EX_ActorMapBadActorClassId), as the document actor (17) and the stream
// movie's layers (24) always are.

#include <cstdint>
#include <span>

#include "engine/runtime/title/actor_map.h"

namespace vardo {

class TitleDictionary;

struct ActorClassRow {
    uint16_t class_id;
    ActorFactory factory;
};

// The rows, in registration order.
std::span<const ActorClassRow> ActorClassTable();

void RegisterActorClasses(TitleDictionary& dictionary);

}  // namespace vardo
