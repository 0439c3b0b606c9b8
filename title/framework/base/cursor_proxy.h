#pragma once
// The proxy of a cursor actor: Activate makes the cursor manager show the
// actor's cursor, and the cursor id is what a hotspot is given to show
// (ActorProxy::SetCursor).

#include <cstdint>
#include <string_view>

#include "title/framework/base/actor_link.h"
#include "title/framework/base/context_holder.h"

namespace vardo {

class CursorProxy : public ContextChild, public ActorLink {
public:
    CursorProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kCursor; }
    // Method 200 with no arguments.
    virtual void Activate();
    // The cursor actor's cursor id; 0 when unbound or when the actor carries
    // no cursor.
    uint16_t GetCursorId() const;
};

}  // namespace vardo
