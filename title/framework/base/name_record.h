#pragma once
// How title objects name the engine actor they are bound to. A name record
// is the asset name and the actor; it is also the source a title object
// passes with the events it delivers, and sources are compared by identity
// (the address of the record), never by their text.
//
// The actor is held by its id and serial number and looked up in the title
// dictionary at each use: an actor that has gone (its context unloaded, the
// engine torn down) is seen as none, never as a dangling pointer.

#include <cstdint>
#include <string>
#include <string_view>

namespace vardo {

class Actor;

class ActorHandle {
public:
    ActorHandle() = default;
    // The actor's id and serial number; none for none.
    explicit ActorHandle(const Actor* actor);

    // The actor while it exists in the title dictionary; none otherwise.
    Actor* Get() const;
    // The id it was bound to (0 for none), whether or not the actor is there.
    uint16_t Id() const { return id_; }
    bool IsSet() const { return id_ != 0; }

private:
    uint16_t id_ = 0;
    uint32_t serial_ = 0;
};

struct NameRecord {
    // Longer names are cut to this many characters.
    static constexpr size_t kLongestName = 99;

    // The name, cut to kLongestName.
    static std::string CutName(std::string_view name) { return std::string(name.substr(0, kLongestName)); }

    std::string name;
    ActorHandle actor;
};

// The first actor of the title dictionary with exactly this name; none when
// there is no such actor or no dictionary.
Actor* FindActorNamed(const std::string& name);

}  // namespace vardo
