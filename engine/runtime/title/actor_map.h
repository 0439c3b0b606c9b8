#pragma once
// Actor class id to the factory that makes actors of that class. The actor
// class registration fills it at bring-up; the title dictionary asks it for
// every actor a declaration creates.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vardo {

class Actor;
class LoadedContext;

// Makes a new actor with the id, belonging to the context (none for the
// built-in actors). It always answers an actor.
using ActorFactory = std::function<std::unique_ptr<Actor>(uint16_t actor_id, LoadedContext* context)>;

class ActorMap {
public:
    ActorMap() { entries_.reserve(9); }
    ActorMap(const ActorMap&) = delete;
    ActorMap& operator=(const ActorMap&) = delete;

    // Appends; a class id registered twice keeps its first factory. An empty
    // factory is not registered.
    void Register(uint16_t class_id, ActorFactory factory);
    // The first factory of the class id; throws EX_ActorMapBadActorClassId
    // when the id has none.
    const ActorFactory& Find(uint16_t class_id) const;

    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        uint16_t class_id;
        ActorFactory factory;
    };
    std::vector<Entry> entries_;
};

}  // namespace vardo
