#pragma once
// The proxy of a camera actor ("cam_" names): attaching it to its stage,
// jumps and moves of its view, motions at a velocity, over a time or in
// steps (times in milliseconds), and three hooks for the camera's motion
// events: a step (title event 2), the end of a motion (3) and a stop at the
// stage's edge (4). A hook that answers false leaves the event to the
// ActorProxy hooks and then the owner.

#include <cstdint>
#include <string_view>

#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/context_holder.h"

namespace vardo {

class CameraProxy : public ContextChild, public ActorProxy {
public:
    CameraProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kCamera; }

    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // The view moves by (dx, dy) every period.
    virtual void MoveAtVelocity(int32_t dx, int32_t dy, int32_t period_ms);
    virtual void MoveOverTime(int32_t x, int32_t y, int32_t duration_ms);
    virtual void MoveInSteps(int32_t x, int32_t y, int32_t steps, int32_t period_ms);
    virtual void StopMotion();
    virtual bool IsMoving();
    // The camera's own moves of its view, beside the ActorProxy's CentreOn
    // and MoveBy, which move the camera on its stage as any actor (a camera
    // dragged as an ActorProxy).
    virtual void CentreViewOn(int32_t x, int32_t y);
    virtual void JumpTo(int32_t x, int32_t y);
    virtual void MoveViewBy(int32_t dx, int32_t dy);
    virtual void Resize(int32_t width, int32_t height);
    virtual int32_t GetViewX();
    virtual int32_t GetViewY();
    virtual bool IsAttached();
    virtual void Attach();
    // Leaves a running motion running.
    virtual void Detach();

    virtual bool OnCameraMoved();
    virtual bool OnCameraDone();
    virtual bool OnCameraBlocked();
};

}  // namespace vardo
