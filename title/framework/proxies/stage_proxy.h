#pragma once
// The proxy of a stage actor. A screen's stage proxy is bound to the
// screen's own actor; its stage operations head the screen's interface.

#include <cstdint>
#include <string_view>

#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/context_holder.h"

namespace vardo {

class StageProxy : public ContextChild, public ActorProxy {
public:
    static constexpr uint16_t kStageClass = 2;

    // Bound to the actor of the name; without one, and with a holder, to a
    // new stage made in the holder's loaded context.
    StageProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kStage; }

    virtual void SetStageRect(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void SetWrapSize(int32_t width, int32_t height);
    virtual int32_t GetWrapWidth();
    virtual int32_t GetWrapHeight();
    // Nothing for none.
    virtual void AdoptActor(const ActorLink* proxy);
    virtual void ReleaseActor(const ActorLink* proxy);
    // Whether the proxy's actor lies in this stage, directly or through
    // nested stages. The engine's parent stages are walked, so a nested
    // stage needs no proxy of its own.
    virtual bool Contains(const ActorLink* proxy);
};

}  // namespace vardo
