#pragma once
// The camera actor (class 28): a window onto its parent stage. Once attached,
// the stage draws and hit-tests its children through the camera: shifted so
// that the view origin lands at the camera's top-left, clipped to the
// camera and repeated over the stage's wrap copies. Moves jump, step, centre,
// run at a velocity, over a duration or in steps; a move waits until the
// stage says the new area is ready, prefetches ahead of the motion and stops
// at the edge of a stage that does not wrap. It posts 42 for each step of a
// motion, 43 at its end and 44 at an edge.

#include <cstdint>

#include "engine/actors/stage_view.h"
#include "engine/actors/visual_actor.h"
#include "engine/runtime/events/clock.h"

namespace vardo {

class CameraActor final : public VisualActor, public StageView, public ClockClient {
public:
    static constexpr uint16_t kClassId = 28;

    // Parameters.
    static constexpr uint16_t kViewOriginParameter = 1903;
    static constexpr uint16_t kAttachAtActivationParameter = 1904;

    // Script methods.
    static constexpr uint16_t kAttachMethod = 346;
    static constexpr uint16_t kDetachMethod = 347;
    static constexpr uint16_t kIsAttachedMethod = 348;
    static constexpr uint16_t kMoveAtVelocityMethod = 349;
    static constexpr uint16_t kStopMethod = 350;
    static constexpr uint16_t kIsMovingMethod = 351;
    static constexpr uint16_t kJumpMethod = 352;
    static constexpr uint16_t kStepMethod = 353;
    static constexpr uint16_t kCentreMethod = 354;
    static constexpr uint16_t kResizeMethod = 355;
    static constexpr uint16_t kViewXMethod = 356;
    static constexpr uint16_t kViewYMethod = 357;
    static constexpr uint16_t kMoveToMethod = 370;

    // Actor events.
    static constexpr uint32_t kMotionStepped = 42;
    static constexpr uint32_t kMotionEnded = 43;
    static constexpr uint32_t kMotionAtEdge = 44;

    enum MotionMode : int32_t { kStill = 0, kVelocity = 1, kTimed = 2, kStepped = 3 };

    CameraActor(uint16_t id, LoadedContext* context);
    // Leaves the stage's views first, so the stage never draws through a
    // camera that has gone.
    ~CameraActor() override;

    uint16_t TypeId() const override { return kClassId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    void Activate() override;
    // Runs the camera's script handlers for the event.
    void HandleEvent(const ActorEvent& event) override;
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    // A camera is never drawn as a child; what it shows is the whole stage's.
    void Invalidate() override;

    // StageView.
    Coordinate ViewZ() const override { return Z(); }
    Rect ViewBounds() const override { return Bounds(); }
    Point ViewOrigin() const override { return view_origin_; }
    StageActor* ViewStage() const override { return Parent(); }
    void DrawChildren(DrawContext& context, bool all, StageActor& stage) override;
    void DumpChildren(int indent, DrawContext& context, StageActor& stage) override;

    void Attach();
    void Detach();
    void StartVelocityMove(Point step, Time period);
    void StartTimedMove(Point destination, Time duration);
    void StartSteppedMove(Point destination, int16_t steps, Time period);
    void StopMotion();

    // ClockClient: one tick of the motion.
    void TimerExpired(const TimerNotice& notice) override;

    bool IsAttached() const { return attached_; }
    int32_t Mode() const { return mode_; }
    Point Target() const { return target_; }

private:
    // Jumps, steps and centring: at once when detached; attached, as soon as
    // the stage has the area ready.
    void JumpTo(Point target);
    bool TryCommitMove();
    Point Wrapped(Point point) const;
    double Progress() const;
    void UpdateTarget();
    bool KeepsInside() const;
    Rect PrefetchRect() const;
    // The direction of a timed or stepped move, a sign on each axis.
    void SetDirection();
    void Rearm();
    void PostEvent(uint32_t event_id);
    static Time Now();

    Point view_origin_;
    Point target_;
    Point step_;
    Time period_;
    bool attached_ = false;
    bool attach_at_activation_ = false;
    TimerBinding timer_;
    Point destination_;
    Point start_;
    Time duration_;
    Time start_time_;
    int16_t step_index_ = 0;
    int16_t step_count_ = 0;
    int32_t mode_ = kStill;
};

}  // namespace vardo
