/*
 * Sends a stage's geometry, wrap size and adoptions to its actor as script methods, but answers
 * containment itself by following the engine's parent pointers. Adoption and release name the
 * other actor by id, taken from its link.
 */
#include "title/framework/proxies/stage_proxy.h"

#include "engine/actors/stage/spatial_actor.h"
#include "engine/actors/stage/stage_actor.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"

namespace vardo {

StageProxy::StageProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorProxy(name, owner, holder, kStageClass) {}

void StageProxy::SetStageRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    Send(method_ids::kStageSetRect, {NumberValue(x), NumberValue(y), NumberValue(width), NumberValue(height)});
}

void StageProxy::SetWrapSize(int32_t width, int32_t height) {
    Send(method_ids::kStageSetWrapSize, {NumberValue(width), NumberValue(height)});
}

int32_t StageProxy::GetWrapWidth() { return AskInteger(method_ids::kStageGetWrapWidth); }
int32_t StageProxy::GetWrapHeight() { return AskInteger(method_ids::kStageGetWrapHeight); }

void StageProxy::AdoptActor(const ActorLink* proxy) {
    if (proxy != nullptr) Send(method_ids::kStageAdoptActors, {ActorIdValue(proxy->GetActorId())});
}

void StageProxy::ReleaseActor(const ActorLink* proxy) {
    if (proxy != nullptr) Send(method_ids::kStageReleaseActor, {ActorIdValue(proxy->GetActorId())});
}

bool StageProxy::Contains(const ActorLink* proxy) {
    const Actor* stage = BoundActor();
    // A null link, a link without an actor and an actor that is not spatial all become null here,
    // and so answer false below.
    const auto* actor = dynamic_cast<const SpatialActor*>(proxy != nullptr ? proxy->BoundActor() : nullptr);
    if (stage == nullptr || actor == nullptr) return false;
    // Stages nest only so deep, so the walk ends whatever the data built.
    int steps = 0;
    // The walk begins at the actor's parent, so a stage does not contain itself. With an actor in
    // stage B and B in stage A, A is met at the second step.
    for (const StageActor* parent = actor->Parent(); parent != nullptr && steps <= StageActor::kMaxNesting + 1;
         parent = parent->Parent(), ++steps) {
        if (parent == stage) return true;
    }
    return false;
}

}  // namespace vardo
