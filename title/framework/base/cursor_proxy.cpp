/*
 * Shows the cursor by sending a method to the bound actor, but reads the cursor id straight from
 * the actor object.
 */
#include "title/framework/base/cursor_proxy.h"

#include "engine/actors/pictures/cursor_id_source.h"
#include "engine/runtime/title/actor.h"
#include "title/framework/base/method_ids.h"

namespace vardo {

CursorProxy::CursorProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorLink(name, owner) {}

void CursorProxy::Activate() { Send(method_ids::kActivateCursor); }

uint16_t CursorProxy::GetCursorId() const {
    // The cast gives none for no actor too, so both cases answer 0.
    const auto* cursor = dynamic_cast<const CursorIdSource*>(BoundActor());
    return cursor != nullptr ? cursor->CursorId() : 0;
}

}  // namespace vardo
